// The damaged file's index entries, read page by page, and what was kept compared with them.
#include "platform/repair/index_witnesses.h"

#include "platform/db/collation.h"
#include "platform/db/values.h"
#include "platform/repair/evidence.h"
#include "platform/repair/page_decoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::db {
namespace {

using pages::Row;
using pages::Value;

int Rank(Value::Type type)
{
    switch (type) {
    case Value::Null:
        return 0;
    case Value::Integer:
    case Value::Real:
        return 1;
    case Value::Text:
        return 2;
    case Value::Blob:
        return 3;
    }
    return 0;
}

double Number(const Value &v)
{
    return v.type == Value::Integer ? double(v.integer) : v.real;
}

int Bytes(const Value &a, const Value &b)
{
    if (const int c = std::memcmp(a.bytes, b.bytes, size_t(std::min(a.size, b.size))); c != 0)
        return c;
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

// The engine's order of two values of an index's key.
int CompareValues(const Value &a, const Value &b, bool collated)
{
    if (Rank(a.type) != Rank(b.type))
        return Rank(a.type) < Rank(b.type) ? -1 : 1;
    switch (a.type) {
    case Value::Null:
        return 0;
    case Value::Integer:
    case Value::Real:
        if (a.type == Value::Integer && b.type == Value::Integer)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        return Number(a) < Number(b) ? -1 : Number(a) > Number(b) ? 1 : 0;
    case Value::Text:
        return collated ? CompareText(a.bytes, a.size, b.bytes, b.size) : Bytes(a, b);
    case Value::Blob:
        return Bytes(a, b);
    }
    return 0;
}

// A digest of values as stored: a text is its bytes, whatever the key order makes of it, and a
// number is taken as an integer whenever it is a whole one (a field of reals stores those so).
class Digest {
public:
    void add(const Value &v)
    {
        switch (v.type) {
        case Value::Null:
            byte(0);
            break;
        case Value::Integer:
            byte(1);
            word(quint64(v.integer));
            break;
        case Value::Real:
            if (v.real == std::trunc(v.real) && std::fabs(v.real) < 9.0e18) {
                byte(1);
                word(quint64(qint64(v.real)));
            } else {
                quint64 bits = 0;
                std::memcpy(&bits, &v.real, sizeof bits);
                byte(2);
                word(bits);
            }
            break;
        case Value::Text:
        case Value::Blob:
            byte(v.type == Value::Text ? 3 : 4);
            word(quint64(v.size));
            bytes(v.bytes, v.size);
            break;
        }
    }
    quint64 value() const { return h_; }

private:
    void byte(uchar b) { word(b); }
    void word(quint64 w)
    {
        h_ ^= w;
        h_ *= 0x9e3779b97f4a7c15ULL;
        h_ ^= h_ >> 32;
    }
    // Eight bytes at a time, the last few zero-filled: the size added before tells them apart.
    void bytes(const char *data, int size)
    {
        int i = 0;
        for (; i + 8 <= size; i += 8) {
            quint64 w = 0;
            std::memcpy(&w, data + i, 8);
            word(w);
        }
        if (i < size) {
            quint64 w = 0;
            std::memcpy(&w, data + i, size_t(size - i));
            word(w);
        }
    }
    quint64 h_ = 0xcbf29ce484222325ULL;
};

}   // namespace

IndexWitnesses::Entries::Entries(Entries &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{}

IndexWitnesses::Entries::~Entries()
{
    std::free(data_);
}

void IndexWitnesses::Entries::append(const std::vector<Entry> &more)
{
    static_assert(std::is_trivially_copyable_v<Entry>);
    if (size_ + more.size() > capacity_) {
        const size_t capacity = std::max({size_ + more.size(), capacity_ * 2, size_t(1024)});
        void *grown = std::realloc(data_, capacity * sizeof(Entry));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<Entry *>(grown);
        capacity_ = capacity;
    }
    if (!more.empty())
        std::memcpy(data_ + size_, more.data(), more.size() * sizeof(Entry));
    size_ += more.size();
}

IndexWitnesses::IndexWitnesses(const pages::Image &image, const QList<TableDef> &own)
    : image_(image), own_(own), fields_(size_t(own.size())), entries_(size_t(own.size())),
      seen_(size_t(image_.PageCount()) + 1, false)
{
    const QList<QPair<QString, quint32>> listed = listedIndexes();
    for (int t = 0; t < own.size(); ++t) {
        const TableDef &table = own[t];
        for (const IndexDef &index : table.indexes) {
            Tree tree;
            tree.table = t;
            tree.name = index.name;
            for (const QString &field : index.fields) {
                const int f = table.FieldIndex(field);
                if (f < 0)
                    break;
                const FieldDef &def = table.fields[f];
                int at = int(fields_[size_t(t)].indexOf(def.name));
                if (at < 0) {
                    at = int(fields_[size_t(t)].size());
                    fields_[size_t(t)] << def.name;
                }
                tree.fieldAt.push_back(at);
                tree.collated.push_back(def.kind == FieldKind::Text || def.kind == FieldKind::Memo);
                tree.shape.columns << SalvagedColumn{def.name, def, false};
            }
            if (tree.fieldAt.size() != size_t(index.fields.size())
                || trees_.size() >= std::numeric_limits<quint16>::max())
                continue;
            tree.shape.columns << SalvagedColumn{
                QLatin1String(RowIdColumn), FieldDef(QLatin1String(RowIdColumn), FieldKind::Whole),
                false};
            for (const auto &[name, root] : listed) {
                if (name.compare(index.name, Qt::CaseInsensitive) == 0) {
                    tree.root = root;
                    break;
                }
            }
            tree.whole = tree.root != 0;
            trees_.push_back(std::move(tree));
        }
    }
    walkTrees();
    takeOrphans();
    for (size_t t = 0; t < entries_.size(); ++t) {
        Entries &entries = entries_[t];
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.rowid != b.rowid ? a.rowid < b.rowid : a.tree < b.tree;
        });
        // Indexes read whole that hold no entry still say that no row is the table's.
        if (entries.empty() && !ReadWhole(int(t)))
            fields_[t].clear();
    }
}

