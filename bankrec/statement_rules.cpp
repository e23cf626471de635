// Bank statements, bank-only lines and the statement date: checks and writing.
#include "bankrec/statement_rules.h"

#include "app/bank_flags.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/state.h"
#include "bankrec/dates.h"
#include "bankrec/reconciliation_write.h"
#include "platform/db/recordset.h"

#include <limits>

namespace bankrec {
namespace {

using platform::db::Recordset;

Recordset &Crabr()
{
    return app::Rs(app::St().RsCrabr);
}
Recordset &Ajb()
{
    return app::Rs(app::St().RsAjb);
}

// Turns the UTF-8 literals of the messages, accented ones included, into QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A row belongs to the account in the working year when its numex equals
// AppState::CurrentFiscalYear and its numcp matches the account without regard to case.
bool OfAccount(const Recordset &rs, const QString &account)
{
    return rs.Field(fields::numex).toLongLong() == app::St().CurrentFiscalYear
           && rs.Field(fields::numcp).toString().compare(account, Qt::CaseInsensitive) == 0;
}

// Cents and side of an amount typed with a side: a negative amount is the other side's.
std::pair<qint64, QString> Signed(qint64 cents, bool debit)
{
    // Typing -12.50 with "débit" checked gives cents -1250, which becomes 1250 on the credit side;
    // 0 keeps the checked side.
    if (cents < 0)
        return {-cents, app::SideText(debit ? app::EntrySide::Credit : app::EntrySide::Debit)};
    return {cents, app::SideText(debit ? app::EntrySide::Debit : app::EntrySide::Credit)};
}

}   // namespace

int NextStatementNumber(const QString &account)
{
    Recordset &rs = Crabr();
    rs.SetIndex(QStringLiteral("crabr01"));
    // Seeking "<=" with the largest number lands on the account's highest statement, and OfAccount
    // rejects a row of another account or year that the seek fell back to. Statements 0, 1 and 2
    // give 3; none gives 0.
    rs.Seek(QStringLiteral("<="),
            {app::St().CurrentFiscalYear, account, std::numeric_limits<qint64>::max()});
    if (rs.NoMatch() || !OfAccount(rs, account))
        return 0;
    return int(rs.Int(fields::numr)) + 1;
}

QDate StatementDate(const QString &account, int number)
{
    Recordset &rs = Crabr();
    rs.SetIndex(QStringLiteral("crabr01"));
    rs.Seek(QStringLiteral("="), {app::St().CurrentFiscalYear, account, number});
    // The result is null when no row has that exact number.
    return rs.NoMatch() ? QDate() : rs.Field(fields::datfin).toDate();
}

QString CheckStatement(const StatementInput &input, int number, const QDate &previous,
                       const QDate &last)
{
    if (!input.debit && !input.credit)
        return S("Sur le relevé, le solde est débiteur ou créditeur ?");
    // With previous 31/01 and last 31/12, 31/01 is refused and any date from 01/02 to 31/12 is
    // accepted.
    if (number > 0) {
        const QDate d = Ctod(input.date);
        if (d <= previous || d > last)
            return S("date incorrecte !");
    }
    // A balance of zero is allowed here, unlike a bank-only line's amount.
    if (!app::WholeAmountCents(input.amount))
        return S("montant incorrect !");
    return {};
}

void SaveStatement(const StatementInput &input, const QString &account, int number)
{
    Recordset &rs = Crabr();
    // The input has passed CheckStatement, so value_or(0) is not expected to apply.
    const auto [cents, side] = Signed(app::WholeAmountCents(input.amount).value_or(0), input.debit);
    // The act is opened before the row is touched: a throw before Commit rolls the act back and
    // drops the pending AddNew or Edit.
    ReconciliationWrite act;
    if (number >= 0) {
        app::WaitAddNew(rs);
        rs.SetField(fields::numex, app::St().CurrentFiscalYear);
        rs.SetField(fields::numcp, account);
        rs.SetField(fields::numr, number);
        // Statement 0, the opening balance, is always dated the day before the year's first day,
        // and the typed date is ignored.
        rs.SetField(fields::datfin,
                    number == 0 ? WorkingYear().first.addDays(-1) : Ctod(input.date));
    } else {
        // A change keeps the row's number and date and rewrites only the balance and side.
        app::WaitEdit(rs);
    }
    rs.SetCents(fields::ecmon, cents);
    rs.SetField(fields::ecsdc, side);
    rs.Update();
    // Left on the row written, read within the act: nothing is read once it is committed.
    rs.SetBookmark(rs.LastModified());
    act.Commit();
}

QString CheckBankLine(const BankLineInput &input, const QDate &first, const QDate &last)
{
    if (!input.debit && !input.credit)
        return S("Sur le relevé, le solde est débiteur ou créditeur ?");
    const QDate d = Ctod(input.date);
    // Both bounds are inclusive: with a year from 01/01 to 31/12, both of those days are accepted.
    if (d < first || d > last)
        return S("date incorrecte (hors exercice)");
    const std::optional<qint64> cents = app::WholeAmountCents(input.amount);
    // Zero amounts and unreadable amounts are both refused.
    if (!cents || *cents == 0)
        return S("montant incorrect !");
    return {};
}

int NextBankLineNumber(const QString &account, const QDate &date)
{
    Recordset &rs = Ajb();
    rs.SetIndex(QStringLiteral("ajb01"));
    const auto sameDay = [&](const Recordset &r) {
        return OfAccount(r, account) && r.Field(fields::ecdat).toDate() == date;
    };
    const QVariantList from{app::St().CurrentFiscalYear, account, date};
    int n = 0;
    // Walks ajb01 from the first row at or after (year, account, date) while rows stay on that
    // account and day, keeping the numpi of the last one. Rows numbered 1 and 2 that day give 3;
    // an empty day gives 1.
    for (Recordset &line : rs.RowsFrom(QStringLiteral(">="), from).While(sameDay))
        n = int(line.Field(fields::numpi).toLongLong());
    return n + 1;
}

qint64 SaveBankLine(const BankLineInput &input, const QString &account, int kind)
{
    const QDate d = Ctod(input.date);
    // The number is found before the act opens, by reading only.
    const int numpi = NextBankLineNumber(account, d);
    const auto [cents, side] = Signed(app::WholeAmountCents(input.amount).value_or(0), input.debit);
    Recordset &rs = Ajb();
    ReconciliationWrite act;
    app::WaitAddNew(rs);
    rs.SetField(fields::numex, app::St().CurrentFiscalYear);
    rs.SetField(fields::numcp, account);
    rs.SetField(fields::numpi, numpi);
    rs.SetField(fields::ecdat, d);
    rs.SetCents(fields::ecmon, cents);
    rs.SetField(fields::ecsdc, side);
    // kind is cast to app::BankState as it stands.
    app::WriteBankState(rs, app::BankState(kind));
    rs.SetField(fields::numr, -1);
    rs.Update();
    // Left on the row written, read within the act: nothing is read once it is committed.
    const qint64 written = rs.LastModified();
    rs.SetBookmark(written);
    act.Commit();
    return written;
}

bool DateInReach(const QDate &date, const QDate &first, const QDate &last)
{
    // The range includes first and the day after last: with last 31/12/2024, 01/01/2025 is
    // accepted and 02/01/2025 refused. A null date is refused.
    return date.isValid() && date >= first && date <= last.addDays(1);
}

}   // namespace bankrec
