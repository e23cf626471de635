// The texts of the reconciliation grid and the reconciliation states a line goes through.
#include "bankrec/workspace_grid.h"

#include "app/money.h"

namespace bankrec {
namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

}   // namespace

QString SignedNumber(qint64 n)
{
    // Zero and positives get a leading space so they line up with the minus of negatives. For
    // example, 7 gives " 7" and -7 gives "-7".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString PieceLabel(const QString &journal, int piece, int line)
{
    // Journal "DP" reads "Dép." and any other journal "Rec.". For example, ("DP", 12, 3) gives
    // "Dép.  12 [3]", with two spaces from SignedNumber's padding.
    return (journal == QLatin1String("DP") ? S("Dép. ") : S("Rec. ")) + SignedNumber(piece)
           + S(" [") + QString::number(line) + S("]");
}

QString BlockLabel(int statement)
{
    return statement > 0 ? SignedNumber(statement) : QStringLiteral("//");
}

SideTexts BalanceTexts(qint64 balance)
{
    // A debit is shown as a positive amount. For example, -12345 cents gives the text of 12345
    // cents under debit and an empty credit.
    return {balance < 0 ? app::AmountTextCents(app::DiffCents(0, balance)) : QString(),
            balance > 0 ? app::AmountTextCents(balance) : QString()};
}

qint64 BankMinusBooks(const GridRow &compta)
{
    return app::DiffCents(compta.bank, compta.books);
}

QString EntryStatusText(int state)
{
    using app::BankState;
    switch (BankState(state)) {
    case BankState::NotSeen:
        return S("non vu ");
    case BankState::Seen:
        return S("vu ");
    case BankState::NotSeenMoved:
        return S("non vu - déplacé");
    case BankState::SeenMoved:
        return S("vu - déplacé");
    case BankState::PreviousYear:
        return S("Ex.+ 1");
    case BankState::BankError:
        return S("Err Bque");
    }
    // Reached only for values outside the listed states.
    return QString();
}

app::BankState MovedState(app::BankState state)
{
    using app::BankState;
    // Only the two plain states have a moved form. Moved, previous-year and bank-error states come
    // back unchanged.
    return state == BankState::NotSeen ? BankState::NotSeenMoved
           : state == BankState::Seen  ? BankState::SeenMoved
                                       : state;
}

app::BankState ToggledSeenState(app::BankState state)
{
    using app::BankState;
    // Flips seen and not seen while keeping the moved flag. Previous-year and bank-error states
    // are left as they are.
    switch (state) {
    case BankState::NotSeen:
        return BankState::Seen;
    case BankState::Seen:
        return BankState::NotSeen;
    case BankState::NotSeenMoved:
        return BankState::SeenMoved;
    case BankState::SeenMoved:
        return BankState::NotSeenMoved;
    default:
        return state;
    }
}

}   // namespace bankrec