namespace {

// The name and first page of an index that a row of the list of tables gives; none for a row
// that gives no index.
std::optional<QPair<QString, quint32>> ListedIndex(const Row &row)
{
    const std::vector<Value> &v = row.values;
    if (v.size() < 4 || v[0].type != Value::Text || v[1].type != Value::Text
        || v[3].type != Value::Integer || TextOf(v[0]) != QLatin1String("index")
        || v[3].integer <= 1 || v[3].integer > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return QPair<QString, quint32>(TextOf(v[1]), quint32(v[3].integer));
}

}   // namespace

// The indexes of the list of tables (the tree of page 1): name and first page. A name met twice
// is taken where it was met first.
QList<QPair<QString, quint32>> IndexWitnesses::listedIndexes()
{
    QList<QPair<QString, quint32>> listed;
    pages::PagesSeen seen(seen_.size(), false);
    std::vector<quint32> pending{1};
    const pages::RowFits any = [](const Row &) { return true; };
    while (!pending.empty()) {
        const quint32 number = pending.back();
        pending.pop_back();
        if (number > image_.PageCount() || seen[number])
            continue;
        seen[number] = true;
        const uchar kind = pages::PageKind(image_, number);
        if (kind == pages::InteriorTable) {
            bool sound = true;
            const std::vector<quint32> children = pages::InteriorChildren(image_, number, sound);
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if (*it != 0 && *it <= image_.PageCount())
                    pending.push_back(*it);
            }
        } else if (kind == pages::LeafTable) {
            const pages::LeafRows leaf = pages::ReadLeafRows(image_, number, any, seen);
            for (size_t i = 0; i < leaf.rows.size(); ++i) {
                for (const quint32 overflow : leaf.overflow[i])
                    seen[overflow] = true;
                if (const std::optional<QPair<QString, quint32>> index = ListedIndex(leaf.rows[i]))
                    listed << *index;
            }
        }
    }
    return listed;
}

