// What the repair reads of a damaged file, page by page: the roots its list of tables gives the
// program's tables (each read with the program's own declaration, whatever the file declares),
// then the rows of each table its tree vouches for, then those of the table leaves that no tree
// vouches for, each given to the one damaged table whose fields its rows fit.
#pragma once

#include "platform/db/definitions.h"
#include "platform/db/file_pages.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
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
    // tree at all.
    // The row ids each page refused could hold go to `refused`.
    bool walkTree(quint32 root, const Fits &fits, TableSalvage &read, const Give &give,
                  std::vector<Range> *vouched, quint32 *rootLost,
                  std::vector<Range> *refused = nullptr);
    // The depth the leaves of the tree at `root` lie at, as its root's children tell it; -1
    // when they do not.
    int leafDepth(quint32 root) const;
    // Whether the tree of table `t` took a leaf for `rowid`.
    bool vouchedFor(int t, qint64 rowid) const;

    QList<TableDef> own_;
    pages::Image image_;
    pages::PagesSeen seen_;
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
