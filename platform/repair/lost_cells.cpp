// The rows of a table leaf, those its pointers reach and those its damaged pointers lost.
#include "platform/repair/page_decoding.h"

#include <algorithm>
#include <limits>

namespace platform::db::pages {
namespace {

struct Span {
    int from, to;   // [from, to)
};

// A table leaf as its header lays it out: where its pointers start, how many it holds, and the
// bytes of the page that may be read.
struct LeafLayout {
    const uchar *base = nullptr;
    int header = 0;
    int limit = 0;      // the page's bytes that are in the file, within its usable size
    int pointers = 0;   // where its array of cell pointers starts
    // Each cell takes its pointer and at least four bytes of the cell area: a count beyond what
    // the page holds is damaged, and its pointers are read only while they stay sound.
    bool countSound = true;
    int count = 0;
};

std::optional<LeafLayout> LayoutOf(const Image &image, const PageBytes &page, quint32 number)
{
    LeafLayout leaf;
    leaf.base = page.data();
    leaf.header = Image::TreeHeader(number);
    leaf.limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    if (leaf.limit < leaf.header + 8)
        return std::nullopt;
    leaf.pointers = leaf.header + 8;
    const int declared = U16(leaf.base + leaf.header + 3);
    leaf.countSound = leaf.pointers + 6 * declared <= leaf.limit;
    leaf.count = leaf.countSound ? declared : (leaf.limit - leaf.pointers) / 2;
    return leaf;
}

// The buffers a reading of a leaf works in, kept from leaf to leaf on the thread that reads:
// a file of many leaves then reads them all without taking memory and giving it back for each.
struct Scratch {
    std::vector<int> covered, next;
    PagesClaimed claimed;   // the overflow pages of the cells taken from the leaf
};
Scratch &ScratchOfThisThread()
{
    thread_local Scratch scratch;
    return scratch;
}

// What each byte of the cell area is already known to be: the end of the cell or free block
// covering it, 0 for none, -1 where a cell found starts and its span is not marked yet.
class Coverage {
public:
    explicit Coverage(int limit) : end_(ScratchOfThisThread().covered)
    {
        end_.assign(size_t(limit) + 1, 0);
    }
    void cover(const Span &s)
    {
        for (int b = s.from; b < s.to; ++b)
            end_[size_t(b)] = s.to;
    }
    int at(int b) const { return end_[size_t(b)]; }
    void mark(int b, int value) { end_[size_t(b)] = value; }
    // Bytes from `from` to `limit` that nothing covers.
    int uncovered(int from, int limit) const
    {
        int bytes = 0;
        for (int b = from; b < limit; ++b)
            bytes += end_[size_t(b)] == 0;
        return bytes;
    }
    // For each byte, the first byte from it on that is known already.
    const std::vector<int> &nextCovered(int limit) const
    {
        std::vector<int> &next = ScratchOfThisThread().next;
        next.assign(size_t(limit) + 1, limit);
        for (int b = limit - 1; b >= 0; --b)
            next[size_t(b)] = end_[size_t(b)] != 0 ? b : next[size_t(b) + 1];
        return next;
    }

private:
    std::vector<int> &end_;
};

// The free blocks, as long as their chain reads sound: a deleted row lies there.
void CoverFreeBlocks(const LeafLayout &leaf, Coverage &coverage)
{
    const uchar *base = leaf.base;
    int end = 0;
    bool any = false;
    for (int block = U16(base + leaf.header + 1), hops = 0; block != 0 && hops < leaf.limit;
         ++hops) {
        if (block < leaf.pointers + 2 * (leaf.countSound ? leaf.count : 0) || block + 4 > leaf.limit
            || (any && block < end))
            break;
        const int blockSize = U16(base + block + 2);
        if (blockSize < 4 || block + blockSize > leaf.limit)
            break;
        coverage.cover({block, block + blockSize});
        end = block + blockSize;
        any = true;
        block = U16(base + block);
    }
}

// A cell read whole, with where it lies and the index of its pointer (-1 for one no pointer
// reaches).
struct Found {
    int index;
    qint64 rowid;
    Span span;
    Row row;
    std::vector<quint32> overflow;
};

// Reads the cell at `at` into `found`; its overflowed payload, if any, goes to `spills`.
bool ReadFound(const Image &image, const LeafLayout &leaf, const PageBytes &page, int at,
               const PagesSeen &seen, std::deque<QByteArray> &spills, Found &found)
{
    QByteArray spill;
    int end = 0;
    if (!ReadCell(image, page, at, leaf.limit, seen, ScratchOfThisThread().claimed, found.row,
                  spill, end, found.overflow))
        return false;
    if (!found.overflow.empty())
        spills.push_back(std::move(spill));
    found.rowid = found.row.rowid;
    found.span = {at, end};
    return true;
}

// Takes the overflow pages of a cell found: no other cell of the leaf reads them again.
void Claim(const Found &found)
{
    PagesClaimed &claimed = ScratchOfThisThread().claimed;
    claimed.insert(found.overflow.begin(), found.overflow.end());
}

// The cells the page points to. A pointer that leads to no whole cell, into a free block, or to
// a cell another pointer already gave, is lost. `reached` receives how many pointers were read:
// all of them when the count is sound, else those before the first one lost.
void PointedCells(const Image &image, const LeafLayout &leaf, const PageBytes &page,
                  const PagesSeen &seen, Coverage &coverage, std::deque<QByteArray> &spills,
                  int &reached, std::vector<Found> &found)
{
    found.clear();
    reached = leaf.count;
    for (int i = 0; i < leaf.count; ++i) {
        const int at = U16(leaf.base + leaf.pointers + 2 * i);
        const int floor = leaf.pointers + 2 * (leaf.countSound ? leaf.count : i + 1);
        Found cell{i, 0, {}, {}, {}};
        if (at < floor || at >= leaf.limit || coverage.at(at) != 0
            || !ReadFound(image, leaf, page, at, seen, spills, cell)) {
            if (!leaf.countSound) {
                reached = i;
                break;
            }
            continue;
        }
        coverage.mark(at, -1);   // a cell starts here: a second pointer to it is lost
        Claim(cell);
        found.push_back(std::move(cell));
    }
}

// The longest run of cells whose row ids ascend, in the order of the page's pointers: the others
// break the order a leaf keeps, and are not taken as they stand.
void LongestAscending(std::vector<Found> &cells, Coverage &coverage, std::vector<Found> &kept)
{
    std::vector<int> tails, before(cells.size(), -1);
    for (int k = 0; k < int(cells.size()); ++k) {
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), cells[size_t(k)].rowid,
            [&cells](int t, qint64 rowid) { return cells[size_t(t)].rowid < rowid; });
        if (at != tails.begin())
            before[size_t(k)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    std::vector<bool> ascending(cells.size(), false);
    for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = before[size_t(k)])
        ascending[size_t(k)] = true;
    kept.clear();
    for (size_t k = 0; k < cells.size(); ++k) {
        if (ascending[k])
            kept.push_back(std::move(cells[k]));
        else
            coverage.mark(cells[k].span.from, 0);
    }
    for (const Found &f : kept)
        coverage.cover(f.span);
}

// Where each run of lost pointers stood: between the row ids of the cells found around it, and
// how many cells it held.
struct Gap {
    qint64 above, below;
    int room;
};

// The gaps the lost pointers left among the `reached` pointers read, and past the last one the
// cells a count made too small (or one that cannot be) leaves: `beyond` cells of row ids above
// every cell found.
std::vector<Gap> GapsOf(const std::vector<Found> &kept, int reached, bool trailing, int room)
{
    std::vector<Gap> gaps;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();
    for (size_t k = 0, i = 0; int(i) < reached;) {
        while (k < kept.size() && kept[k].index < int(i))
            ++k;
        if (k < kept.size() && kept[k].index == int(i)) {
            ++i;
            continue;
        }
        const int runEnd = k < kept.size() ? kept[k].index : reached;
        gaps.push_back({k > 0 ? kept[k - 1].rowid : lowest,
                        k < kept.size() ? kept[k].rowid : highest, runEnd - int(i)});
        i = size_t(runEnd);
    }
    if (trailing) {
        if (!gaps.empty() && gaps.back().below == highest)
            gaps.back().room += room;
        else
            gaps.push_back({kept.empty() ? lowest : kept.back().rowid, highest, room});
    }
    return gaps;
}

// The cells no pointer reaches that lie in the cell area from `areaStart` between the cells
// known, each taken when `fits` accepts it and its row id lies in a gap with room left.
void LostCells(const Image &image, const LeafLayout &leaf, const PageBytes &page,
               const PagesSeen &seen, const Coverage &coverage, const RowFits &fits, int areaStart,
               std::vector<Gap> &gaps, std::deque<QByteArray> &spills,
               std::vector<Found> &recovered)
{
    recovered.clear();
    if (gaps.empty() || areaStart >= leaf.limit)
        return;
    const std::vector<int> &nextCovered = coverage.nextCovered(leaf.limit);
    Found cell{-1, 0, {}, {}, {}};
    std::deque<QByteArray> spilled;
    for (int at = areaStart; at + 4 <= leaf.limit;) {
        if (coverage.at(at) > 0) {
            at = coverage.at(at);
            continue;
        }
        spilled.clear();
        if (!ReadFound(image, leaf, page, at, seen, spilled, cell)
            || cell.span.to > nextCovered[size_t(at)] || !fits(cell.row)) {
            ++at;
            continue;
        }
        auto gap = std::upper_bound(gaps.begin(), gaps.end(), cell.rowid,
                                    [](qint64 rowid, const Gap &g) { return rowid < g.below; });
        if (gap == gaps.end() || cell.rowid <= gap->above || gap->room <= 0) {
            ++at;
            continue;
        }
        --gap->room;
        for (QByteArray &s : spilled)
            spills.push_back(std::move(s));
        at = cell.span.to;
        Claim(cell);
        recovered.push_back(std::move(cell));
        cell = Found{-1, 0, {}, {}, {}};
    }
}

// The cells a reading of a leaf works on, kept from leaf to leaf as the coverage is.
struct FoundScratch {
    std::vector<Found> pointed, kept, recovered;
};
FoundScratch &FoundOfThisThread()
{
    thread_local FoundScratch scratch;
    return scratch;
}

}   // namespace