IndexWitnesses::Bound IndexWitnesses::Keep(const Row &entry)
{
    size_t size = 0;
    for (const Value &v : entry.values)
        size += v.type == Value::Text || v.type == Value::Blob ? size_t(v.size) : 0;
    Bound bound{std::make_unique<char[]>(std::max<size_t>(size, 1)), Row{entry.rowid, {}, {}}};
    bound.entry.values = entry.values;
    char *at = bound.bytes.get();
    for (Value &v : bound.entry.values) {
        if (v.type != Value::Text && v.type != Value::Blob)
            continue;
        if (v.size > 0)
            std::memcpy(at, v.bytes, size_t(v.size));
        v.bytes = at;
        at += v.size;
    }
    return bound;
}

bool IndexWitnesses::entryAt(quint32 page, int offset, Row &entry) const
{
    return pages::ReadIndexEntry(image_, page, offset, entry) == pages::IndexCell::Whole;
}

bool IndexWitnesses::fits(const Tree &tree, const Row &entry) const
{
    return entry.values.size() == size_t(tree.shape.columns.size()) && RowFits(tree.shape, entry);
}

int IndexWitnesses::compareKeys(const Tree &tree, const Row &a, const Row &b) const
{
    for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
        const bool collated = i < tree.collated.size() && tree.collated[i];
        if (const int c = CompareValues(a.values[i], b.values[i], collated); c != 0)
            return c;
    }
    return 0;
}

bool IndexWitnesses::readsAs(const Tree &tree, quint32 number, const pages::IndexPage &page,
                             const Row *low, const Row *high, std::vector<Entry> &out)
{
    out.clear();
    Row entry, previous;
    bool any = false;
    for (const int at : page.cells) {
        switch (pages::ReadIndexEntry(image_, number, at, entry)) {
        case pages::IndexCell::Damaged:
            return false;
        case pages::IndexCell::Spilled:
            continue;
        case pages::IndexCell::Whole:
            break;
        }
        if (!fits(tree, entry) || (any && compareKeys(tree, previous, entry) >= 0)
            || (!any && low && compareKeys(tree, *low, entry) >= 0))
            return false;
        Digest digest;
        for (size_t k = 0; k + 1 < entry.values.size(); ++k)
            digest.add(entry.values[k]);
        out.push_back(
            {entry.rowid, digest.value(), number, quint16(at), quint16(&tree - trees_.data())});
        std::swap(previous, entry);
        any = true;
    }
    return !(any && high && compareKeys(tree, previous, *high) >= 0);
}

namespace {

// The most levels of interior pages above an index's leaves that the engine writes.
constexpr int MostInteriorLevels = 20;

// How many interior pages lie above the leaves of the index tree at `root`, counted down the
// first child of each: -1 when that path meets no leaf within the engine's depth.
int LeafLevel(const pages::Image &image, quint32 root)
{
    quint32 number = root;
    for (int level = 0; level <= MostInteriorLevels; ++level) {
        if (number == 0 || number > image.PageCount())
            return -1;
        const uchar kind = pages::PageKind(image, number);
        if (kind == pages::LeafIndex)
            return level;
        const std::optional<pages::IndexPage> page = pages::ReadIndexPage(image, number);
        if (kind != pages::InteriorIndex || !page || page->children.empty())
            return -1;
        number = page->children.front();
    }
    return -1;
}

}   // namespace

void IndexWitnesses::walkTrees()
{
    // The pages above the leaves are walked tree after tree; the leaves they point to are then
    // read together in the file's order, each with the bounds its parent gave, so that the file
    // is read through once rather than leaf by leaf in each key's order. A page pointed to by two
    // trees goes to the first, as when each tree is walked whole in turn.
    std::vector<Reached> leaves;
    std::vector<Bound> bounds;
    std::vector<std::vector<bool>> tried(trees_.size());
    for (size_t i = 0; i < trees_.size(); ++i) {
        Tree &tree = trees_[i];
        if (tree.root == 0)
            continue;
        tried[i].assign(seen_.size(), false);
        std::vector<Reached> pending{{tree.root, -1, -1, quint16(i), 0}};
        walk(pending, tried[i], LeafLevel(image_, tree.root), leaves, bounds);
    }
    std::stable_sort(leaves.begin(), leaves.end(), [](const Reached &a, const Reached &b) {
        return a.number != b.number ? a.number < b.number : a.tree < b.tree;
    });
    // A page of the leaves' level that reads as an interior page is walked down there and then.
    std::vector<Reached> none;
    for (const Reached &leaf : leaves) {
        std::vector<Reached> pending{leaf};
        walk(pending, tried[leaf.tree], -1, none, bounds);
    }
}

