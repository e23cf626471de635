// Reading the rows of a damaged file page by page.
#include "platform/repair/salvage.h"

#include "platform/db/values.h"

#include <QDate>
#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace platform::db {
namespace {

using pages::Row;
using pages::Value;

// The length of a stored text as a QString holds it: one unit per character, two for one beyond
// the first 65,536 (a four-byte sequence of UTF-8).
int Utf16Length(const Value &v)
{
    int count = 0;
    for (int i = 0; i < v.size; ++i) {
        const uchar c = uchar(v.bytes[i]);
        count += ((c & 0xc0) != 0x80) + (c >= 0xf0);
    }
    return count;
}

// The columns of a table of the program's as its files store it: the row id, then its fields.
QList<SalvagedColumn> OwnColumns(const TableDef &table)
{
    QList<SalvagedColumn> columns{{QLatin1String(RowIdColumn), std::nullopt, true}};
    for (const FieldDef &f : table.fields)
        columns << SalvagedColumn{f.name, f, false};
    return columns;
}

}   // namespace

bool RowReadsWhole(const SalvagedTable &table, const Row &row)
{
    const size_t count = row.values.size();
    if (count == 0 || count > size_t(table.columns.size()))
        return false;
    // A cell whose body was overwritten while its header still reads gives dates that are none.
    for (size_t i = 0; i < count; ++i) {
        const SalvagedColumn &c = table.columns[qsizetype(i)];
        const Value &v = row.values[i];
        if (c.field && c.field->kind == FieldKind::Date && v.type == Value::Text && v.size > 0
            && !IsDateText(QByteArrayView(v.bytes, v.size)))
            return false;
    }
    return true;
}

namespace {

bool FitsFields(const SalvagedTable &table, const Row &row, bool sizes)
{
    if (!RowReadsWhole(table, row))
        return false;
    const size_t count = row.values.size();
    for (size_t i = 0; i < count; ++i) {
        const SalvagedColumn &c = table.columns[qsizetype(i)];
        const Value &v = row.values[i];
        if (c.rowid) {
            if (v.type != Value::Null)
                return false;
            continue;
        }
        if (!c.field || v.type == Value::Null)
            continue;
        switch (c.field->kind) {
        case FieldKind::Text:
            // A text holds no more characters than bytes: only a longer one is counted.
            if (v.type != Value::Text
                || (sizes && v.size > TextCapacity(*c.field)
                    && Utf16Length(v) > TextCapacity(*c.field)))
                return false;
            break;
        case FieldKind::Memo:
            if (v.type != Value::Text)
                return false;
            break;
        case FieldKind::Date:
            if (v.type != Value::Text)
                return false;
            break;
        case FieldKind::Num2:
            // Other programs write amounts as reals.
            if (v.type != Value::Integer && v.type != Value::Real)
                return false;
            break;
        case FieldKind::Integer:
        case FieldKind::Whole:
        case FieldKind::Bool:
            if (v.type != Value::Integer)
                return false;
            break;
        case FieldKind::Double:
            if (v.type != Value::Integer && v.type != Value::Real)
                return false;
            break;
        }
    }
    return true;
}

}   // namespace

bool RowFits(const SalvagedTable &table, const Row &row)
{
    return FitsFields(table, row, true);
}

bool RowKindsFit(const SalvagedTable &table, const Row &row)
{
    return FitsFields(table, row, false);
}

Salvage::Salvage(const QString &nativePath, const QList<TableDef> &own)
    : own_(own), image_(nativePath)
{
    // The engine's own tables have up to six columns.
    int widest = 6;
    for (const TableDef &t : own) {
        tables_ << SalvagedTable{t.name, OwnColumns(t), 0};
        widest = std::max(widest, int(t.fields.size()) + 1);
    }
    image_.LimitValues(widest);
    // Every file the program makes has its pages: another size the header gives is taken only
    // when the file reads better at it.
    const int declared = image_.DeclaredPageSize();
    if (declared != 0 && declared != pages::ProgramPageSize) {
        const int atDeclared = rootsThatRead();
        image_.ReadAs(pages::ProgramPageSize);
        if (atDeclared > rootsThatRead())
            image_.ReadAs(declared);
    }
    readList();
}

