// The damaged file's own indexes as witnesses of its rows. An index entry holds the key fields
// of the row it indexes and its row id, on pages apart from the row's own: where a row was lost,
// or its record changed by a damage, its entries still tell what it held. They are read page by
// page as the rows are, each index's tree followed only where its pages read as that index's,
// and what is kept is then compared with them.
#pragma once

#include "platform/db/definitions.h"
#include "platform/repair/file_pages.h"
#include "platform/repair/salvage.h"
#include "platform/repair/witnessed_rows.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::db {

class IndexWitnesses {
public:
    // Reads the entries of the indexes of `own`, the program's tables, from the file's pages
    // (through a reading of its own of that file).
    IndexWitnesses(const pages::Image &image, const QList<TableDef> &own);

    // The fields of the program's table `table` (its position in `own`) that its indexes give,
    // in the order Compare expects their values; empty when no entry of its indexes was read,
    // unless they were read whole (ReadWhole).
    const QStringList &Fields(int table) const { return fields_[size_t(table)]; }

    // The next row kept of the table, in row id order, with the values of Fields() as stored;
    // false after the last. Its texts need only last until the next call.
    using NextKept = std::function<bool(pages::Row &row)>;
    // The rows some entry witnesses that were not kept, or that were and disagree with one of
    // their entries (with, for those kept, the values their entries agree on). `unnamed`, when
    // given, is called with each row kept that no entry names, before the next is asked for.
    // With `treeWhole` (the table's own tree vouched for every page it points to), a row not
    // kept that some index names while another, read whole as they all are, does not, is no
    // row of the file: the table and that index agree it was deleted, and the entries naming
    // it lie on an older copy of their page. It is not told.
    using Unnamed = std::function<void(const pages::Row &row)>;
    // `beyond`, when given, is called with each row told past the first WitnessedKept, judged
    // as they are (every row told is then judged, however many).
    using Beyond = std::function<void(const WitnessedRow &row)>;
    WitnessedRows Compare(int table, const NextKept &next, const Unnamed &unnamed = {},
                          const Beyond &beyond = {}, bool treeWhole = false) const;
    // True when some entry witnesses the row (its values those of Fields()) and every entry of
    // its row id agrees with it.
    bool Agrees(int table, const pages::Row &row) const;
    // True when some entry of the row's id holds other values than it.
    bool Denies(int table, const pages::Row &row) const;

    // True when the table has two indexes or more and each was read whole, every entry of its
    // pages taken: a row id that none of their entries names is then no row of the file as it
    // was last written. (One index alone may have lost that one entry.)
    bool ReadWhole(int table) const;

    // The highest row id an entry of the table's indexes names; 0 when none does.
    qint64 HighestRowId(int table) const;

    // Index pages that no index's tree reaches whose entries were not taken: they fit no index
    // whose tree lost pages, or more than one.
    int PagesUnplaced() const { return pagesUnplaced_; }

private:
    // One index of the program's, as the file holds it.
    struct Tree {
        int table = 0;
        QString name;
        quint32 root = 0;             // 0 when the list of tables lost it
        std::vector<int> fieldAt;     // each key field's position in Fields(table)
        std::vector<bool> collated;   // each key field's text is in the program's key order
        SalvagedTable shape;          // its entries as rows: the key fields, then the row id
        bool whole = true;            // every page its tree points to vouched for itself
        bool skipped = false;         // an entry of its pages spilled and was not taken
    };
    // An entry, by where it lies, and a digest of its key values as stored: a kept row is
    // compared with the digest, and the entry read again from its place only for a row told.
    struct Entry {
        qint64 rowid;
        quint64 digest;
        quint32 page;
        quint16 offset;
        quint16 tree;
    };
    // The entries of one table, grown in place: a large array is moved by the system's page
    // tables rather than copied, so that reading millions of entries copies none of them twice.
    class Entries {
    public:
        Entries() = default;
        Entries(Entries &&other) noexcept;
        Entries(const Entries &) = delete;
        Entries &operator=(const Entries &) = delete;
        ~Entries();
        void append(const std::vector<Entry> &more);
        bool empty() const { return size_ == 0; }
        size_t size() const { return size_; }
        const Entry &operator[](size_t i) const { return data_[i]; }
        Entry *begin() { return data_; }
        Entry *end() { return data_ + size_; }
        const Entry *begin() const { return data_; }
        const Entry *end() const { return data_ + size_; }

    private:
        Entry *data_ = nullptr;
        size_t size_ = 0;
        size_t capacity_ = 0;
    };

    QList<QPair<QString, quint32>> listedIndexes();
    // A page of an index's tree to read, with the entries of its parent that bound its own (by
    // their place among the bounds kept; -1 for none), and its level below the root.
    struct Reached {
        quint32 number;
        int low, high;
        quint16 tree;
        int level;
    };
    // An entry of an interior page, copied out of its page: the leaves are read long after
    // their parents, and their bounds are then at hand without reading the parents again.
    struct Bound {
        std::unique_ptr<char[]> bytes;
        pages::Row entry;
    };
    static Bound Keep(const pages::Row &entry);
    void walkTrees();
    // Reads the pages pending and those they point to, each for its tree; the pages of level
    // `leafLevel` are put in `leaves` instead. The entries that bound the pages put off are
    // kept in `bounds`.
    void walk(std::vector<Reached> &pending, std::vector<bool> &tried, int leafLevel,
              std::vector<Reached> &leaves, std::vector<Bound> &bounds);
    void takeOrphans();
    // The entries of page `number` when they all read as entries of `tree` in key order (and
    // between `low` and `high`, entries of other pages, when given); false otherwise.
    bool readsAs(const Tree &tree, quint32 number, const pages::IndexPage &page,
                 const pages::Row *low, const pages::Row *high, std::vector<Entry> &out);
    bool fits(const Tree &tree, const pages::Row &entry) const;
    int compareKeys(const Tree &tree, const pages::Row &a, const pages::Row &b) const;
    bool entryAt(quint32 page, int offset, pages::Row &entry) const;
    bool agreesWith(const Entry &entry, const pages::Row &row) const;
    // A row told: the range of the table's entries of its row id, and for a row kept, where
    // its record's digests (one per field of Fields()) begin in a list of them.
    struct Told {
        size_t from, to;
        qint64 record = -1;
    };
    // Judges the fields of each row `told` gives (Judge), its record a witness beside its
    // entries; a row kept that they judge as its record holds it is no row to tell, and left out.
    void readTold(int table, const Told *told, size_t count, const std::vector<quint64> &records,
                  QList<WitnessedRow> &rows) const;

    // What the many entries of one row id give, gathered once for all the copies of that row:
    // for each index, the digest its entries give alike; `alike` false when they differ.
    struct RunDigests {
        bool alike = true;
        std::vector<std::pair<quint16, quint64>> byTree;
    };
    const RunDigests &runDigests(int table, const Entry *first, const Entry *last) const;

    pages::Image image_;
    QList<TableDef> own_;
    std::vector<Tree> trees_;
    std::vector<QStringList> fields_;
    std::vector<Entries> entries_;   // by table
    pages::PagesSeen seen_;
    int pagesUnplaced_ = 0;
    mutable std::vector<std::unordered_map<qint64, RunDigests>> runs_;   // by table
};

}   // namespace platform::db