void IndexWitnesses::walk(std::vector<Reached> &pending, std::vector<bool> &tried, int leafLevel,
                          std::vector<Reached> &leaves, std::vector<Bound> &bounds)
{
    std::vector<Entry> read;
    while (!pending.empty()) {
        const Reached next = pending.back();
        pending.pop_back();
        // No more pages are put off than the file holds: past that, pointers repeat.
        if (next.level == leafLevel && leaves.size() < size_t(image_.PageCount())) {
            leaves.push_back(next);
            continue;
        }
        Tree &tree = trees_[next.tree];
        const Row *low = next.low >= 0 ? &bounds[size_t(next.low)].entry : nullptr;
        const Row *high = next.high >= 0 ? &bounds[size_t(next.high)].entry : nullptr;
        // Each page is read once for the tree, however many pointers lead to it: one that did
        // not vouch for itself where the first led is looked at again among those no tree
        // reaches.
        std::optional<pages::IndexPage> page;
        if (next.number <= image_.PageCount() && !seen_[next.number] && !tried[next.number]) {
            tried[next.number] = true;
            page = pages::ReadIndexPage(image_, next.number);
        }
        // A page that does not vouch for itself is not read as this index's: it may be another's,
        // reached by a damaged pointer, or be found again among the pages no tree reaches.
        if (!page || !page->sound || !readsAs(tree, next.number, *page, low, high, read)) {
            tree.whole = false;
            continue;
        }
        seen_[next.number] = true;
        tree.skipped = tree.skipped || read.size() < page->cells.size();
        entries_[size_t(tree.table)].append(read);
        if (page->leaf)
            continue;
        const size_t cells = page->cells.size();
        // The page's entries, each the bound of the children either side of it (-1 for one
        // that spilled, which bounds nothing).
        std::vector<int> kept(cells, -1);
        Row entry;
        for (size_t i = 0; i < cells; ++i) {
            if (entryAt(next.number, page->cells[i], entry)) {
                kept[i] = int(bounds.size());
                bounds.push_back(Keep(entry));
            }
        }
        for (size_t i = cells + 1; i-- > 0;) {
            // Within its parent's bounds, narrowed by the entries either side of its pointer.
            Reached child = next;
            child.number = page->children[i];
            child.level = next.level + 1;
            if (i > 0)
                child.low = kept[i - 1];
            if (i < cells)
                child.high = kept[i];
            pending.push_back(child);
        }
    }
}

// The index pages no tree reached, each given to the one index whose tree lost pages and whose
// entries all of its own read as. Pages of the list of free pages are never read: where the
// header cannot give that list, nor a page that reads as one of its trunks or one they name (the
// entries of deleted rows stay on a freed page when the engine did not zero it).
void IndexWitnesses::takeOrphans()
{
    std::vector<quint16> lost;
    for (size_t i = 0; i < trees_.size(); ++i) {
        if (!trees_[i].whole)
            lost.push_back(quint16(i));
    }
    if (lost.empty())
        return;
    if (!pages::MarkFreePages(image_, seen_))
        pages::MarkFreeLooking(image_, seen_);
    std::vector<Entry> read, taken;
    for (quint32 number = 2; number <= image_.PageCount(); ++number) {
        const uchar kind = pages::PageKind(image_, number);
        if (seen_[number] || (kind != pages::LeafIndex && kind != pages::InteriorIndex))
            continue;
        std::optional<pages::IndexPage> page = pages::ReadIndexPage(image_, number);
        if (!page)
            continue;
        // Its cells that read whole: a damaged one is left out, the others still witness.
        pages::IndexPage whole = *page;
        whole.cells.clear();
        Row entry;
        for (const int at : page->cells) {
            if (pages::ReadIndexEntry(image_, number, at, entry) == pages::IndexCell::Whole)
                whole.cells.push_back(at);
        }
        int owners = 0;
        quint16 owner = 0;
        for (const quint16 i : lost) {
            if (readsAs(trees_[i], number, whole, nullptr, nullptr, read) && !read.empty()) {
                ++owners;
                owner = i;
                taken.swap(read);
            }
        }
        if (owners != 1) {
            ++pagesUnplaced_;
            continue;
        }
        seen_[number] = true;
        entries_[size_t(trees_[owner].table)].append(taken);
    }
}