uchar Salvage::kindOf(quint32 number) const
{
    if (number >= kinds_.size())
        return pages::PageKind(image_, number);
    quint16 &kind = kinds_[number];
    if (kind == 0)
        kind = quint16(pages::PageKind(image_, number) + 1);
    return uchar(kind - 1);
}

void Salvage::readList()
{
    seen_.assign(size_t(image_.PageCount()) + 1, false);
    down_.assign(seen_.size(), Unknown);
    judgedBy_.assign(seen_.size(), 0);
    walks_ = 0;
    kinds_.assign(seen_.size(), 0);
    interiors_.clear();
    heldNoRows_.assign(seen_.size(), false);
    refusedPages_.assign(seen_.size(), false);
    engineRoots_.clear();
    strangers_ = false;
    for (SalvagedTable &t : tables_)
        t.root = 0;
    // The list of tables is the tree of page 1: type, name, table, first page, statement.
    const auto isEntry = [](const Row &row) {
        const std::vector<Value> &v = row.values;
        return v.size() == 5 && v[0].type == Value::Text && v[1].type == Value::Text
               && v[2].type == Value::Text && v[3].type == Value::Integer
               && (v[4].type == Value::Text || v[4].type == Value::Null);
    };
    TableSalvage list;
    readingList_ = true;
    const bool whole = walkTree(
        1, isEntry, list,
        [this](const Row &row) {
            const std::vector<Value> &v = row.values;
            if (TextOf(v[0]) != QLatin1String("table"))
                return;
            const QString name = TextOf(v[1]);
            // A first page beyond the file is the tree's loss, not the list's.
            const quint32 root = v[3].integer > 0 && v[3].integer <= 0xffffffffLL
                                     ? quint32(v[3].integer)
                                     : 0;
            for (SalvagedTable &t : tables_) {
                if (t.name.compare(name, Qt::CaseInsensitive) == 0 && t.root == 0) {
                    t.root = root;
                    return;
                }
            }
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                engineRoots_.push_back(root);
            else
                strangers_ = true;   // not trusted: its root is placed as any page
        },
        nullptr, nullptr);
    readingList_ = false;
    listDamaged_ = !whole || list.cellsUnreadable > 0;
}

int Salvage::rootsThatRead()
{
    readList();
    int count = 0;
    for (const SalvagedTable &t : tables_) {
        const uchar kind = t.root >= 2 ? kindOf(t.root) : 0;
        if (kind == pages::InteriorTable) {
            const pages::Interior interior = pages::ReadInterior(image_, t.root);
            count += interior.sound && interior.children.size() > 1;
        } else if (kind == pages::LeafTable) {
            const pages::LeafRows leaf = pages::ReadLeafRows(
                image_, t.root, [](const Row &) { return false; }, seen_);
            count += leaf.unreadable == 0
                     && std::all_of(leaf.rows.begin(), leaf.rows.end(),
                                    [&t](const Row &row) { return RowFits(t, row); });
        }
    }
    return count;
}

int Salvage::downToLeaf(quint32 number) const
{
    // The pages on the way down from `number`, each waiting for the depth of the one below it.
    std::vector<quint32> path;
    int below = -1;
    for (quint32 page = number;;) {
        int &known = down_[page];
        if (known != Unknown) {
            below = known == OnThePath ? -1 : known;
            break;
        }
        const uchar kind = kindOf(page);
        if (kind == pages::LeafTable) {
            known = 1;
            below = 1;
            break;
        }
        const pages::Interior inner = kind == pages::InteriorTable
                                          ? pages::ReadInterior(image_, page)
                                          : pages::Interior{};
        const quint32 first = inner.children.empty() ? 0 : inner.children.front();
        if (first == 0 || first > image_.PageCount() || path.size() >= MostLevels) {
            known = -1;
            below = -1;
            break;
        }
        known = OnThePath;
        path.push_back(page);
        page = first;
    }
    // A page whose way down loops back to itself, or runs deeper than any tree, leads to none.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        below = below < 0 || below >= MostLevels ? -1 : below + 1;
        down_[*it] = below;
    }
    return down_[number];
}

