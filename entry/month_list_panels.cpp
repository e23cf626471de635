// The month list's piece and account panels.
#include "entry/month_list_panels.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"

#include <optional>

namespace entry {

namespace {

// Whether RsEcr stands on a line of the piece.
bool OnPiece(const platform::db::Recordset &ecr, int fiscalYear, const QString &journal, int pinum)
{
    // The cursor must stand on a row after the seek before its fields mean anything: NoMatch and
    // Eof rule out a seek past every row.
    return !ecr.NoMatch() && !ecr.Eof() && ecr.Field(fields::numex).toInt() == fiscalYear
           && ecr.Field(fields::jocod).toString() == journal
           && ecr.Field(fields::pinum).toInt() == pinum;
}

// The account of line `line` of the piece, or of its first line after it; nothing when the piece
// has none. Leaves RsEcr (index ecr01) on that line.
std::optional<QString> LineAccount(int fiscalYear, const QString &journal, int pinum, int line)
{
    // With ">=", the key (year, journal, piece, line) lands on line `line` or the next one; a line
    // of 0 lands on the piece's first line. Landing past the piece gives nothing.
    auto &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {fiscalYear, journal, pinum, line});
    if (!OnPiece(ecr, fiscalYear, journal, pinum))
        return std::nullopt;
    return ecr.Field(fields::numcp).toString();
}

}   // namespace

// Validation, dates and label come from the row the three-field seek lands on; the totals and
// anyValidated come from every line. LineAccount runs last because the walk moves RsEcr past the
// piece; it leaves RsEcr on the selected line.
PiecePanel ReadPiecePanel(int fiscalYear, const QString &journal, int pinum, int line)
{
    PiecePanel panel;
    panel.label = QStringLiteral("pièce non retrouvée");
    auto &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {fiscalYear, journal, pinum});
    const auto samePiece = [&](const platform::db::Recordset &r) {
        return OnPiece(r, fiscalYear, journal, pinum);
    };
    if (!samePiece(ecr))
        return panel;
    panel.found = true;
    panel.validated = ecr.Field(fields::bval).toBool();
    panel.validatedOn = app::DateText(ecr.Field(fields::datval));
    panel.entryDate = app::DateText(ecr.Field(fields::ecdat));
    panel.label = ecr.Field(fields::eclib).toString();
    for (platform::db::Recordset &row : ecr.RowsOnward().While(samePiece)) {
        const qint64 cents = row.Cents(fields::ecmon);
        if (app::IsDebitSide(row.Field(fields::ecsdc)))
            app::AddCents(panel.cents.debit, cents);
        else
            app::AddCents(panel.cents.credit, cents);
        panel.anyValidated = panel.anyValidated || row.Field(fields::bval).toBool();
    }
    if (const std::optional<QString> account = LineAccount(fiscalYear, journal, pinum, line)) {
        panel.lineFound = true;
        panel.account = *account;
    }
    return panel;
}

// The label comes from the chart (RsPlancpt) and the totals from soldcpt's row for (year,
// account); without that row hasTotals stays false and the window shows 0.00.
AccountPanel ReadAccountPanel(int fiscalYear, const QString &account)
{
    AccountPanel panel;
    panel.label = QStringLiteral("non retrouvé");
    app::AppState &s = app::St();
    auto &plancpt = app::Rs(s.RsPlancpt);
    if (refdata::SeekEntryAccount(plancpt, account)) {
        panel.found = true;
        panel.label = plancpt.Field(fields::pclib).toString();
    }
    auto &sold = app::Rs(s.RsSoldcpt);
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {fiscalYear, account});
    if (!sold.NoMatch()) {
        panel.hasTotals = true;
        panel.totals.debit = sold.Cents(fields::debit);
        panel.totals.credit = sold.Cents(fields::credit);
    }
    return panel;
}

bool SeekLineAccount(int fiscalYear, const QString &journal, int pinum, int line)
{
    const std::optional<QString> account = LineAccount(fiscalYear, journal, pinum, line);
    // The line's account is sought first, then made current in the chart; either failing returns
    // false.
    return account && refdata::SeekEntryAccount(app::Rs(app::St().RsPlancpt), *account);
}

}   // namespace entry