bool IndexWitnesses::agreesWith(const Entry &entry, const Row &row) const
{
    Digest digest;
    for (const int at : trees_[entry.tree].fieldAt) {
        if (size_t(at) < row.values.size())
            digest.add(row.values[size_t(at)]);
    }
    return digest.value() == entry.digest;
}

bool IndexWitnesses::Agrees(int table, const Row &row) const
{
    const Entries &entries = entries_[size_t(table)];
    auto it = std::lower_bound(entries.begin(), entries.end(), row.rowid,
                               [](const Entry &e, qint64 rowid) { return e.rowid < rowid; });
    if (it == entries.end() || it->rowid != row.rowid)
        return false;
    const Entry *last = std::upper_bound(
        it, entries.end(), row.rowid, [](qint64 rowid, const Entry &e) { return rowid < e.rowid; });
    // A row id of a few entries is weighed entry by entry; one of many (a file may give a row
    // as many entries as copies) through what they give, read once for every copy weighed.
    constexpr ptrdiff_t FewEntries = 8;
    if (last - it <= FewEntries)
        return std::all_of(it, last, [&](const Entry &e) { return agreesWith(e, row); });
    const RunDigests &run = runDigests(table, it, last);
    return run.alike && std::all_of(run.byTree.begin(), run.byTree.end(), [&](const auto &t) {
               return agreesWith(Entry{row.rowid, t.second, 0, 0, t.first}, row);
           });
}

const IndexWitnesses::RunDigests &IndexWitnesses::runDigests(int table, const Entry *first,
                                                             const Entry *last) const
{
    if (runs_.size() != entries_.size())
        runs_.resize(entries_.size());
    const auto [at, added] = runs_[size_t(table)].try_emplace(first->rowid);
    RunDigests &run = at->second;
    for (const Entry *e = first; added && e != last; ++e) {
        const auto same = std::find_if(run.byTree.begin(), run.byTree.end(),
                                       [e](const auto &t) { return t.first == e->tree; });
        if (same == run.byTree.end())
            run.byTree.emplace_back(e->tree, e->digest);
        else
            run.alike = run.alike && same->second == e->digest;
    }
    return run;
}

bool IndexWitnesses::Denies(int table, const Row &row) const
{
    const Entries &entries = entries_[size_t(table)];
    auto it = std::lower_bound(entries.begin(), entries.end(), row.rowid,
                               [](const Entry &e, qint64 rowid) { return e.rowid < rowid; });
    for (; it != entries.end() && it->rowid == row.rowid; ++it) {
        if (!agreesWith(*it, row))
            return true;
    }
    return false;
}

bool IndexWitnesses::ReadWhole(int table) const
{
    qsizetype trees = 0;
    for (const Tree &tree : trees_) {
        if (tree.table != table)
            continue;
        if (!tree.whole || tree.skipped)
            return false;
        ++trees;
    }
    return trees >= 2 && trees == own_[table].indexes.size();
}

qint64 IndexWitnesses::HighestRowId(int table) const
{
    const Entries &entries = entries_[size_t(table)];
    return entries.empty() ? 0 : entries[entries.size() - 1].rowid;
}

namespace {

// A value of an entry read back: as the report gives it, and its digest to tell it from another.
struct ReadValue {
    QVariant value;
    quint64 digest = 0;
};

}   // namespace

