// The referee of a repair: a sound database file is read before it is damaged, through SQLite for
// its rows' values and by its own page reading for where each row, index entry and tree pointer
// lies on disk (written from the published file format, apart from the program's page reader, so
// that a fault of that reader is not shared by its judge). Given the damaged bytes, it knows which
// rows are still whole on disk, and it judges what the repair kept and what it told.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testsupport {

// A span of the file's bytes: [from, to).
struct ByteSpan {
    qint64 from = 0, to = 0;
};

// What a page of the sound file is to its tree.
enum class PageRole { Unknown, TableInterior, TableLeaf, IndexInterior, IndexLeaf, Overflow };

struct SoundPage {
    QString owner;   // the table or index whose tree holds it
    PageRole role = PageRole::Unknown;
    int cells = 0;
    // Where each child pointer of an inner page lies in the file, the right-most one last, and
    // the page it leads to.
    QList<qint64> pointerAt;
    QList<int> children;
};

// A row or an index entry as it lies on disk: its cell, with its overflow pages.
struct SoundCell {
    qint64 rowid = 0;
    int page = 0;
    QList<ByteSpan> spans;
    // Where each value of its record starts in the file and how many bytes it takes (values
    // spilling onto an overflow page are left out).
    QList<ByteSpan> values;
};

// A line's piece as the user knows it.
struct SoundPiece {
    int numex = 0;
    QString jocod;
    int pinum = 0;
    bool operator==(const SoundPiece &) const = default;
};

struct SoundYear {
    QString label;
    int pinumd = 0, pinumr = 0;
};

class SoundFile {
public:
    // Reads the file at `path`, which must be sound (it is checked).
    explicit SoundFile(const QString &path);

    QString Path() const { return path_; }
    const QByteArray &Bytes() const { return bytes_; }
    int PageSize() const { return pageSize_; }
    // Every page of the file's trees, by number.
    const QMap<int, SoundPage> &Pages() const { return pages_; }
    int Root(const QString &name) const { return roots_.value(name); }
    QList<int> PagesOf(const QString &name, PageRole role) const;
    // The rows of each table, by row id: their values as SQL quotes them, joined with '|'.
    const QHash<QString, QMap<qint64, QString>> &Rows() const { return rows_; }
    const QHash<QString, QStringList> &Columns() const { return columns_; }
    // The cells of each table's rows, and of each index's entries (by the row id they end with).
    const QHash<QString, QList<SoundCell>> &Cells() const { return cells_; }
    const SoundCell *CellOf(const QString &table, qint64 rowid) const;
    // The entry of the list of tables that declares `name`.
    const SoundCell *SchemaCellOf(const QString &name) const;
    // In a dossier: each line's piece, by row id, and each year by its number.
    const QMap<qint64, SoundPiece> &Pieces() const { return pieces_; }
    const QMap<int, SoundYear> &Years() const { return years_; }

private:
    void walk(const QString &owner, int page, QSet<int> &seen);
    void readCell(const QString &owner, int page, int at, bool index, bool leaf);

    QString path_;
    QByteArray bytes_;
    int pageSize_ = 0, usable_ = 0;
    QMap<int, SoundPage> pages_;
    QHash<QString, int> roots_;
    QHash<QString, QMap<qint64, QString>> rows_;
    QHash<QString, QStringList> columns_;
    QHash<QString, QList<SoundCell>> cells_;
    QHash<QString, QHash<qint64, int>> cellIndex_;
    QList<QPair<QString, SoundCell>> schema_;
    QMap<qint64, SoundPiece> pieces_;
    QMap<int, SoundYear> years_;
};

// The damage done to a sound file, as the referee sees it: the bytes that differ.
class Damage {
public:
    Damage(const SoundFile &sound, const QByteArray &damaged);
    bool Touches(const QList<ByteSpan> &spans) const;
    bool Touches(const SoundCell &cell) const { return Touches(cell.spans); }

private:
    QList<ByteSpan> runs_;
};

// The rows of a repaired file, read with the sound file's columns; `unreadable` says why a table
// could not be read.
struct RepairedRows {
    QHash<QString, QMap<qint64, QString>> rows;
    QStringList unreadable;
};
RepairedRows ReadRepaired(const QString &path, const SoundFile &sound);

// What a repair kept, against the sound file and its damage, table by table (those `kept`
// holds):
// - every row whole on disk is kept with its row id and values;
// - every row kept is the sound file's, but for at most one row of each cell that `altered`
//   damages in place (a bit, a byte of its record), which may be kept as it now reads;
// - the report counts what the file holds, and says a table lost rows when it did.
// `recovered` and `rowsLost` are the report's, by table; `unplaced` its rows set aside.
struct ReportedTable {
    qint64 recovered = 0;
    bool rowsLost = false;
};
QStringList JudgeRows(const SoundFile &sound, const QByteArray &damaged, bool altered,
                      const RepairedRows &kept, const QHash<QString, ReportedTable> &report);

// What the repair of a dossier told, against the sound dossier and the repaired one:
// - the pieces of every line that is not the sound file's, of every line lost that an entry of
//   ecr01 to ecr03 still witnesses, and of every line that breaks the books' rules (its piece
//   does not balance, its account is not in the chart, its date is outside its year, its year has
//   no row) are named, in the user's words (the year by its label);
// - "Toutes les lignes ont pu être relues" only when every row of every table came back as it was
//   (the totals, rebuilt, apart);
// - no year's piece counters lower than the sound file's, nor than a piece number kept.
QStringList JudgeNotice(const SoundFile &sound, const QByteArray &damaged, const RepairedRows &kept,
                        const QString &repairedPath, const QString &notice);
// The pieces that break the books' rules in the dossier at `path`, as "numex jocod pinum: why".
QStringList BrokenPieces(const QString &path);

// The file's bytes.
QByteArray FileBytes(const QString &path);
void PutFileBytes(const QString &path, const QByteArray &bytes);

}   // namespace testsupport
