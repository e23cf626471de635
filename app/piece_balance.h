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
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace platform::db {
class Database;
class Recordset;
}   // namespace platform::db

namespace app {

// The balance of each piece of the entry lines it is given, in any order: an act that walks the
// lines for its own ends (the FEC) learns it in the same walk. A piece is its year, journal and
// number as the lines' key reads them: journals that differ only in case or accents are one.
class PieceBalances {
public:
    // For lines read through `ecr` (a cursor on the entry lines).
    explicit PieceBalances(const platform::db::Recordset &ecr);

    // Adds the line under the cursor.
    void Add(const platform::db::Recordset &line);
    // The same for a line its caller has read already: its piece, side and amount.
    void Add(qint64 numex, const QString &jocod, qint64 pinum, bool debit, qint64 cents);
    // The same for a line whose amount its caller read as no whole number of cents (decimals, a
    // text): only the cursor's reading of each line of the piece gives its balance.
    void AddUnread(qint64 numex, const QString &jocod, qint64 pinum);
    // The same for a line whose amount the cursor reads as no number (IsNumberAt): its piece
    // cannot be known to balance, and is named with an unreadable amount.
    void AddNoNumber(qint64 numex, const QString &jocod, qint64 pinum);
    // The pieces whose debits and credits differ, whose sum went past the range, or that hold an
    // amount that is no number (marked unreadableAmount), in piece order, each named with its
    // journal as the first of its lines summed apart gave it. A piece with a line added unread
    // is among them as `readLineByLine`, which reads it line by line, gives it (none: it
    // balances).
    using LineByLine = std::function<std::optional<PieceToCheck>(const PieceToCheck &)>;
    QList<PieceToCheck> Unbalanced(const LineByLine &readLineByLine = {}) const;

private:
    struct Sum {
        qint64 balance = 0;   // debits less credits
        bool outOfRange = false;
        bool unread = false;
        bool noNumber = false;   // an amount that is no number
    };
    // Lines of one piece that came one after the other, its journal as they gave it.
    struct Run {
        qint64 numex = 0;
        QString jocod;
        qint64 pinum = 0;
        Sum sum;
    };
    // A piece with a run that does not balance alone, named by its first such run's journal.
    struct Piece {
        QString jocod;
        Sum sum;
    };
    using Key = std::tuple<qint64, QString, qint64>;   // numex, folded jocod, pinum
    using Pieces = std::map<Key, Piece>;

    Sum &RunOf(qint64 numex, const QString &jocod, qint64 pinum);
    static void AddRun(Pieces &pieces, const Run &run);

    EcrFields f_;
    // The last lines, which may go on; the pieces of the runs before them that do not balance
    // alone. A piece's runs that balance add nothing to its balance: a piece's lines mostly come
    // together and nearly every piece balances, so few pieces are held.
    std::optional<Run> run_;
    Pieces pieces_;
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

// The pieces of the scope whose debits and credits differ, whose sum goes past the range, or
// that hold an amount that is no number, in piece order: one pass in SQL over the scope's lines in the order the file holds them, summed
// by piece as they come (PieceBalances), on the open dossier. No shared cursor moves.
QList<PieceToCheck> UnbalancedPiecesOf(const PieceScope &scope);

// The same pass over every piece of a dossier, for a check that runs it on a connection of its
// own (the check made while the dossier is open): its statement, with no parameter, and the
// pieces its rows name that do not balance, judged against `db`, the same dossier.
QString EveryPieceBalanceSql();
QList<PieceToCheck> UnbalancedOfPass(platform::db::Database &db, const QList<QVariantList> &rows);

// Each year of `pieces` as the user knows it, by its internal number, read in the open dossier.
QMap<qint64, QString> YearsOf(const QList<PieceToCheck> &pieces);

// Whether the year of one of `pieces` is closed, read in the open dossier: its months are then
// out of the entry's reach until it is opened again.
bool AnyYearClosed(const QList<PieceToCheck> &pieces);

// An act refused for unbalanced pieces, told in the program's words: `refused` (the act's own,
// "Arrêté impossible"), then the pieces, each named by its journal, the year's label and its
// number (« montant illisible » when one of its amounts is no number), and what to do.
QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces);

}   // namespace app