// The entries of the rows told, read back once each in the file's order: for each row, the first
// entry of each of its indexes. Entries of an index met again for the row are not read: their
// digest says whether they agree with the one read. A sound file has one entry per index, so no
// row costs more reads than its table has indexes, however many entries a damaged file gives it,
// and the pages are each read once, not once per row.
void IndexWitnesses::readTold(int table, const Told *told, size_t count,
                              const std::vector<quint64> &records, QList<WitnessedRow> &rows) const
{
    const Entries &entries = entries_[size_t(table)];
    const QStringList &fields = fields_[size_t(table)];
    // An entry read for a row, and what its index's other entries of the row say of it.
    struct Chosen {
        size_t entry;
        int copies = 1;        // entries of its index for the row, itself included
        bool differ = false;   // one of them holds other values
        std::vector<ReadValue> values = {};
    };
    std::vector<std::vector<Chosen>> chosen(count);
    struct Read {
        quint32 page;
        quint16 offset;
        quint32 row;
        quint32 at;
    };
    std::vector<Read> reads;
    for (size_t r = 0; r < count; ++r) {
        for (size_t e = told[r].from; e < told[r].to; ++e) {
            const Entry &entry = entries[e];
            auto same = std::find_if(chosen[r].begin(), chosen[r].end(), [&](const Chosen &c) {
                return entries[c.entry].tree == entry.tree;
            });
            if (same != chosen[r].end()) {
                ++same->copies;
                same->differ = same->differ || entries[same->entry].digest != entry.digest;
                continue;
            }
            reads.push_back({entry.page, entry.offset, quint32(r), quint32(chosen[r].size())});
            chosen[r].push_back({e});
        }
    }
    std::sort(reads.begin(), reads.end(), [](const Read &a, const Read &b) {
        return a.page != b.page ? a.page < b.page : a.offset < b.offset;
    });
    Row entry;
    for (const Read &read : reads) {
        Chosen &c = chosen[read.row][read.at];
        if (!entryAt(read.page, read.offset, entry)
            || entry.values.size() != trees_[entries[c.entry].tree].fieldAt.size() + 1)
            continue;
        for (size_t k = 0; k + 1 < entry.values.size(); ++k) {
            Digest digest;
            digest.add(entry.values[k]);
            c.values.push_back({pages::VariantOf(entry.values[k]), digest.value()});
        }
    }
    std::vector<Testimony> said;
    std::vector<const ReadValue *> givenBy;   // each testimony's value; none for the record's
    QList<WitnessedRow> judged;
    for (size_t r = 0; r < count; ++r) {
        WitnessedRow row{entries[told[r].from].rowid, {}, told[r].record >= 0};
        bool confirmed = row.kept;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            said.clear();
            givenBy.clear();
            for (const Chosen &c : chosen[r]) {
                const std::vector<int> &fieldAt = trees_[entries[c.entry].tree].fieldAt;
                for (size_t k = 0; k < c.values.size(); ++k) {
                    if (fieldAt[k] != f)
                        continue;
                    // Copies that hold other values contradict, their values unread.
                    said.push_back({c.values[k].digest, c.differ ? 1 : c.copies});
                    givenBy.push_back(&c.values[k]);
                    if (c.differ) {
                        said.push_back({0, c.copies - 1, false});
                        givenBy.push_back(nullptr);
                    }
                }
            }
            // Entries that no longer read confirm nothing.
            if (said.empty()) {
                confirmed = false;
                continue;
            }
            const quint64 record = row.kept ? records[size_t(told[r].record + f)] : 0;
            if (row.kept) {
                said.push_back({record});
                givenBy.push_back(nullptr);
            }
            const Verdict verdict = Judge(said);
            const ReadValue *value = verdict.kind == Verdict::Judged ? givenBy[verdict.witness]
                                                                     : nullptr;
            if (!value) {
                row.disputed << fields[f];
                confirmed = false;
                // Every entry alike against the record, too few to overrule it.
                const size_t entriesSaid = said.size() - 1;
                bool alike = row.kept && entriesSaid > 0;
                for (size_t k = 0; alike && k < entriesSaid; ++k)
                    alike = said[k].known && said[k].digest == said[0].digest;
                if (alike && givenBy[0])
                    row.againstRecord.insert(fields[f], givenBy[0]->value);
                continue;
            }
            row.fields.insert(fields[f], value->value);
            const bool recordAgrees = row.kept && record == value->digest;
            confirmed = confirmed && recordAgrees;
            if (verdict.support - (recordAgrees ? 1 : 0) >= 2)
                row.overruling << fields[f];
        }
        if (!confirmed)
            judged << std::move(row);
    }
    rows = std::move(judged);
}