LeafRows ReadLeafRows(const Image &image, quint32 number, const RowFits &fits,
                      const PagesSeen &seen)
{
    LeafRows read;
    read.page = image.Page(number);
    const PageBytes &page = read.page;
    const std::optional<LeafLayout> layout = LayoutOf(image, page, number);
    if (!layout)
        return read;
    const LeafLayout &leaf = *layout;
    Coverage coverage(leaf.limit);
    CoverFreeBlocks(leaf, coverage);
    if (PagesClaimed &claimed = ScratchOfThisThread().claimed; !claimed.empty())
        claimed.clear();
    int reached = 0;
    FoundScratch &cells = FoundOfThisThread();
    std::vector<Found> &kept = cells.kept, &recovered = cells.recovered;
    PointedCells(image, leaf, page, seen, coverage, read.spills, reached, cells.pointed);
    LongestAscending(cells.pointed, coverage, kept);

    // The cell area: from its start as the header gives it, when that agrees with the cells
    // found; else from the first cell found.
    const int pointerEnd = leaf.pointers + 2 * reached;
    int firstFound = leaf.limit;
    for (const Found &f : kept)
        firstFound = std::min(firstFound, f.span.from);
    const int declaredStart = U16(leaf.base + leaf.header + 5) == 0
                                  ? 65536
                                  : U16(leaf.base + leaf.header + 5);
    const bool startSound = declaredStart >= pointerEnd && declaredStart <= firstFound;
    const int areaStart = startSound ? declaredStart : firstFound;
    // Bytes of the area that are neither a cell found, a free block nor a fragment the engine
    // leaves: cells that no pointer reaches lie there.
    const int fragments = leaf.base[leaf.header + 7];
    auto uncovered = [&](int from) {
        return std::max(0, coverage.uncovered(from, leaf.limit) - fragments);
    };

    const int lostPointers = reached - int(kept.size());
    const int beyond = uncovered(areaStart) / 4;
    const bool trailing = !leaf.countSound || (lostPointers == 0 && beyond > 0);
    std::vector<Gap> gaps = GapsOf(kept, reached, trailing,
                                   leaf.countSound ? beyond : std::numeric_limits<int>::max() / 2);
    LostCells(image, leaf, page, seen, coverage, fits, areaStart, gaps, read.spills, recovered);
    for (const Found &f : recovered)
        coverage.cover(f.span);
    // The cells seen that gave no row: the pointers lost, where the page has room for them.
    const int lostCells = !leaf.countSound ? std::numeric_limits<int>::max()
                                           : lostPointers + (trailing ? beyond : 0);
    read.unreadable = std::max(0, std::min(lostCells - int(recovered.size()),
                                           uncovered(startSound ? areaStart : pointerEnd) / 4));

    for (Found &f : recovered)
        kept.push_back(std::move(f));
    std::sort(kept.begin(), kept.end(),
              [](const Found &x, const Found &y) { return x.rowid < y.rowid; });
    read.rows.reserve(kept.size());
    read.overflow.reserve(kept.size());
    for (Found &f : kept) {
        read.rows.push_back(std::move(f.row));
        read.overflow.push_back(std::move(f.overflow));
    }
    cells.pointed.clear();
    kept.clear();
    recovered.clear();
    return read;
}

}   // namespace platform::db::pages
