// The damages a disk makes to a dossier, as one bit, one byte, one pointer or one sector written
// in the wrong place, each made on the sound file's bytes at a place its trees give.
#pragma once

#include "support/damaged_files.h"
#include "support/repair_referee.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <random>

namespace testsupport {

struct DamageCase {
    QString what;
    std::function<void(QByteArray &)> make;
    // The damage changes bytes inside a row's record, which may then read as another row.
    bool altersRows = false;
};

inline void PutU32(QByteArray &bytes, qint64 at, quint32 value)
{
    for (int b = 0; b < 4; ++b)
        bytes[at + b] = char(value >> (24 - 8 * b));
}

inline quint32 U32(const QByteArray &bytes, qint64 at)
{
    quint32 v = 0;
    for (int b = 0; b < 4; ++b)
        v = (v << 8) | uchar(bytes[at + b]);
    return v;
}

// Where the serial type of the `column`th value of a row's record lies: past the cell's two
// varints (the payload's size, the row id) and its record header's size.
inline qint64 SerialTypeAt(const QByteArray &bytes, const SoundCell &cell, int column)
{
    qint64 at = cell.spans.value(0).from;
    auto skipVarint = [&] {
        while (uchar(bytes[at++]) & 0x80) {
        }
    };
    for (int i = 0; i < 3 + column; ++i)
        skipVarint();
    return at;
}

// The leaves under an inner page of the sound file, left to right.
inline QList<int> LeavesUnder(const SoundFile &sound, int page)
{
    const SoundPage p = sound.Pages().value(page);
    if (p.role == PageRole::TableLeaf)
        return {page};
    QList<int> out;
    for (int child : p.children)
        out += LeavesUnder(sound, child);
    return out;
}

// `length` bytes of page `from` written over page `to` at the same place.
inline void CopyPage(QByteArray &bytes, int pageSize, int from, int to)
{
    bytes.replace(qint64(to - 1) * pageSize, pageSize,
                  bytes.mid(qint64(from - 1) * pageSize, pageSize));
}

// The table of damages to a dossier of two years (lines, chart, years and their indexes), `seed`
// choosing which child pointers lose a bit: `pointers` of them, and every right-most one.
inline QList<DamageCase> DossierDamages(const SoundFile &sound, int pointers, quint32 seed)
{
    QList<DamageCase> cases;
    const int size = sound.PageSize();
    const QString ecr = QStringLiteral("ecr"), chart = QStringLiteral("plancpt");
    const QList<int> lineLeaves = sound.PagesOf(ecr, PageRole::TableLeaf);
    const QList<int> chartLeaves = sound.PagesOf(chart, PageRole::TableLeaf);

    // One bit of a child pointer: the page it leads to is another, or none.
    struct Pointer {
        QString table;
        int page;
        int slot;
        bool rightMost;
        qint64 at;
    };
    QList<Pointer> all;
    for (const QString &table : {ecr, chart}) {
        for (int page : sound.PagesOf(table, PageRole::TableInterior)) {
            const SoundPage &p = sound.Pages()[page];
            for (int slot = 0; slot < p.pointerAt.size(); ++slot)
                all << Pointer{table, page, slot, slot == p.pointerAt.size() - 1,
                               p.pointerAt[slot]};
        }
    }
    std::mt19937 draw(seed);
    QList<Pointer> chosen;
    for (const Pointer &p : all) {
        if (p.rightMost)
            chosen << p;
    }
    std::shuffle(all.begin(), all.end(), draw);
    int drawn = 0;
    for (const Pointer &p : all) {
        if (!p.rightMost && drawn < pointers) {
            chosen << p;
            ++drawn;
        }
    }
    for (const Pointer &p : std::as_const(chosen)) {
        const int bit = int(draw() % 16);
        cases << DamageCase{
            QStringLiteral("bit %1 of child pointer %2%3 of %4's inner page %5")
                .arg(QString::number(bit), QString::number(p.slot),
                     p.rightMost ? QStringLiteral(" (right-most)") : QString(), p.table,
                     QString::number(p.page)),
            [p, bit](QByteArray &b) { PutU32(b, p.at, U32(b, p.at) ^ (1u << bit)); }};
    }

    // A child pointer of the lines sent elsewhere: to a leaf of the chart, to a page under it.
    const int root = sound.Root(ecr);
    const SoundPage &top = sound.Pages()[root];
    cases << DamageCase{
        QStringLiteral("the lines' first child pointer sent to a leaf of the chart"),
        [at = top.pointerAt[0], leaf = chartLeaves[0]](QByteArray &b) {
            PutU32(b, at, quint32(leaf));
        }};
    if (sound.Pages()[top.children[0]].role == PageRole::TableInterior) {
        const QList<int> under = LeavesUnder(sound, top.children[0]);
        cases << DamageCase{QStringLiteral("the lines' first child pointer sent to a leaf of its "
                                           "own subtree"),
                            [at = top.pointerAt[0], leaf = under[under.size() / 2]](QByteArray &b) {
                                PutU32(b, at, quint32(leaf));
                            }};
    }
    // A page under the lines' root written over it: the tree it now holds vouches for itself,
    // and the leaves under the root's other children are reached by no tree.
    cases << DamageCase{
        QStringLiteral("a page under the lines' root copied over it"),
        [size, from = top.children[1], root](QByteArray &b) { CopyPage(b, size, from, root); }};
    // A pointer sent to its neighbour's page, which is then reached twice.
    const int inner = top.children[top.children.size() / 2];
    const SoundPage &mid = sound.Pages()[inner].role == PageRole::TableInterior
                               ? sound.Pages()[inner]
                               : top;
    cases << DamageCase{QStringLiteral("a child pointer of the lines sent to its neighbour's page"),
                        [at = mid.pointerAt[1], to = mid.children[2]](QByteArray &b) {
                            PutU32(b, at, quint32(to));
                        }};

    // A sector written in the wrong place.
    cases << DamageCase{QStringLiteral("a leaf of the lines copied over another of them"),
                        [size, from = lineLeaves[2], to = lineLeaves[lineLeaves.size() / 2]](
                            QByteArray &b) { CopyPage(b, size, from, to); }};
    cases << DamageCase{QStringLiteral("a leaf of the chart copied over a leaf of the lines"),
                        [size, from = chartLeaves[0], to = lineLeaves[lineLeaves.size() / 3]](
                            QByteArray &b) { CopyPage(b, size, from, to); }};
    cases << DamageCase{
        QStringLiteral("the years' page copied over a leaf of the lines"),
        [size, from = sound.Root(QStringLiteral("exo")),
         to = lineLeaves[lineLeaves.size() / 4]](QByteArray &b) { CopyPage(b, size, from, to); }};

    // One byte of the list of tables: a table's name, a column's name in its statement.
    for (const QString &table : {ecr, chart}) {
        const SoundCell *entry = sound.SchemaCellOf(table);
        if (!entry || entry->values.size() < 5)
            continue;
        cases << DamageCase{
            QStringLiteral("the last byte of %1's name in the list of tables").arg(table),
            [at = entry->values[1].to - 1](QByteArray &b) { b[at] = char(b[at] + 1); }};
    }
    if (const SoundCell *entry = sound.SchemaCellOf(chart)) {
        const ByteSpan sql = entry->values.value(4);
        const qint64 at = sound.Bytes().mid(sql.from, sql.to - sql.from).indexOf("pclib");
        if (at >= 0)
            cases << DamageCase{
                QStringLiteral("a byte of the chart's column pclib in its statement"),
                [at = sql.from + at + 4](QByteArray &b) { b[at] = 'c'; }};
    }

    // A leaf's cell count.
    const qint64 leaf = qint64(lineLeaves[lineLeaves.size() / 2] - 1) * size;
    cases << DamageCase{QStringLiteral("a leaf's cell count made more than it can hold"),
                        [leaf](QByteArray &b) { b[leaf + 3] = char(0x7f); }};
    cases << DamageCase{QStringLiteral("a leaf's cell count made smaller"),
                        [leaf](QByteArray &b) { b[leaf + 4] = char(uchar(b[leaf + 4]) / 2); }};

    // The header's page size, at each other power of two.
    for (int declared = 512; declared <= 65536; declared *= 2) {
        if (declared == size)
            continue;
        cases << DamageCase{QStringLiteral("the header's page size read as %1").arg(declared),
                            [declared](QByteArray &b) {
                                b[16] = char(declared == 65536 ? 0 : declared >> 8);
                                b[17] = char(declared == 65536 ? 1 : 0);
                            }};
    }

    // A line's piece number changed in its record alone: its entries still give the old one.
    const qsizetype pinum = sound.Columns().value(ecr).indexOf(QStringLiteral("pinum"));
    int highest = 0;
    for (const SoundPiece &p : sound.Pieces())
        highest = std::max(highest, p.pinum);
    for (auto it = sound.Pieces().cbegin(); it != sound.Pieces().cend(); ++it) {
        const SoundCell *cell = sound.CellOf(ecr, it.key());
        if (it->numex != 1 || it->jocod != QLatin1String("DP") || it->pinum != 30 || !cell
            || cell->values.size() <= pinum)
            continue;
        const ByteSpan value = cell->values[pinum];
        const int bytes = int(value.to - value.from);
        // A number never given when there is one of that size, and another piece's, whose line
        // of the same number the changed one then meets on its key.
        QList<int> numbers{94};
        if (bytes == 2 || highest < 127)
            numbers.prepend(bytes == 2 ? highest + 64 : 127);
        for (const int renumbered : std::as_const(numbers)) {
            if (bytes < 1 || bytes > 2 || renumbered >= (1 << (8 * bytes - 1)))
                continue;
            cases << DamageCase{
                QStringLiteral("line %1's piece number 30 changed to %2 in its record")
                    .arg(it.key())
                    .arg(renumbered),
                [value, bytes, renumbered](QByteArray &b) {
                    for (int i = 0; i < bytes; ++i)
                        b[value.from + i] = char(renumbered >> (8 * (bytes - 1 - i)));
                },
                true};
        }
        break;
    }

    // The identity row's key 1 made 0 in its record (its serial type, 9 for the constant 1, made
    // 8): the row the opening reads no longer has the key its index gives.
    const QList<SoundCell> identity = sound.Cells().value(QStringLiteral("entete"));
    const qsizetype enr =
        sound.Columns().value(QStringLiteral("entete")).indexOf(QStringLiteral("enr"));
    if (identity.size() == 1 && enr >= 0) {
        const qint64 at = SerialTypeAt(sound.Bytes(), identity[0], int(enr));
        if (sound.Bytes()[at] == 9)
            cases << DamageCase{
                QStringLiteral("the identity row's key 1 changed to 0 in its record"),
                [at](QByteArray &b) { b[at] = 8; }, true};
    }

    // A tree's root.
    for (const QString &table : {ecr, chart})
        cases << DamageCase{QStringLiteral("%1's root lost").arg(table),
                            [size, page = sound.Root(table)](QByteArray &b) {
                                b.replace(qint64(page - 1) * size, size,
                                          QByteArray(size, char(0xA5)));
                            }};

    // The page holding the years.
    cases << DamageCase{QStringLiteral("the years' page lost"),
                        [size, page = sound.Root(QStringLiteral("exo"))](QByteArray &b) {
                            b.replace(qint64(page - 1) * size, size, QByteArray(size, char(0xA5)));
                        }};

    // The file cut short: in the middle of its last page, and at half its pages.
    cases << DamageCase{QStringLiteral("the file cut in the middle of its last page"),
                        [size](QByteArray &b) { b.chop(size / 2); }};
    cases << DamageCase{QStringLiteral("the file cut at half its pages"),
                        [size](QByteArray &b) { b.truncate(b.size() / size / 2 * size); }};
    return cases;
}

// Damages to a file whose deletions left their bytes on free pages and in free blocks: what
// they must not give back.
inline QList<DamageCase> DeletionDamages(const SoundFile &sound)
{
    const int size = sound.PageSize();
    const int root = sound.Root(QStringLiteral("ecr"));
    auto lose = [size](QByteArray &b, int page) {
        b.replace(qint64(page - 1) * size, size, QByteArray(size, char(0xA5)));
    };
    QList<DamageCase> cases{
        {QStringLiteral("the lines' root lost"), [lose, root](QByteArray &b) { lose(b, root); }},
        {QStringLiteral("the header's magic lost"),
         [](QByteArray &b) { b.replace(0, 16, QByteArray(16, '\0')); }},
        {QStringLiteral("the header's magic and the root of the lines' first index lost"),
         [lose, index = sound.Root(QStringLiteral("ecr01"))](QByteArray &b) {
             b.replace(0, 16, QByteArray(16, '\0'));
             lose(b, index);
         }},
        {QStringLiteral("the header's magic and the root of the lines' second index lost"),
         [lose, index = sound.Root(QStringLiteral("ecr02"))](QByteArray &b) {
             b.replace(0, 16, QByteArray(16, '\0'));
             lose(b, index);
         }},
        {QStringLiteral("the header's magic and the lines' root lost"),
         [lose, root](QByteArray &b) {
             b.replace(0, 16, QByteArray(16, '\0'));
             lose(b, root);
         }},
    };
    // The cell pointers of each leaf that holds free blocks.
    for (int page : sound.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf)) {
        const qint64 base = qint64(page - 1) * size;
        if (uchar(sound.Bytes()[base + 1]) == 0 && uchar(sound.Bytes()[base + 2]) == 0)
            continue;
        cases << DamageCase{
            QStringLiteral("the cell pointers of leaf %1, which holds free blocks").arg(page),
            [base](QByteArray &b) { b.replace(base + 8, 40, QByteArray(40, char(0xA5))); }};
        if (cases.size() >= 5)
            break;
    }
    // A leaf whose first two cell pointers and the head of its free blocks are lost: the search
    // for its lost cells then meets the deleted ones, whose row ids lie beyond the cells it lost.
    QHash<int, QList<qint64>> onLeaf;
    for (const SoundCell &c : sound.Cells().value(QStringLiteral("ecr")))
        onLeaf[c.page] << c.rowid;
    for (int page : sound.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf)) {
        const qint64 base = qint64(page - 1) * size;
        const QList<qint64> ids = onLeaf.value(page);
        const SoundCell *before = ids.isEmpty() ? nullptr
                                                : sound.CellOf(QStringLiteral("ecr"), ids[0] - 1);
        if ((uchar(sound.Bytes()[base + 1]) == 0 && uchar(sound.Bytes()[base + 2]) == 0)
            || ids.size() < 3 || ids[1] != ids[0] + 1 || ids[2] != ids[0] + 2 || !before
            || before->page == page)
            continue;
        cases << DamageCase{QStringLiteral("the first two cell pointers of leaf %1 and the head of "
                                           "its free blocks")
                                .arg(page),
                            [base](QByteArray &b) {
                                b[base + 1] = b[base + 2] = 0;
                                b.replace(base + 8, 4, QByteArray(4, char(0xA5)));
                            }};
        break;
    }
    return cases;
}

