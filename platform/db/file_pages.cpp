// A database file read page by page, for its repair.
#include "platform/db/file_pages.h"

#include "platform/db/definitions.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/mman.h>

namespace platform::db::pages {
namespace {

quint16 U16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 U32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The cell count of a page whose header starts at `header` and whose pointers start at
// `pointers`, no more than its pointer array can hold below `limit`; `sound` turns false when the
// count declared was more.
int BoundedCellCount(const uchar *base, int header, int pointers, int limit, bool &sound)
{
    const int cells = U16(base + header + 3);
    if (cells <= (limit - pointers) / 2)
        return cells;
    sound = false;
    return (limit - pointers) / 2;
}

// The engine's variable-length integer at p, read no further than end: its length in bytes, 0
// when it runs past end.
int Varint(const uchar *p, const uchar *end, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end)
            return 0;
        value = (value << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    if (p + 8 >= end)
        return 0;
    value = (value << 8) | p[8];
    return 9;
}

bool ValidUtf8(const uchar *p, int size)
{
    for (int i = 0; i < size;) {
        const uchar c = p[i];
        int more = 0;
        if (c < 0x80)
            more = 0;
        else if ((c & 0xe0) == 0xc0 && c >= 0xc2)
            more = 1;
        else if ((c & 0xf0) == 0xe0)
            more = 2;
        else if ((c & 0xf8) == 0xf0 && c <= 0xf4)
            more = 3;
        else
            return false;
        if (more > 0 && i + more >= size)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

// The size in the record's body of a value of serial type `type`; -1 for a type the engine never
// writes.
qint64 BodySize(quint64 type)
{
    static constexpr int Sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (type < 12)
        return Sizes[type];
    return qint64((type - 12) / 2);
}

// Decodes the record of a payload into row.values, if it holds no more than maxValues values.
// False when its header and body do not agree to the byte, or a text is not UTF-8 (every text
// the program writes is: a byte that is not was damaged). The header is read twice rather than
// held, so that a record's memory never grows with a header the file made long.
bool DecodeRecord(const uchar *payload, qint64 size, int maxValues, Row &row)
{
    const uchar *end = payload + size;
    quint64 headerSize = 0;
    const int first = Varint(payload, end, headerSize);
    if (first == 0 || headerSize < quint64(first) || headerSize > quint64(size))
        return false;
    const uchar *headerEnd = payload + headerSize;
    qint64 body = 0;
    int count = 0;
    for (const uchar *p = payload + first; p < headerEnd;) {
        quint64 type = 0;
        const int n = Varint(p, headerEnd, type);
        if (n == 0 || ++count > maxValues)
            return false;
        const qint64 length = BodySize(type);
        if (length < 0 || length > size)
            return false;
        body += length;
        p += n;
    }
    if (qint64(headerSize) + body != size)
        return false;
    row.values.clear();
    row.values.reserve(size_t(count));
    const uchar *at = headerEnd;
    for (const uchar *p = payload + first; p < headerEnd;) {
        quint64 type = 0;
        p += Varint(p, headerEnd, type);
        Value v;
        const qint64 length = BodySize(type);
        if (type == 0) {
            v.type = Value::Null;
        } else if (type <= 6) {
            qint64 x = (at[0] & 0x80) ? -1 : 0;
            for (qint64 i = 0; i < length; ++i)
                x = qint64((quint64(x) << 8) | at[i]);
            v.type = Value::Integer;
            v.integer = x;
        } else if (type == 7) {
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | at[i];
            std::memcpy(&v.real, &bits, sizeof bits);
            v.type = Value::Real;
        } else if (type == 8 || type == 9) {
            v.type = Value::Integer;
            v.integer = type == 9 ? 1 : 0;
        } else {
            v.type = (type & 1) ? Value::Text : Value::Blob;
            v.bytes = reinterpret_cast<const char *>(at);
            v.size = int(length);
            if (v.type == Value::Text && !ValidUtf8(at, v.size))
                return false;
        }
        row.values.push_back(v);
        at += length;
    }
    return true;
}

// Reads the cell of a table leaf at `offset`, within the page's first `limit` bytes: its row
// id and record, following its overflow chain through pages not seen yet. `end` receives where
// the cell ends in the page. A payload larger than the file's pages could hold is refused before
// any memory is taken for it.
bool ReadCell(const Image &image, std::span<const uchar> page, int offset, int limit,
              const PagesSeen &seen, Row &row, QByteArray &spill, int &end,
              std::vector<quint32> &overflowPages)
{
    overflowPages.clear();
    const uchar *base = page.data();
    const uchar *stop = base + limit;
    quint64 payload = 0, rowid = 0;
    const int a = Varint(base + offset, stop, payload);
    if (a == 0)
        return false;
    const int b = Varint(base + offset + a, stop, rowid);
    if (b == 0 || payload > quint64(std::numeric_limits<int>::max()))
        return false;
    const qint64 size = qint64(payload);
    const qint64 usable = image.Usable();
    const qint64 maxLocal = usable - 35;
    qint64 local = size;
    if (size > maxLocal) {
        const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
        const qint64 k = minLocal + (size - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const qint64 start = offset + a + b;
    const qint64 cellEnd = start + local + (local < size ? 4 : 0);
    if (cellEnd > limit)
        return false;
    end = int(cellEnd);
    row.rowid = qint64(rowid);
    if (local == size)
        return DecodeRecord(base + start, size, image.MaxValues(), row);

    const qint64 chunkSize = usable - 4;
    if ((size - local + chunkSize - 1) / chunkSize > qint64(image.PageCount()))
        return false;
    spill.resize(size);
    std::memcpy(spill.data(), base + start, size_t(local));
    qint64 copied = local;
    quint32 next = U32(base + start + local);
    while (copied < size) {
        if (next < 2 || next > image.PageCount() || seen[next] || !image.WalkOverflow(next))
            return false;
        const std::span<const uchar> overflow = image.Page(next);
        const qint64 chunk = std::min(size - copied, chunkSize);
        if (qint64(overflow.size()) < 4 + chunk)
            return false;
        std::memcpy(spill.data() + copied, overflow.data() + 4, size_t(chunk));
        overflowPages.push_back(next);
        copied += chunk;
        next = U32(overflow.data());
    }
    return DecodeRecord(reinterpret_cast<const uchar *>(spill.constData()), size, image.MaxValues(),
                        row);
}

struct Span {
    int from, to;   // [from, to)
};

}   // namespace

// The file's bytes: mapped, or read whole when too small to map.
struct Image::Mapping {
    QFile file;
    const uchar *data = nullptr;
    QByteArray small;
    // Lets go of the pages of the mapping read so far: the system reads them again from the
    // file when they are read again, the same bytes, whichever reader reads them.
    void letGo(qint64 size) const
    {
        if (small.isEmpty() && data)
            ::madvise(const_cast<uchar *>(data), size_t(size), MADV_DONTNEED);
    }
};

Image::Image(const QString &nativePath)
{
    auto mapping = std::make_shared<Mapping>();
    mapping->file.setFileName(nativePath);
    if (!mapping->file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read %1").arg(nativePath));
    size_ = mapping->file.size();
    if (size_ > 0)
        mapping->data = mapping->file.map(0, size_);
    if (!mapping->data) {
        mapping->small = mapping->file.readAll();
        if (mapping->small.size() != size_)
            throw DbError(QStringLiteral("cannot read %1").arg(nativePath));
        mapping->data = reinterpret_cast<const uchar *>(mapping->small.constData());
    }
    data_ = mapping->data;
    mapping_ = std::move(mapping);
    if (size_ >= 100) {
        const int declared = U16(data_ + 16) == 1 ? 65536 : U16(data_ + 16);
        if (declared >= 512 && (declared & (declared - 1)) == 0)
            declared_ = declared;
        reserved_ = data_[20];
    }
    ReadAs(declared_ > 0 ? declared_ : ProgramPageSize);
}

Image::Image(const Image &other)
    : mapping_(other.mapping_), data_(other.data_), size_(other.size_), declared_(other.declared_),
      reserved_(other.reserved_), maxValues_(other.maxValues_)
{
    ReadAs(other.pageSize_);
}

void Image::ReadAs(int pageSize)
{
    pageSize_ = pageSize;
    headerSound_ = size_ >= 100 && pageSize == declared_
                   && std::memcmp(data_, "SQLite format 3", 16) == 0 && pageSize - reserved_ >= 480;
    usable_ = headerSound_ ? pageSize - reserved_ : pageSize;
    freeHead_ = headerSound_ ? U32(data_ + 32) : 0;
    freeCount_ = headerSound_ ? U32(data_ + 36) : 0;
    pageCount_ = quint32((size_ + pageSize_ - 1) / pageSize_);
    cut_ = size_ % pageSize_ != 0 || (headerSound_ && U32(data_ + 28) > pageCount_);
    walks_.assign(size_t(pageCount_) + 1, 0);
}

Image::~Image() = default;

bool Image::WalkOverflow(quint32 number) const
{
    // A chain is walked when its row is read, and again at most when the row is looked for
    // once more (in the cell area of a damaged leaf, or as a leaf no tree reaches).
    constexpr quint8 MostWalks = 4;
    if (walks_[number] >= MostWalks)
        return false;
    ++walks_[number];
    return true;
}

std::span<const uchar> Image::Page(quint32 number) const
{
    if (number == 0 || number > pageCount_)
        return {};
    // Every 64 MB mapped, about. The system maps the pages around a page read with it, 64 KB
    // together: a read is counted as its whole stretch, once while the reads stay in it (cell
    // after cell of one page, or page after page of one stretch).
    constexpr qint64 MappedTogether = qint64(64) << 10;
    const qint64 offset = qint64(number - 1) * pageSize_;
    if (const qint64 stretch = offset / MappedTogether; stretch != lastStretch_) {
        lastStretch_ = stretch;
        readSinceLetGo_ += std::max<qint64>(MappedTogether, pageSize_);
        if (readSinceLetGo_ >= (qint64(64) << 20)) {
            readSinceLetGo_ = 0;
            mapping_->letGo(size_);
        }
    }
    return {data_ + offset, size_t(std::min<qint64>(pageSize_, size_ - offset))};
}

QString TextOf(const Value &v)
{
    return v.type == Value::Text ? QString::fromUtf8(v.bytes, v.size) : QString();
}

uchar PageKind(const Image &image, quint32 number)
{
    const std::span<const uchar> page = image.Page(number);
    const size_t header = size_t(Image::TreeHeader(number));
    return page.size() >= header + 8 ? page[header] : 0;
}

bool IsTreePage(uchar kind)
{
    return kind == InteriorTable || kind == LeafTable || kind == InteriorIndex || kind == LeafIndex;
}

bool MarkFreePages(const Image &image, PagesSeen &seen)
{
    if (!image.HeaderSound())
        return false;
    const quint32 perTrunk = quint32(image.Usable() / 4 - 2);
    quint32 trunk = image.FreeListHead();
    quint64 marked = 0;
    for (quint32 hops = 0; trunk != 0; ++hops) {
        if (trunk > image.PageCount() || seen[trunk] || hops > image.PageCount())
            return false;
        const std::span<const uchar> page = image.Page(trunk);
        if (page.size() < 8)
            return false;
        const quint32 leaves = U32(page.data() + 4);
        if (leaves > perTrunk || page.size() < 8 + 4 * size_t(leaves))
            return false;
        seen[trunk] = true;
        ++marked;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = U32(page.data() + 8 + 4 * i);
            // A page named twice, or one a tree holds, is a pointer of the list gone astray:
            // the free page it named is then unknown.
            if (leaf == 0 || leaf > image.PageCount() || seen[leaf])
                return false;
            seen[leaf] = true;
            ++marked;
        }
        trunk = U32(page.data());
    }
    return marked == image.FreeCount();
}

void MarkFreeLooking(const Image &image, PagesSeen &seen)
{
    const quint32 perTrunk = quint32(image.Usable() / 4 - 2);
    const quint32 count = image.PageCount();
    for (quint32 number = 2; number <= count; ++number) {
        const std::span<const uchar> page = image.Page(number);
        if (seen[number] || page.size() < 8)
            continue;
        const quint32 next = U32(page.data());
        const quint32 leaves = U32(page.data() + 4);
        if (next == number || next == 1 || next > count || leaves == 0 || leaves > perTrunk
            || page.size() < 8 + 4 * size_t(leaves))
            continue;
        bool trunk = true;
        for (quint32 i = 0; i < leaves && trunk; ++i) {
            const quint32 leaf = U32(page.data() + 8 + 4 * i);
            trunk = leaf >= 2 && leaf <= count && leaf != number;
        }
        if (!trunk)
            continue;
        seen[number] = true;
        for (quint32 i = 0; i < leaves; ++i)
            seen[U32(page.data() + 8 + 4 * i)] = true;
    }
}

Interior ReadInterior(const Image &image, quint32 number)
{
    Interior interior;
    const std::span<const uchar> page = image.Page(number);
    const int header = Image::TreeHeader(number);
    const int limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    if (limit < header + 12) {
        interior.sound = false;
        return interior;
    }
    const uchar *base = page.data();
    const int pointers = header + 12;
    const int cells = BoundedCellCount(base, header, pointers, limit, interior.sound);
    const int firstCell = pointers + 2 * cells;
    for (int i = 0; i < cells; ++i) {
        const int at = U16(base + pointers + 2 * i);
        quint64 key = 0;
        if (at < firstCell || at + 4 >= limit || Varint(base + at + 4, base + limit, key) == 0) {
            interior.sound = false;
            continue;
        }
        interior.children.push_back(U32(base + at));
        interior.keys.push_back(qint64(key));
    }
    interior.children.push_back(U32(base + header + 8));
    return interior;
}

std::vector<quint32> InteriorChildren(const Image &image, quint32 number, bool &sound)
{
    Interior interior = ReadInterior(image, number);
    sound = sound && interior.sound;
    return std::move(interior.children);
}

namespace {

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

std::optional<LeafLayout> LayoutOf(const Image &image, quint32 number)
{
    const std::span<const uchar> page = image.Page(number);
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

// What each byte of the cell area is already known to be: the end of the cell or free block
// covering it, 0 for none, -1 where a cell found starts and its span is not marked yet.
class Coverage {
public:
    explicit Coverage(int limit) : end_(size_t(limit) + 1, 0) {}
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
    std::vector<int> nextCovered(int limit) const
    {
        std::vector<int> next(size_t(limit) + 1, limit);
        for (int b = limit - 1; b >= 0; --b)
            next[size_t(b)] = end_[size_t(b)] != 0 ? b : next[size_t(b) + 1];
        return next;
    }

private:
    std::vector<int> end_;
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
bool ReadFound(const Image &image, const LeafLayout &leaf, std::span<const uchar> page, int at,
               const PagesSeen &seen, std::deque<QByteArray> &spills, Found &found)
{
    QByteArray spill;
    int end = 0;
    if (!ReadCell(image, page, at, leaf.limit, seen, found.row, spill, end, found.overflow))
        return false;
    if (!found.overflow.empty())
        spills.push_back(std::move(spill));
    found.rowid = found.row.rowid;
    found.span = {at, end};
    return true;
}

// The cells the page points to. A pointer that leads to no whole cell, into a free block, or to
// a cell another pointer already gave, is lost. `reached` receives how many pointers were read:
// all of them when the count is sound, else those before the first one lost.
std::vector<Found> PointedCells(const Image &image, const LeafLayout &leaf,
                                std::span<const uchar> page, const PagesSeen &seen,
                                Coverage &coverage, std::deque<QByteArray> &spills, int &reached)
{
    std::vector<Found> found;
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
        found.push_back(std::move(cell));
    }
    return found;
}

// The longest run of cells whose row ids ascend, in the order of the page's pointers: the others
// break the order a leaf keeps, and are not taken as they stand.
std::vector<Found> LongestAscending(std::vector<Found> &cells, Coverage &coverage)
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
    std::vector<Found> kept;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (ascending[k])
            kept.push_back(std::move(cells[k]));
        else
            coverage.mark(cells[k].span.from, 0);
    }
    for (const Found &f : kept)
        coverage.cover(f.span);
    return kept;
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
std::vector<Found> LostCells(const Image &image, const LeafLayout &leaf,
                             std::span<const uchar> page, const PagesSeen &seen,
                             const Coverage &coverage, const RowFits &fits, int areaStart,
                             std::vector<Gap> &gaps, std::deque<QByteArray> &spills)
{
    std::vector<Found> recovered;
    if (gaps.empty() || areaStart >= leaf.limit)
        return recovered;
    const std::vector<int> nextCovered = coverage.nextCovered(leaf.limit);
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
        recovered.push_back(std::move(cell));
        cell = Found{-1, 0, {}, {}, {}};
    }
    return recovered;
}

}   // namespace

LeafRows ReadLeafRows(const Image &image, quint32 number, const RowFits &fits,
                      const PagesSeen &seen)
{
    LeafRows read;
    const std::optional<LeafLayout> layout = LayoutOf(image, number);
    if (!layout)
        return read;
    const LeafLayout &leaf = *layout;
    const std::span<const uchar> page = image.Page(number);
    Coverage coverage(leaf.limit);
    CoverFreeBlocks(leaf, coverage);
    int reached = 0;
    std::vector<Found> pointed = PointedCells(image, leaf, page, seen, coverage, read.spills,
                                              reached);
    std::vector<Found> kept = LongestAscending(pointed, coverage);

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
    std::vector<Found> recovered = LostCells(image, leaf, page, seen, coverage, fits, areaStart,
                                             gaps, read.spills);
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
    return read;
}

std::optional<IndexPage> ReadIndexPage(const Image &image, quint32 number)
{
    const std::span<const uchar> page = image.Page(number);
    const int header = Image::TreeHeader(number);
    const int limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    if (limit < header + 12)
        return std::nullopt;
    const uchar *base = page.data();
    IndexPage read;
    read.leaf = base[header] == LeafIndex;
    if (!read.leaf && base[header] != InteriorIndex)
        return std::nullopt;
    const int pointers = header + (read.leaf ? 8 : 12);
    const int cells = BoundedCellCount(base, header, pointers, limit, read.sound);
    const int firstCell = pointers + 2 * cells;
    for (int i = 0; i < cells; ++i) {
        const int at = U16(base + pointers + 2 * i);
        if (at < firstCell || at + (read.leaf ? 1 : 5) > limit) {
            read.sound = false;
            continue;
        }
        read.cells.push_back(at);
        if (!read.leaf)
            read.children.push_back(U32(base + at));
    }
    if (!read.leaf)
        read.children.push_back(U32(base + header + 8));
    return read;
}

IndexCell ReadIndexEntry(const Image &image, quint32 number, int offset, Row &entry)
{
    const std::span<const uchar> page = image.Page(number);
    const int limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    const bool leaf = page.size() > size_t(Image::TreeHeader(number))
                      && page[size_t(Image::TreeHeader(number))] == LeafIndex;
    const int start = offset + (leaf ? 0 : 4);
    if (offset < 0 || start >= limit)
        return IndexCell::Damaged;
    const uchar *base = page.data();
    quint64 payload = 0;
    const int n = Varint(base + start, base + limit, payload);
    if (n == 0)
        return IndexCell::Damaged;
    // An index's record stays on its page up to a quarter of it, about.
    const qint64 maxLocal = (qint64(image.Usable()) - 12) * 64 / 255 - 23;
    if (payload > quint64(maxLocal))
        return IndexCell::Spilled;
    if (start + n + qint64(payload) > limit
        || !DecodeRecord(base + start + n, qint64(payload), image.MaxValues(), entry)
        || entry.values.empty() || entry.values.back().type != Value::Integer)
        return IndexCell::Damaged;
    entry.rowid = entry.values.back().integer;
    return IndexCell::Whole;
}

}   // namespace platform::db::pages
