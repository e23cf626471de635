// Whether each piece balances: its debits equal its credits. The voucher entry saves no piece
// that does not, but a repair may leave one, or a hand that changed the file; nothing may then
// validate it, close its year or file it with the tax office, so the acts that do ask here first
// and the repair lists the pieces to check from the same walk.
#pragma once

#include "app/database_notices.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace app {

// The pieces to look at: those of `year` (every year when none) and of `journal` (both when
// empty) of which at least one line is `taken` (every piece when it is empty).
struct PieceScope {
    std::optional<qint64> year;
    QString journal;
    std::function<bool(const platform::db::Recordset &line)> taken;
};

// Every piece of `year`.
PieceScope YearScope(qint64 year);

// The pieces of the scope whose debits and credits differ, or whose sum goes past the range, in
// piece order. Reads through a cursor of its own: no shared cursor moves.
QList<PieceToCheck> UnbalancedPiecesOf(const PieceScope &scope);

// An act refused for unbalanced pieces, told in the program's words: `refused` (the act's own,
// "Arrêté impossible"), then the pieces, each named by its journal, the year's label and its
// number, and what to do.
QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces);

}   // namespace app
