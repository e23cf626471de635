// Whether each piece balances: its debits equal its credits. The voucher entry saves no piece
// that does not, but a repair may leave one, or a hand that changed the file; nothing may then
// validate it, close its year or file it with the tax office. The acts that do, and the repair
// that lists the pieces to check, all ask here.
#pragma once

#include "app/database_notices.h"
#include "app/ecr_fields.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace platform::db {
class Recordset;
}

namespace app {

// The balance of each piece of the entry lines it is given, in any order: an act that walks the
// lines for its own ends (the FEC) learns it in the same walk.
class PieceBalances {
public:
    // For lines read through `ecr` (a cursor on the entry lines).
    explicit PieceBalances(const platform::db::Recordset &ecr);

    // Adds the line under the cursor; a piece counts once one of its lines was `taken`.
    void Add(const platform::db::Recordset &line, bool taken = true);
    // The same for a line its caller has read already: its piece, side and amount.
    void Add(qint64 numex, const QString &jocod, qint64 pinum, bool debit, qint64 cents,
             bool taken = true);
    // The pieces counted whose debits and credits differ, or whose sum went past the range, in
    // piece order.
    QList<PieceToCheck> Unbalanced() const;

private:
    struct Sum {
        qint64 balance = 0;   // debits less credits
        bool outOfRange = false;
        bool taken = false;
    };
    using Key = std::tuple<qint64, QString, qint64>;   // numex, jocod, pinum

    EcrFields f_;
    std::map<Key, Sum> sums_;
    Sum *last_ = nullptr;   // the last line's piece: a piece's lines mostly come together
    Key lastKey_;
};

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
