// The one-time upgrade of a dossier's entry lines.
#include "app/entry_lines_upgrade.h"

#include "app/fields.h"
#include "platform/db/recordset.h"

#include <QList>

namespace app {
namespace {

// Each delay entry is the number, then this suffix with its two leading spaces: "30  Jours".
const QString Days = QStringLiteral("  Jours");

// The zero of the date type, the base of a "SOLDE INITIAL" line met before expense piece 1.
QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

}   // namespace

// Each entry is the method's nor, a space, then its Lib, as in "3 X". An empty table gives an
// empty list without a walk.
QStringList PaymentMethodEntries(platform::db::Recordset &methods)
{
    QStringList entries;
    if (methods.RecordCount() == 0)
        return entries;
    for (platform::db::Recordset &method : methods.Rows())
        entries << QString::number(method.Int(fields::nor)) + QLatin1Char(' ')
                       + method.Text(fields::Lib);
    return entries;
}

// Reads back the number before the first space: "3 X" gives 3. An entry with no leading number
// gives 0.
int PaymentMethodOfEntry(const QString &entry)
{
    return entry.section(QLatin1Char(' '), 0, 0).toInt();
}

// Counts up to 120 inclusive: 121 entries from "0  Jours" with fromZero, 120 from "1  Jours"
// without.
QStringList DelayEntries(bool fromZero)
{
    QStringList entries;
    for (int days = fromZero ? 0 : 1; days <= 120; ++days)
        entries << QString::number(days) + Days;
    return entries;
}

// Checks in a fixed order and names only the first choice missing. FillEntryLines dereferences
// every choice, so it needs this to return empty first.
QString MissingChoiceMessage(const OnceUpgradeChoices &c)
{
    if (!c.expenseMethod)
        return QString::fromUtf8("moyen de règlement le + courant dépenses absent");
    if (!c.receiptMethod)
        return QString::fromUtf8("moyen de règlement le + courant recettes absent");
    if (!c.expenseDelay)
        return QString::fromUtf8("délai de règlement moyen dépenses absent");
    if (!c.receiptDelay)
        return QString::fromUtf8("délai de règlement moyen recettes absent");
    if (!c.estimatedDate)
        return QStringLiteral("choix date de saisie non fait");
    if (!c.validateToday)
        return QString::fromUtf8("choix date validation des écritures non fait");
    return QString();
}

// Thirty days on, then forward to a Monday. A Wednesday base lands on a Friday, then moves to the
// next Monday, 33 days in all. A base that lands on a Monday stays there.
QDate EstimatedAccountingDate(const QDate &base)
{
    QDate d = base.addDays(30);
    while (d.dayOfWeek() != Qt::Monday)
        d = d.addDays(1);
    return d;
}

void FillEntryLines(platform::db::Recordset &ecr, const OnceUpgradeChoices &c, const QDate &today)
{
    ecr.SetIndex(QStringLiteral("ecr06"));
    // The walk changes opdat and datval: take the order first, so each line is seen once.
    QList<qint64> lines;
    if (ecr.RecordCount() > 0) {
        for (platform::db::Recordset &line : ecr.Rows())
            lines << line.Bookmark();
    }

    // Floors for the two journal groups: expense journal DP, and every other journal together.
    QDate lastExpenseDate(1900, 1, 1);
    QDate lastOtherDate(1900, 1, 1);
    QDate firstExpensePieceDate;
    for (qint64 bookmark : lines) {
        ecr.SetBookmark(bookmark);
        const QString journal = ecr.Text(fields::jocod);
        const qint64 piece = ecr.Int(fields::pinum);
        const QDate entryDate = ecr.Date(fields::ecdat);
        const bool expense = journal == QLatin1String("DP");
        // A "SOLDE INITIAL" line is based on the date of DP piece 1 only if that line came earlier
        // in ecr06 order. Otherwise it uses ZeroDate.
        if (expense && piece == 1)
            firstExpensePieceDate = entryDate;

        QDate accounting;
        if (*c.estimatedDate) {
            QDate base = entryDate;
            if (ecr.Text(fields::eclib).left(13) == QLatin1String("SOLDE INITIAL"))
                base = firstExpensePieceDate.isValid() ? firstExpensePieceDate : ZeroDate();
            accounting = EstimatedAccountingDate(base);
        } else {
            accounting = ecr.Field(fields::opdat).toDate();
        }
        // The accounting dates of each journal group never go down in walk order.
        QDate &journalDate = expense ? lastExpenseDate : lastOtherDate;
        // An invalid or earlier date takes its group's latest date so far. A later date raises
        // that floor. DP dates Monday A then an earlier Monday B give A for both lines.
        if (!accounting.isValid() || accounting < journalDate)
            accounting = journalDate;
        else
            journalDate = accounting;

        const bool receipt = journal == QLatin1String("RC");
        // Only journal RC takes the receipt delay and method, and gets the "R " prefix. Every
        // other journal, not just DP, takes the expense choices and the "D " prefix, as in "D 12".
        const int delay = receipt ? *c.receiptDelay : *c.expenseDelay;
        ecr.Edit();
        ecr.SetField(fields::opdat, accounting);
        ecr.SetField(fields::datval, *c.validateToday ? today : accounting);
        ecr.SetField(fields::refpi, QString(receipt ? QStringLiteral("R ") : QStringLiteral("D "))
                                        + QString::number(piece));
        ecr.SetField(fields::mp, receipt ? *c.receiptMethod : *c.expenseMethod);
        // The piece date is the entry date moved back by the delay: 30 days gives one 30 days
        // before ecdat.
        ecr.SetField(fields::datpi, entryDate.addDays(-delay));
        // Every line walked ends validated, so the dossier holds no drafts afterwards.
        ecr.SetField(fields::bval, true);
        ecr.Update();
    }
    // Moves past the last ecr06 row, so no edited line is left current.
    if (!lines.isEmpty()) {
        ecr.MoveLast();
        ecr.MoveNext();
    }
}

}   // namespace app
