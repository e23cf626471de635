// Entry lines and bank-only lines read into grid rows.
#include "bankrec/workspace_lines.h"

#include "app/bank_flags.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "platform/db/recordset.h"

namespace bankrec {

using platform::db::Recordset;

bool SameAccount(const Recordset &rs, int year, const QString &account)
{
    return rs.Field(fields::numex).toLongLong() == year
           && rs.Field(fields::numcp).toString().compare(account, Qt::CaseInsensitive) == 0;
}

qint64 AmountOf(const Recordset &rs)
{
    return rs.Cents(fields::ecmon);
}

namespace {

// What an entry line and a bank-only line show alike: the record, the date of `dateField`, the
// amount on its side (money out of the account when `out`), the grid row last stored
// (`unstored` when none).
GridRow LineRow(RowKind kind, const Recordset &rs, const QString &dateField, bool out, int unstored)
{
    GridRow r;
    r.kind = kind;
    r.bookmark = rs.Bookmark();
    r.date = rs.Field(dateField).toDate();
    (out ? r.out : r.in) = AmountOf(rs);
    const QVariant stored = rs.Field(fields::numr);
    r.storedRow = stored.isValid() ? int(stored.toLongLong()) : unstored;
    return r;
}

}   // namespace

GridRow EntryRow(const Recordset &ecr)
{
    // A credit of the bank account in the books is money going out of it.
    const bool out = ecr.Field(fields::ecsdc).toString() == app::SideText(app::EntrySide::Credit);
    GridRow r = LineRow(RowKind::Entry, ecr, fields::banqd, out, -1);
    r.state = app::ReadBankState(ecr);
    r.label = PieceLabel(ecr.Field(fields::jocod).toString(),
                         int(ecr.Field(fields::pinum).toLongLong()),
                         int(ecr.Field(fields::brnum).toLongLong()));
    return r;
}

GridRow BankLineRow(const Recordset &ajb)
{
    GridRow r = LineRow(RowKind::BankLine, ajb, fields::ecdat,
                        app::IsDebitSide(ajb.Field(fields::ecsdc)), 0);
    r.bankKind = app::ReadBankState(ajb);
    r.label = r.bankKind == app::BankState::PreviousYear ? QStringLiteral("  EX - 1")
              : r.bankKind == app::BankState::BankError  ? QStringLiteral("  Err. Bque")
                                                         : QString();
    return r;
}

}   // namespace bankrec
