// Whether each piece balances: its debits equal its credits. The voucher entry saves no piece
// that does not, but a repair may leave one, or a hand that changed the file; nothing may then
// validate it, close its year or file it with the tax office. The acts that do, the repair that
// lists the pieces to check and the check made while the dossier is open all ask here.
#pragma once

#include "app/database_notices.h"
#include "app/ecr_fields.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <map>
#include <optional>
#include <tuple>

namespace platform::db {
class Database;
class Recordset;
}   // namespace platform::db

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
// empty) of which at least one line is in one of `months` (every piece when it is empty). A
// piece counts whole: all its lines, whatever their months.
struct PieceScope {
    // A journal's month, as its lines bear it (jocod, jomois, joan).
    struct Month {
        QString journal;
        int month = 0;
        int year = 0;
    };
    std::optional<qint64> year;
    QString journal;
    QList<Month> months;
};

// Every piece of `year`.
PieceScope YearScope(qint64 year);

// The pieces of the scope whose debits and credits differ, or whose sum goes past the range, in
// piece order: one grouped pass in SQL over the scope's lines, on the open dossier. No shared
// cursor moves.
QList<PieceToCheck> UnbalancedPiecesOf(const PieceScope &scope);

// The same pass over every piece of a dossier, for a check that runs it on a connection of its
// own (the check made while the dossier is open): its statement, with no parameter, and the
// pieces its rows name that do not balance, judged against `db`, the same dossier.
QString EveryPieceBalanceSql();
QList<PieceToCheck> UnbalancedOfPass(platform::db::Database &db, const QList<QVariantList> &rows);

// Each year of `pieces` as the user knows it, by its internal number, read in the open dossier.
QMap<qint64, QString> YearsOf(const QList<PieceToCheck> &pieces);

// An act refused for unbalanced pieces, told in the program's words: `refused` (the act's own,
// "Arrêté impossible"), then the pieces, each named by its journal, the year's label and its
// number, and what to do.
QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces);

}   // namespace app
