// What the repair reads of a damaged file, page by page: the roots its list of tables gives the
// program's tables (each read with the program's own declaration, whatever the file declares),
// then the rows of each table its tree vouches for, then those of the table leaves that no tree
// vouches for, each given to the one damaged table whose fields its rows fit.
#pragma once

#include "platform/db/definitions.h"
#include "platform/repair/file_pages.h"
#include "platform/repair/row_id_runs.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::db {

// A column of a table as the file stores its rows: the values of a record are its columns in
// order.
struct SalvagedColumn {
    QString name;
    std::optional<FieldDef> field;   // none for the row id
    bool rowid = false;              // the row id itself: the record holds Null there
};

struct SalvagedTable {
    QString name;
    QList<SalvagedColumn> columns;
    quint32 root = 0;   // its tree's first page; 0 when the list of tables gives it none
};

// What was read of one table.
struct TableSalvage {
    qint64 cellsUnreadable = 0;   // cells of its pages that gave no row
    // Its tree vouched for every page it points to: each was a page of the right kind, of row
    // ids within its parent's keys, of rows that fit the table's fields, reached once.
    bool treeWhole = true;
    // The list of tables gives no entry of its name: its rows are looked for on the pages no
    // tree vouches for.
    bool treeLost = false;
    // A page that held rows of the table, or may have, could not be read at all: rows may have
    // been lost there that were never seen. False when every page its tree did not vouch for (or
    // every page of the file, for a table the list lost) was found elsewhere: an inner page of
    // the tree, or a leaf whose rows came back. True when rows of the row ids a page it refused
    // could hold were found nowhere, or a leaf off the trees is a copy of rows found already.
    bool pagesLost = false;
    qint64 rowsElsewhere = 0;   // rows given from leaves its tree does not vouch for
};

class Salvage {
public:
    // Reads the file's list of tables, at the page size the file reads at. `own` is the
    // program's structure for the file: its tables, the only ones read. Throws DbError when the
    // file cannot be read at all.
    Salvage(const QString &nativePath, const QList<TableDef> &own);

    // The program's tables, in the order of `own`.
    const QList<SalvagedTable> &Tables() const { return tables_; }

    // Gives every row read to `sink`, with the position of its table in Tables(): each table's
    // tree first, then the table leaves no tree vouches for. A row of such a leaf goes to a
    // table whose fields the leaf's rows fit, and whose tree holds no leaf for its row id
    // (`fromTree` false): any table of more than one leaf when the list of free pages is whole
    // (that table's tree then counts as not whole), only one whose tree did not vouch for all
    // it points to otherwise; one that fits none, or more than one, is counted in Unplaced().
    using Sink = std::function<void(int table, const pages::Row &row, bool fromTree)>;
    // `copiesSink`, when given, receives the rows of such leaves that a tree or another leaf gave
    // already by their row id (a copy of a row kept, or an older or newer state of it): they are
    // not kept as such, only weighed against the file's index entries.
    void ReadRows(const Sink &sink, const Sink &copiesSink = {});

    const std::vector<TableSalvage> &Read() const { return read_; }
    qint64 Unplaced() const { return unplaced_; }
    // The list of tables itself was damaged, or holds a table that is not the program's: a
    // table of the program's may have lost its entry.
    bool ListDamaged() const { return listDamaged_ || strangers_; }
    bool HeaderSound() const { return image_.HeaderSound(); }
    // The page size the file is read at.
    int PageSize() const { return image_.PageSize(); }
    // The file's pages as they are read.
    const pages::Image &Pages() const { return image_; }

private:
    // Row ids a page of a tree may hold: above `above`, up to `upTo`.
    struct Range {
        qint64 above, upTo;
    };
    using Fits = std::function<bool(const pages::Row &)>;
    using Give = std::function<void(const pages::Row &)>;

    // The roots the list of tables gives the program's tables, and the engine's own tables.
    void readList();
    // How many of the program's tables the list gives a root that reads as the table's page.
    int rootsThatRead();
    // Walks the tree at `root`, taking a page only where the tree vouches for it (leaves all at
    // one depth): its rows go to `give`, the row ids each leaf spans to `vouched`. False when a
    // page it points to was not taken. `rootLost` receives the root when it is no page of a
    // tree at all; the row ids each page refused could hold go to `refused`. Each page is read
    // and judged once, however many pointers of the tree lead to it.
    bool walkTree(quint32 root, const Fits &fits, TableSalvage &read, const Give &give,
                  std::vector<Range> *vouched, quint32 *rootLost,
                  std::vector<Range> *refused = nullptr);
    // A page a walk is to read: the row ids it may hold, whether one of its siblings is an
    // inner page of the tree (so that it was one too, and held no rows, should it be no page at
    // all), and how many levels below the root it lies.
    struct Slot {
        quint32 number;
        Range range;
        bool inner;
        int depth;
    };
    // One walk down a tree: what walkTree was given, and what it found so far.
    struct TreeWalk;
    // Takes the interior page of `slot` into the tree, its children to be read, when its keys
    // read in order within the slot's range and it lies above the leaves; false otherwise.
    bool takeInterior(TreeWalk &walk, const Slot &slot);
    // Takes the leaf of `slot`, its rows given, when it lies at the leaves' depth and every row
    // is within the slot's range and fits; false otherwise.
    bool takeLeaf(TreeWalk &walk, const Slot &slot);
    // The page of `slot` is not taken: it is left to be placed by the shape of its rows, as
    // any page no tree vouches for. One that is no page of a tree at all held rows that are
    // lost, unless it was an inner page; a root that is none is told apart (`rootLost`).
    void refuse(TreeWalk &walk, const Slot &slot);
    // The depth the leaves of the tree at `root` lie at, as its root's children tell it; -1
    // when they do not.
    int leafDepth(quint32 root) const;
    // How many levels down the leaf that `number` leads to by its left-most pointers lies (1 for
    // a leaf), -1 for none; each page is read once for every tree.
    int downToLeaf(quint32 number) const;
    // What the keys of interior page `number` allow, read once however many pointers lead to it.
    struct InteriorKeys {
        bool sound = false;   // its cells read, their keys ascending
        bool any = false;     // it has keys
        qint64 first = 0, last = 0;
    };
    const InteriorKeys &interiorKeys(quint32 number);
    // Whether the tree of table `t` took a leaf for `rowid`.
    bool vouchedFor(int t, qint64 rowid) const;

