// What the repair reads of a damaged file, page by page: its list of tables (or, where the list
// lost a table of the program's, the program's own declaration of it), then the rows of each
// table, first those its tree still reaches, then those of the table leaves that no tree reaches
// any more, each given to the one table whose fields its record fits.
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
    std::optional<FieldDef> field;   // none for a kind the program cannot read
    bool rowid = false;              // the row id itself: the record holds Null there
};

struct SalvagedTable {
    QString name;
    QList<SalvagedColumn> columns;
    quint32 root = 0;     // its tree's first page; 0 when the list of tables lost it
    bool copied = true;   // false for the engine's own tables (sqlite_...), read but not kept
};

// What was read of one table.
struct TableSalvage {
    qint64 cellsUnreadable = 0;   // cells of its pages that gave no row
    bool treeWhole = true;        // its tree reached every page it points to
    // A page that held rows of the table, or may have, could not be read at all: rows may have
    // been lost there that were never seen. False when every page its tree lost was one of the
    // tree's inner pages and every leaf under them was found.
    bool pagesLost = false;
    qint64 rowsElsewhere = 0;   // rows given from leaves its tree no longer reaches
};

class Salvage {
public:
    // Reads the file's list of tables. `own` is the program's structure for the file. Throws
    // DbError when the file cannot be read at all.
    Salvage(const QString &nativePath, const QList<TableDef> &own);

    const QList<SalvagedTable> &Tables() const { return tables_; }

    // Gives every row read to `sink`, with the position of its table in Tables(): each table's
    // tree first, then the leaves no tree reaches. A row of such a leaf goes to the table whose
    // tree did not reach all its pages and whose fields it fits (`fromTree` false); one that
    // fits none, or more than one, is counted in Unplaced().
    using Sink = std::function<void(int table, const pages::Row &row, bool fromTree)>;
    void ReadRows(const Sink &sink);

    const std::vector<TableSalvage> &Read() const { return read_; }
    qint64 Unplaced() const { return unplaced_; }
    // The list of tables itself was damaged: a table of the program's may have lost its entry.
    bool ListDamaged() const { return listDamaged_; }
    bool HeaderSound() const { return image_.HeaderSound(); }

private:
    // Walks the tree at `root`; rows go to `sink` (or are counted unreadable when they do not fit
    // `table`). False when a page it points to could not be read as a page of a table's tree.
    // `rootLost` turns true when the root page itself could not be read.
    bool walkTree(quint32 root, int table, TableSalvage &read, const Sink &sink,
                  bool *rootLost = nullptr);

    pages::Image image_;
    pages::PagesSeen seen_;
    QList<SalvagedTable> tables_;
    std::vector<TableSalvage> read_;
    qint64 unplaced_ = 0;
    bool listDamaged_ = false;
};

// Whether a record's values read as a row of `table` at all: no more values than its columns,
// and a date that reads as one in each date field. Every row read is held to it.
bool RowReadsWhole(const SalvagedTable &table, const pages::Row &row);

// Whether a row found where no tree points can be a row of `table`: it reads whole, holds Null
// for the row id, and each value is of the kind its field stores (a text no longer than the
// field).
bool RowFits(const SalvagedTable &table, const pages::Row &row);

}   // namespace platform::db