int Salvage::leafDepth(quint32 root) const
{
    // The depth of the leaf each child of the root leads down to by its left-most pointers: the
    // one most of them give, so that one child sent astray does not settle it for the others.
    if (root == 0 || root > image_.PageCount() || kindOf(root) != pages::InteriorTable)
        return -1;
    const pages::Interior top = pages::ReadInterior(image_, root);
    std::vector<int> depths;
    // A child that leads back up to the root leads to no leaf.
    const int rootDown = std::exchange(down_[root], OnThePath);
    for (quint32 child : top.children) {
        if (child == 0 || child > image_.PageCount())
            continue;
        if (const int depth = downToLeaf(child); depth > 0)
            depths.push_back(depth);
    }
    down_[root] = rootDown;
    std::sort(depths.begin(), depths.end());
    int best = -1, bestCount = 0;
    for (size_t from = 0; from < depths.size();) {
        size_t to = from;
        while (to < depths.size() && depths[to] == depths[from])
            ++to;
        if (int(to - from) >= bestCount) {
            best = depths[from];
            bestCount = int(to - from);
        }
        from = to;
    }
    return best;
}

const Salvage::InteriorKeys &Salvage::interiorKeys(quint32 number)
{
    const auto [at, added] = interiors_.try_emplace(number);
    if (!added)
        return at->second;
    const pages::Interior interior = pages::ReadInterior(image_, number);
    InteriorKeys &keys = at->second;
    keys.sound = interior.sound;
    for (size_t i = 1; i < interior.keys.size() && keys.sound; ++i)
        keys.sound = interior.keys[i - 1] < interior.keys[i];
    keys.any = !interior.keys.empty();
    if (keys.any) {
        keys.first = interior.keys.front();
        keys.last = interior.keys.back();
    }
    return keys;
}

struct Salvage::TreeWalk {
    quint32 root;
    const Fits &fits;
    TableSalvage &read;
    const Give &give;
    std::vector<Range> *vouched;
    quint32 *rootLost;
    std::vector<Range> *refused;
    // Every leaf of a tree lies at the same depth: the one most of the root's children agree on,
    // or else the first leaf taken.
    int leafDepth;
    quint32 number;   // which walk it is, for the pages it judged
    bool whole = true;
    std::vector<Slot> pending;
};

bool Salvage::walkTree(quint32 root, const Fits &fits, TableSalvage &read, const Give &give,
                       std::vector<Range> *vouched, quint32 *rootLost, std::vector<Range> *refused)
{
    TreeWalk walk{root,     fits, read, give, vouched, rootLost, refused, leafDepth(root),
                  ++walks_, true, {}};
    walk.pending.push_back(
        {root, {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}, false, 0});
    while (!walk.pending.empty()) {
        const Slot slot = walk.pending.back();
        walk.pending.pop_back();
        // A page is judged once for the tree, however many pointers lead to it: one it refused
        // where the first led is placed among the pages no tree vouches for.
        const bool unread = slot.number == 0 || slot.number > image_.PageCount()
                            || seen_[slot.number] || judgedBy_[slot.number] == walk.number;
        if (!unread)
            judgedBy_[slot.number] = walk.number;
        const uchar type = unread ? 0 : kindOf(slot.number);
        const bool taken = type == pages::InteriorTable ? takeInterior(walk, slot)
                           : type == pages::LeafTable   ? takeLeaf(walk, slot)
                                                        : false;
        if (!taken)
            refuse(walk, slot);
    }
    return walk.whole;
}

bool Salvage::takeInterior(TreeWalk &walk, const Slot &slot)
{
    const InteriorKeys &keys = interiorKeys(slot.number);
    if (!keys.sound || (walk.leafDepth >= 0 && slot.depth >= walk.leafDepth)
        || (keys.any && (keys.first <= slot.range.above || keys.last > slot.range.upTo)))
        return false;
    const pages::Interior interior = pages::ReadInterior(image_, slot.number);
    seen_[slot.number] = true;
    bool inner = false;
    for (const quint32 child : interior.children)
        inner = inner || kindOf(child) == pages::InteriorTable;
    for (size_t i = interior.children.size(); i-- > 0;) {
        const Range under{i == 0 ? slot.range.above : interior.keys[i - 1],
                          i < interior.keys.size() ? interior.keys[i] : slot.range.upTo};
        walk.pending.push_back({interior.children[i], under, inner, slot.depth + 1});
    }
    return true;
}

