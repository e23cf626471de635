// The stored form of a debit or credit side.
#include "app/entry_side.h"

namespace app {

EntrySide SideOf(const QVariant &stored)
{
    return stored.toString() == QLatin1String("D") ? EntrySide::Debit : EntrySide::Credit;
}

bool IsDebitSide(const QVariant &stored)
{
    return SideOf(stored) == EntrySide::Debit;
}

QString SideText(EntrySide side)
{
    return side == EntrySide::Debit ? QStringLiteral("D") : QStringLiteral("C");
}

}   // namespace app