// A line whose record alone had one byte of its key changed (its piece, its branch or its year),
// so that it now meets another line's key while its entries still give its own.
struct KeyMeeting {
    DamageCase damage;
    qint64 rowid = 0;
};

// Lines of the two-year dossier, each meeting another's key: the line met comes after it in row
// id order, or before it.
inline QList<KeyMeeting> KeyMeetingLines(const SoundFile &sound)
{
    struct Change {
        int numex;
        const char *jocod;
        int pinum, brnum;
        const char *field;
        int to;
    };
    static const Change changes[] = {
        {1, "DP", 30, 1, "pinum", 31}, {1, "DP", 31, 1, "pinum", 30}, {1, "RC", 30, 2, "pinum", 31},
        {2, "RC", 31, 2, "pinum", 30}, {1, "DP", 40, 2, "brnum", 1},  {2, "DP", 50, 2, "numex", 1},
        {2, "RC", 60, 1, "numex", 1},
    };
    const QString ecr = QStringLiteral("ecr");
    QList<KeyMeeting> out;
    for (const Change &c : changes) {
        qint64 first = 0;
        for (auto it = sound.Pieces().cbegin(); it != sound.Pieces().cend() && first == 0; ++it) {
            if (it->numex == c.numex && it->jocod == QLatin1String(c.jocod) && it->pinum == c.pinum)
                first = it.key();
        }
        const qint64 rowid = first + c.brnum - 1;
        const int column = int(sound.Columns().value(ecr).indexOf(QLatin1String(c.field)));
        const ValuePlace place = PlaceOfValue(sound.Path(), ecr, rowid, column);
        if (first == 0 || place.size != 1)
            continue;
        out << KeyMeeting{
            {QStringLiteral("line %1 (year %2, %3 %4, branch %5): its %6 made %7")
                 .arg(QString::number(rowid), QString::number(c.numex), QLatin1String(c.jocod),
                      QString::number(c.pinum), QString::number(c.brnum), QLatin1String(c.field),
                      QString::number(c.to)),
             [at = place.offset, to = c.to](QByteArray &b) { b[at] = char(to); }, true},
            rowid};
    }
    return out;
}

}   // namespace testsupport