bool Salvage::takeLeaf(TreeWalk &walk, const Slot &slot)
{
    // A leaf off the leaves' depth is refused before it is read.
    if (walk.leafDepth >= 0 && slot.depth != walk.leafDepth)
        return false;
    const Range range = slot.range;
    const auto belongs = [&](const Row &row) {
        return row.rowid > range.above && row.rowid <= range.upTo && walk.fits(row);
    };
    const pages::LeafRows leaf = pages::ReadLeafRows(image_, slot.number, belongs, seen_);
    // The engine leaves no leaf empty but a root: an empty one under an inner page is a copy of
    // another table's empty root, or a page wiped.
    const bool empty = leaf.rows.empty() && leaf.unreadable == 0 && slot.number != walk.root;
    if ((walk.leafDepth >= 0 && slot.depth != walk.leafDepth) || empty
        || !std::all_of(leaf.rows.begin(), leaf.rows.end(), belongs))
        return false;
    walk.leafDepth = slot.depth;
    seen_[slot.number] = true;
    for (size_t i = 0; i < leaf.rows.size(); ++i) {
        for (const quint32 overflow : leaf.overflow[i])
            seen_[overflow] = true;
        walk.give(leaf.rows[i]);
    }
    walk.read.cellsUnreadable += leaf.unreadable;
    // The row ids the leaf spans, not all its slot allows: a leaf reached through a pointer sent
    // astray may be allowed far more than it holds.
    if (walk.vouched && !leaf.rows.empty()) {
        const qint64 first = leaf.rows.front().rowid;
        walk.vouched->push_back({first == std::numeric_limits<qint64>::min() ? first : first - 1,
                                 leaf.rows.back().rowid});
    }
    return true;
}

void Salvage::refuse(TreeWalk &walk, const Slot &slot)
{
    const quint32 number = slot.number;
    walk.whole = false;
    if (walk.refused)
        walk.refused->push_back(slot.range);
    if (number == 0 || number > image_.PageCount())
        return;
    refusedPages_[number] = true;
    if (seen_[number] || pages::IsTreePage(kindOf(number)))
        return;
    if (number == walk.root && walk.rootLost)
        *walk.rootLost = walk.root;
    else if (slot.inner || readingList_)
        heldNoRows_[number] = true;
}

bool Salvage::vouchedFor(int t, qint64 rowid) const
{
    const std::vector<Range> &ranges = vouched_[size_t(t)];
    auto after = std::lower_bound(ranges.begin(), ranges.end(), rowid,
                                  [](const Range &r, qint64 id) { return r.above < id; });
    return after != ranges.begin() && rowid <= (after - 1)->upTo;
}

void Salvage::ReadRows(const Sink &sink, const Sink &copiesSink)
{
    Placement at;
    readTrees(sink, at);
    // With the list of free pages whole, every page is a tree's, an overflow page, a free page
    // or the lock bytes': a table leaf no tree reached is a lost leaf of a table, whole trees
    // included (a pointer sent to another page of its own subtree leaves the tree vouching for
    // itself). Otherwise such a leaf may be a deleted one, and only the tables whose tree is
    // not whole take rows from it.
    const pages::PagesSeen ofTrees = seen_;
    at.freeKnown = pages::MarkFreePages(image_, seen_);
    if (!at.freeKnown)
        pages::MarkFreeLooking(image_, seen_);
    // A leaf whose every row a tree already vouched for is a copy: what its page held is lost.
    bool copies = false;
    const quint32 count = image_.PageCount();
    for (quint32 number = 2; number <= count; ++number) {
        if (seen_[number] || number == lockPage() || kindOf(number) != pages::LeafTable)
            continue;
        seen_[number] = true;
        copies = placeLeaf(number, sink, copiesSink, at) || copies;
    }
    // A root that is no page of a tree was an inner page when leaves under it were found.
    for (size_t i = 0; i < read_.size(); ++i) {
        if (at.rootLost[i] != 0 && read_[i].rowsElsewhere > 0)
            heldNoRows_[at.rootLost[i]] = true;
    }
    settleLosses(at, unaccounted(ofTrees) || copies);
}