    // Where the rows of the pages no tree vouches for go, as they are placed.
    struct Placement {
        std::vector<int> all, candidates;   // every table; those whose tree is not whole
        bool freeKnown = false;             // the list of free pages was followed whole
        std::vector<quint32> rootLost;      // by table: its root, when no page of a tree
        // By table: the row ids each page its tree refused could hold, the row ids found off
        // the trees, and the row ids each leaf placed spans.
        std::vector<std::vector<Range>> refused;
        std::vector<RowIdRuns> elsewhere;
        std::vector<std::multimap<qint64, qint64>> spans;
        // By table: the first and last row id given since the rows were last spanned, if any.
        std::vector<std::optional<std::pair<qint64, qint64>>> unspanned;
        // Whether a leaf placed before gave table `t` a row of that id.
        bool foundElsewhere(int t, qint64 rowid) const;
        // Spans the rows of `elsewhere` given since the last call.
        void spanNewRows();
    };
    // Walks each table's tree, then the engine's own.
    void readTrees(const Sink &sink, Placement &at);
    // The page that holds the engine's lock bytes: never part of a tree.
    quint32 lockPage() const;
    // Among `among`, the table a row fits alone, or among several, the one whose every column
    // it fills; -1 when that leaves none or more than one.
    int ownerAmong(const pages::Row &row, const std::vector<int> &among) const;
    // Among every table that may take it, or, when that leaves several, those whose tree is
    // not whole.
    int ownerOf(const pages::Row &row, const std::vector<int> &takers, const Placement &at) const;
    // The one table among `among` that every row of the leaf that fits one fits; or among
    // several, the one whose every column they fill; -1 for none or several.
    int pageOwnerAmong(const pages::LeafRows &leaf, const std::vector<int> &among) const;
    // A row that a tree it fits already vouched for its row id.
    bool copyOfVouched(const pages::Row &row) const;
    // Gives the rows of leaf `number`, which no tree vouches for, to the table they belong to.
    // True when it is a copy: it gave none, and held rows found already.
    bool placeLeaf(quint32 number, const Sink &sink, const Sink &copiesSink, Placement &at);
    // Whether some page is nothing the file's structure accounts for; `ofTrees`: the pages the
    // trees took.
    bool unaccounted(const pages::PagesSeen &ofTrees) const;
    // The page's kind (pages::PageKind), its first byte read once.
    uchar kindOf(quint32 number) const;
    // Which tables lost pages, once every page was placed; `pagesUnknown` when some page may
    // have held rows that were never seen.
    void settleLosses(Placement &at, bool pagesUnknown);

    QList<TableDef> own_;
    pages::Image image_;
    pages::PagesSeen seen_;
    static constexpr int Unknown = 0, OnThePath = -2, MostLevels = 64;
    mutable std::vector<int> down_;        // downToLeaf by page, Unknown until read
    mutable std::vector<quint16> kinds_;   // each page's kind plus one, 0 until read
    std::unordered_map<quint32, InteriorKeys> interiors_;
    // By page, the last walk that judged it (0 for none), and how many walks there were.
    std::vector<quint32> judgedBy_;
    quint32 walks_ = 0;
    // Pages a tree pointed to that are no page of a tree, among its inner pages or the list of
    // tables' own: they held no row of the program's.
    std::vector<bool> heldNoRows_;
    // Pages a tree pointed to and did not take.
    std::vector<bool> refusedPages_;
    bool readingList_ = false;
    QList<SalvagedTable> tables_;
    std::vector<quint32> engineRoots_;
    std::vector<TableSalvage> read_;
    std::vector<std::vector<Range>> vouched_;
    qint64 unplaced_ = 0;
    bool listDamaged_ = false;
    bool strangers_ = false;
};

// Whether a record's values read as a row of `table` at all: no more values than its columns,
// and a date that reads as one in each date field.
bool RowReadsWhole(const SalvagedTable &table, const pages::Row &row);

// Whether a row can be a row of `table`: it reads whole, holds Null for the row id, and each
// value is of the kind its field stores (a text no longer than the field). Every row taken from
// a page no tree vouches for is held to it.
bool RowFits(const SalvagedTable &table, const pages::Row &row);

// RowFits but for the texts' lengths: what a tree's page is held to. A text longer than its
// field, written past the program's rules, is the file's as it stands, not a sign of another
// table's page.
bool RowKindsFit(const SalvagedTable &table, const pages::Row &row);

}   // namespace platform::db
