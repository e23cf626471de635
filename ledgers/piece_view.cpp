// The contents of the piece viewer.
#include "ledgers/piece_view.h"

#include "app/money.h"
#include "app/state.h"
#include "ledgers/journal_panels.h"
#include "ledgers/line_texts.h"
#include "platform/db/recordset.h"

namespace ledgers {

// DiffCents of debits and credits; for example debits of 1000 cents and credits of 400 give "Solde
// " followed by the text of 600 cents.
QString PieceView::BalanceText() const
{
    return QStringLiteral("Solde ")
           + app::AmountTextOrZero(app::DiffCents(debitCents, creditCents));
}

// With no current row, an empty view with found false is returned. The header fields are read
// before the index switch, because the loop below moves the cursor.
PieceView ReadPieceView(const QString &journal, int fiscalYear)
{
    PieceView view;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    if (!app::CurrentRow(rs))
        return view;
    view.found = true;
    const QDate date = rs.Field(fields::ecdat).toDate();
    // SignedNumberText adds a leading blank, so month 3 of 2024 gives "Mois : 3 / 2024".
    view.title = (journal == QLatin1String("DP") ? QStringLiteral("Journal des Dépenses Mois :")
                                                 : QStringLiteral("Journal des Recettes Mois :"))
                 + SignedNumberText(date.month()) + QStringLiteral(" /")
                 + SignedNumberText(date.year());
    view.piece = IntField(rs, fields::pinum);
    view.day = QString::number(IntField(rs, fields::ecday));
    view.label = TextField(rs, fields::eclib);
    // A new PaymentLabels and DateTexts are used for this single call, so nothing is cached
    // between pieces.
    view.payment = PaymentLabels()(rs.Field(fields::mp));
    view.pieceDate = DateTexts()(rs.Field(fields::datpi));
    view.reference = TextField(rs, fields::refpi);

    // On ecr01 the seek to (year, journal, piece) with ">=" lands on the piece's first line. While
    // stops at the first row outside the piece, so no line of the piece gives an empty list.
    rs.SetIndex(QStringLiteral("ecr01"));
    const auto onPiece = [&](const platform::db::Recordset &r) {
        return IntField(r, fields::numex) == fiscalYear && TextField(r, fields::jocod) == journal
               && IntField(r, fields::pinum) == view.piece;
    };
    for (platform::db::Recordset &row :
         rs.RowsFrom(QStringLiteral(">="), {fiscalYear, journal, view.piece}).While(onPiece)) {
        PieceViewLine line;
        line.number = IntField(row, fields::brnum);
        line.account = TextField(row, fields::numcp);
        line.accountLabel = EntryAccountLabel(line.account);
        line.debit = IsDebit(row);
        line.cents = AmountCents(row);
        line.amountText = app::AmountTextOrZero(line.cents);
        // Each amount adds to the debit or credit total of its side, and these totals give
        // Balanced and the balance text.
        app::AddCents(line.debit ? view.debitCents : view.creditCents, line.cents);
        view.lines.push_back(line);
    }
    return view;
}

}   // namespace ledgers