void Salvage::readTrees(const Sink &sink, Placement &at)
{
    const size_t tables = size_t(tables_.size());
    read_.assign(tables, {});
    vouched_.assign(tables, {});
    refusedPages_.assign(seen_.size(), false);
    at.rootLost.assign(tables, 0);
    at.refused.assign(tables, {});
    at.elsewhere.assign(tables, {});
    at.spans.assign(tables, {});
    at.unspanned.assign(tables, std::nullopt);
    for (int i = 0; i < tables_.size(); ++i) {
        const SalvagedTable &t = tables_[i];
        TableSalvage &read = read_[size_t(i)];
        if (t.root == 0) {
            read.treeWhole = false;
            read.treeLost = true;
        } else {
            read.treeWhole = walkTree(
                t.root, [&t](const Row &row) { return RowKindsFit(t, row); }, read,
                [&sink, i](const Row &row) { sink(i, row, true); }, &vouched_[size_t(i)],
                &at.rootLost[size_t(i)], &at.refused[size_t(i)]);
        }
        at.all.push_back(i);
        std::sort(vouched_[size_t(i)].begin(), vouched_[size_t(i)].end(),
                  [](const Range &x, const Range &y) { return x.above < y.above; });
        if (!read.treeWhole)
            at.candidates.push_back(i);
    }
    // The engine's own tables are read for their pages to be known, never kept.
    for (const quint32 root : engineRoots_) {
        TableSalvage ignored;
        walkTree(
            root, [](const Row &) { return true; }, ignored, [](const Row &) {}, nullptr, nullptr);
    }
}

quint32 Salvage::lockPage() const
{
    return quint32(0x40000000ULL / quint64(image_.PageSize()) + 1);
}

int Salvage::ownerAmong(const Row &row, const std::vector<int> &among) const
{
    int fit = -1, exact = -1, fits = 0, exacts = 0;
    for (int i : among) {
        if (!RowFits(tables_[i], row) || vouchedFor(i, row.rowid))
            continue;
        fit = i;
        ++fits;
        if (row.values.size() == size_t(tables_[i].columns.size())) {
            exact = i;
            ++exacts;
        }
    }
    return fits == 1 ? fit : exacts == 1 ? exact : -1;
}

int Salvage::ownerOf(const Row &row, const std::vector<int> &takers, const Placement &at) const
{
    const int found = ownerAmong(row, takers);
    return found >= 0 || &takers == &at.candidates ? found : ownerAmong(row, at.candidates);
}

int Salvage::pageOwnerAmong(const pages::LeafRows &leaf, const std::vector<int> &among) const
{
    std::vector<int> common = among, filled = among;
    bool said = false;
    for (const Row &row : leaf.rows) {
        const bool fitsOne = std::any_of(among.begin(), among.end(),
                                         [&](int i) { return RowFits(tables_[i], row); });
        if (!fitsOne)
            continue;
        said = true;
        std::erase_if(common, [&](int i) { return !RowFits(tables_[i], row); });
        std::erase_if(filled, [&](int i) {
            return !RowFits(tables_[i], row)
                   || row.values.size() != size_t(tables_[i].columns.size());
        });
    }
    return !said                ? -1
           : common.size() == 1 ? common.front()
           : filled.size() == 1 ? filled.front()
                                : -1;
}

bool Salvage::copyOfVouched(const Row &row) const
{
    for (int i = 0; i < tables_.size(); ++i) {
        if (vouchedFor(i, row.rowid) && RowFits(tables_[i], row))
            return true;
    }
    return false;
}

namespace {

// The rows of the list of tables are its own, never set aside.
bool ListEntry(const Row &row)
{
    return row.values.size() == 5 && row.values[0].type == Value::Text
           && row.values[1].type == Value::Text && row.values[3].type == Value::Integer;
}

}   // namespace

