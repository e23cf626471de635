// The month list's piece and account panels.
#include "entry/month_list_panels.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace entry {

PiecePanel ReadPiecePanel(int fiscalYear, const QString &journal, int pinum, int line)
{
    PiecePanel panel;
    panel.label = QStringLiteral("pièce non retrouvée");
    auto &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {fiscalYear, journal, pinum});
    auto samePiece = [&] {
        return !ecr.NoMatch() && !ecr.Eof() &&
               ecr.Field(fields::numex).toInt() == fiscalYear &&
               ecr.Field(fields::jocod).toString() == journal &&
               ecr.Field(fields::pinum).toInt() == pinum;
    };
    if (!samePiece())
        return panel;
    panel.found = true;
    panel.validated = ecr.Field(fields::bval).toBool();
    panel.validatedOn = app::DateText(ecr.Field(fields::datval));
    panel.entryDate = app::DateText(ecr.Field(fields::ecdat));
    panel.label = ecr.Field(fields::eclib).toString();
    for (; samePiece(); ecr.MoveNext()) {
        const qint64 cents = ecr.Cents(fields::ecmon);
        if (app::IsDebitSide(ecr.Field(fields::ecsdc)))
            panel.cents.debit += cents;
        else
            panel.cents.credit += cents;
        panel.anyValidated = panel.anyValidated || ecr.Field(fields::bval).toBool();
    }
    ecr.Seek(QStringLiteral(">="), {fiscalYear, journal, pinum, line});
    if (samePiece()) {
        panel.lineFound = true;
        panel.account = ecr.Field(fields::numcp).toString();
    }
    return panel;
}

AccountPanel ReadAccountPanel(int fiscalYear, const QString &account)
{
    AccountPanel panel;
    panel.label = QStringLiteral("non retrouvé");
    app::AppState &s = app::St();
    auto &plancpt = app::Rs(s.RsPlancpt);
    plancpt.SetIndex(QStringLiteral("plancpt01"));
    plancpt.Seek(QStringLiteral("="), {account, QStringLiteral("9")});
    if (!plancpt.NoMatch()) {
        panel.found = true;
        panel.label = plancpt.Field(fields::pclib).toString();
    }
    auto &sold = app::Rs(s.RsSoldcpt);
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {fiscalYear, account});
    if (!sold.NoMatch()) {
        panel.hasTotals = true;
        const QVariant debit = sold.Field(fields::debit);
        const QVariant credit = sold.Field(fields::credit);
        panel.totals.debit = debit.isValid() ? sold.Cents(fields::debit) : 0;
        panel.totals.credit = credit.isValid() ? sold.Cents(fields::credit) : 0;
    }
    return panel;
}

} // namespace entry