WitnessedRows IndexWitnesses::Compare(int table, const NextKept &next, const Unnamed &unnamed,
                                      const Beyond &beyond, bool treeWhole) const
{
    WitnessedRows witnessed;
    const Entries &entries = entries_[size_t(table)];
    const QStringList &fields = fields_[size_t(table)];
    // A row is gone when the table's tree and one index at least, all read whole, agree.
    const qsizetype indexes = own_[table].indexes.size();
    const bool goneWhenUnnamed = treeWhole && ReadWhole(table);
    const size_t fieldCount = size_t(fields.size());
    const auto namedByAll = [&](size_t from, size_t to) {
        std::vector<quint16> trees;
        for (size_t e = from; e < to; ++e) {
            if (std::find(trees.cbegin(), trees.cend(), entries[e].tree) == trees.cend())
                trees.push_back(entries[e].tree);
        }
        return qsizetype(trees.size()) >= indexes;
    };
    // A kept row that the entries of some indexes contradict while others, holding every field
    // those give, agree with it: the contradicting entries lie on older copies of their pages
    // (a row id given again after the rows above it were deleted), the row is the file's.
    const auto olderEntriesOnly = [&](size_t from, size_t to, const Row &row) {
        std::vector<bool> vouched(fieldCount, false);
        std::vector<quint16> against;
        for (size_t e = from; e < to; ++e) {
            if (!agreesWith(entries[e], row)) {
                against.push_back(entries[e].tree);
                continue;
            }
            for (const int at : trees_[entries[e].tree].fieldAt)
                vouched[size_t(at)] = true;
        }
        return namedByAll(from, to)
               && std::all_of(against.cbegin(), against.cend(), [&](quint16 tree) {
                      const std::vector<int> &at = trees_[tree].fieldAt;
                      return std::all_of(at.cbegin(), at.cend(),
                                         [&](int f) { return vouched[size_t(f)]; });
                  });
    };
    // The rows told, judged together once the rows kept are all compared.
    std::vector<Told> told;
    std::vector<quint64> records;
    Row kept;
    bool more = (!entries.empty() || unnamed) && next(kept);
    bool named = false;   // some entry names the row in `kept`
    const auto advance = [&] {
        if (unnamed && !named)
            unnamed(kept);
        more = next(kept);
        named = false;
    };
    for (size_t from = 0; from < entries.size();) {
        const qint64 rowid = entries[from].rowid;
        size_t to = from;
        while (to < entries.size() && entries[to].rowid == rowid)
            ++to;
        while (more && kept.rowid < rowid)
            advance();
        const bool isKept = more && kept.rowid == rowid;
        named = named || isKept;
        if (!isKept && goneWhenUnnamed && !namedByAll(from, to)) {
            from = to;
            continue;
        }
        bool disagrees = false;
        for (size_t e = from; e < to && isKept && !disagrees; ++e)
            disagrees = !agreesWith(entries[e], kept);
        if (disagrees && goneWhenUnnamed && olderEntriesOnly(from, to, kept))
            disagrees = false;
        if (!isKept || disagrees) {
            told.push_back({from, to});
            if (isKept) {
                told.back().record = qint64(records.size());
                for (qsizetype f = 0; f < fields.size(); ++f) {
                    Digest digest;
                    if (size_t(f) < kept.values.size())
                        digest.add(kept.values[size_t(f)]);
                    records.push_back(digest.value());
                }
            }
        }
        from = to;
    }
    while (more && unnamed)
        advance();
    // Judged a bound's worth at a time: what is held stays within it, however many are told.
    const size_t chunk = beyond ? 65536 : size_t(WitnessedKept);
    QList<WitnessedRow> rows;
    for (size_t at = 0; at < told.size(); at += chunk) {
        if (!beyond && witnessed.rows.size() >= WitnessedKept) {
            witnessed.count += qint64(told.size() - at);
            break;
        }
        const size_t count = std::min(chunk, told.size() - at);
        readTold(table, told.data() + at, count, records, rows);
        for (WitnessedRow &row : rows) {
            ++witnessed.count;
            if (witnessed.rows.size() < WitnessedKept)
                witnessed.rows << std::move(row);
            else if (beyond)
                beyond(row);
        }
    }
    return witnessed;
}

}   // namespace platform::db