bool Salvage::placeLeaf(quint32 number, const Sink &sink, const Sink &copiesSink, Placement &at)
{
    // A page a tree pointed to but refused holds another page's bytes, perhaps an older copy
    // of rows deleted since: only a table whose tree is not whole takes its rows.
    const std::vector<int> &takers = at.freeKnown && !refusedPages_[number] ? at.all
                                                                            : at.candidates;
    const pages::LeafRows leaf = pages::ReadLeafRows(
        image_, number, [&](const Row &row) { return ownerOf(row, takers, at) >= 0; }, seen_);
    // A leaf holds the rows of one table: the tables every row of the page fits tell it, where
    // one row alone may fit several. A row that fits none has no say.
    int pageOwner = pageOwnerAmong(leaf, takers);
    if (pageOwner < 0 && &takers != &at.candidates)
        pageOwner = pageOwnerAmong(leaf, at.candidates);
    int given = 0, held = 0;
    for (size_t k = 0; k < leaf.rows.size(); ++k) {
        const Row &row = leaf.rows[k];
        for (const quint32 overflow : leaf.overflow[k])
            seen_[overflow] = true;
        const int table = pageOwner < 0                      ? ownerOf(row, takers, at)
                          : RowFits(tables_[pageOwner], row) ? pageOwner
                                                             : -1;
        // A row a tree already vouched for, or another leaf off the trees gave: a copy of a row
        // kept, or of one deleted since.
        if ((table >= 0 && (vouchedFor(table, row.rowid) || at.foundElsewhere(table, row.rowid)))
            || (table < 0 && copyOfVouched(row))) {
            ++held;
            if (table >= 0 && copiesSink)
                copiesSink(table, row, false);
        } else if (table >= 0) {
            ++given;
            ++read_[size_t(table)].rowsElsewhere;
            at.elsewhere[size_t(table)].Add(row.rowid);
            auto &unspanned = at.unspanned[size_t(table)];
            unspanned = {unspanned ? unspanned->first : row.rowid, row.rowid};
            sink(table, row, false);
        } else if (pageOwner >= 0) {
            ++read_[size_t(pageOwner)].cellsUnreadable;
        } else if (!ListEntry(row)) {
            ++unplaced_;
        }
    }
    if (pageOwner >= 0)
        read_[size_t(pageOwner)].cellsUnreadable += leaf.unreadable;
    else
        unplaced_ += leaf.unreadable;
    at.spanNewRows();
    return given == 0 && held > 0;
}

bool Salvage::Placement::foundElsewhere(int t, qint64 rowid) const
{
    const std::multimap<qint64, qint64> &m = spans[size_t(t)];
    auto after = m.lower_bound(rowid);
    return after != m.begin() && rowid <= std::prev(after)->second;
}

void Salvage::Placement::spanNewRows()
{
    for (size_t t = 0; t < unspanned.size(); ++t) {
        if (const auto given = std::exchange(unspanned[t], std::nullopt)) {
            const qint64 first = given->first;
            spans[t].emplace(first == std::numeric_limits<qint64>::min() ? first : first - 1,
                             given->second);
        }
    }
}

bool Salvage::unaccounted(const pages::PagesSeen &ofTrees) const
{
    // Pages that are nothing the file's structure accounts for: neither a page of a tree, an
    // overflow page of a row read, a free page, an index page, an inner page of a tree nor a
    // leaf placed. An inner page whose every child a tree vouched for is a copy. A tree that
    // lost pages may have lost leaves among them.
    const quint32 count = image_.PageCount();
    for (quint32 number = 2; number <= count; ++number) {
        if (seen_[number] || heldNoRows_[number] || number == lockPage())
            continue;
        const uchar type = kindOf(number);
        if (type == pages::InteriorIndex || type == pages::LeafIndex)
            continue;
        if (type == pages::InteriorTable) {
            const pages::Interior interior = pages::ReadInterior(image_, number);
            const bool copy = std::all_of(
                interior.children.begin(), interior.children.end(),
                [&](quint32 c) { return c >= 2 && c <= count && ofTrees[c]; });
            if (!copy)
                continue;
        }
        return true;
    }
    return false;
}

void Salvage::settleLosses(Placement &at, bool pagesUnknown)
{
    // A table the list lost lost no row when every page of the file is accounted for: its
    // leaves were among those placed.
    for (size_t i = 0; i < read_.size(); ++i) {
        TableSalvage &read = read_[i];
        // A tree that left leaves of its own to be found off it did not reach all it held.
        if (read.rowsElsewhere > 0)
            read.treeWhole = false;
        if (read.treeWhole)
            continue;
        // A page the tree refused whose rows were found nowhere else: they were lost with it.
        for (const Range &r : at.refused[i]) {
            if (!at.elsewhere[i].AnyIn(r.above, r.upTo))
                read.pagesLost = true;
        }
        if (at.rootLost[i] != 0 && read.rowsElsewhere == 0)
            read.pagesLost = true;
        // Beyond the end of a cut file, or on a page nothing accounts for.
        if (pagesUnknown || image_.Cut())
            read.pagesLost = true;
    }
}

}   // namespace platform::db
