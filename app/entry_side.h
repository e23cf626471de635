// The side of an amount (ecsdc of ecr, crabr and ajb; sens1..6 of typecr): a debit or a credit,
// stored as "D" or "C".
#pragma once

#include <QString>
#include <QVariant>

namespace app {

enum class EntrySide { Debit, Credit };

// The side of a stored value: only "D" is a debit; any other, a missing one included, is a
// credit.
EntrySide SideOf(const QVariant &stored);
bool IsDebitSide(const QVariant &stored);
// The stored text of a side, "D" or "C".
QString SideText(EntrySide side);

}   // namespace app
