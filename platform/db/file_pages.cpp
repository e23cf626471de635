// A database file read page by page, for its repair.
#include "platform/db/file_pages.h"

#include "platform/db/definitions.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>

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

// Decodes the record of a payload into row.values. False when its header and body do not agree
// to the byte, or a text is not UTF-8 (every text the program writes is: a byte that is not was
// damaged).
bool DecodeRecord(const uchar *payload, qint64 size, Row &row)
{
    const uchar *end = payload + size;
    quint64 headerSize = 0;
    const int first = Varint(payload, end, headerSize);
    if (first == 0 || headerSize < quint64(first) || headerSize > quint64(size))
        return false;
    std::vector<quint64> types;
    qint64 body = 0;
    for (const uchar *p = payload + first; p < payload + headerSize;) {
        quint64 type = 0;
        const int n = Varint(p, payload + headerSize, type);
        if (n == 0)
            return false;
        const qint64 length = BodySize(type);
        if (length < 0 || length > size)
            return false;
        body += length;
        types.push_back(type);
        p += n;
    }
    if (qint64(headerSize) + body != size)
        return false;
    row.values.clear();
    row.values.reserve(types.size());
    const uchar *at = payload + headerSize;
    for (const quint64 type : types) {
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
// id and record, following its overflow chain. `end` receives where the cell ends in the page.
bool ReadCell(const Image &image, std::span<const uchar> page, int offset, int limit, Row &row,
              QByteArray &spill, int &end, std::vector<quint32> &overflowPages)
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
        return DecodeRecord(base + start, size, row);

    spill.resize(size);
    std::memcpy(spill.data(), base + start, size_t(local));
    qint64 copied = local;
    quint32 next = U32(base + start + local);
    for (quint32 hops = 0; copied < size; ++hops) {
        if (next < 2 || next > image.PageCount() || hops > image.PageCount())
            return false;
        const std::span<const uchar> overflow = image.Page(next);
        const qint64 chunk = std::min(size - copied, usable - 4);
        if (qint64(overflow.size()) < 4 + chunk)
            return false;
        std::memcpy(spill.data() + copied, overflow.data() + 4, size_t(chunk));
        overflowPages.push_back(next);
        copied += chunk;
        next = U32(overflow.data());
    }
    return DecodeRecord(reinterpret_cast<const uchar *>(spill.constData()), size, row);
}

struct Span {
    int from, to;   // [from, to)
};

}   // namespace

Image::Image(const QString &nativePath) : file_(std::make_unique<QFile>(nativePath))
{
    if (!file_->open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read %1").arg(nativePath));
    size_ = file_->size();
    if (size_ > 0)
        data_ = file_->map(0, size_);
    if (!data_) {
        small_ = file_->readAll();
        if (small_.size() != size_)
            throw DbError(QStringLiteral("cannot read %1").arg(nativePath));
        data_ = reinterpret_cast<const uchar *>(small_.constData());
    }
    if (size_ >= 100) {
        const int declared = U16(data_ + 16) == 1 ? 65536 : U16(data_ + 16);
        const bool sizeSound = declared >= 512 && (declared & (declared - 1)) == 0;
        if (sizeSound)
            pageSize_ = declared;
        const int reserved = sizeSound ? data_[20] : 0;
        headerSound_ = sizeSound && std::memcmp(data_, "SQLite format 3", 16) == 0
                       && pageSize_ - reserved >= 480;
        usable_ = headerSound_ ? pageSize_ - reserved : pageSize_;
        if (headerSound_)
            freeHead_ = U32(data_ + 32);
    }
    pageCount_ = quint32((size_ + pageSize_ - 1) / pageSize_);
    cut_ = size_ % pageSize_ != 0 || (headerSound_ && U32(data_ + 28) > pageCount_);
}

Image::~Image() = default;

std::span<const uchar> Image::Page(quint32 number) const
{
    if (number == 0 || number > pageCount_)
        return {};
    const qint64 offset = qint64(number - 1) * pageSize_;
    return {data_ + offset, size_t(std::min<qint64>(pageSize_, size_ - offset))};
}

bool MarkFreePages(const Image &image, PagesSeen &seen)
{
    if (!image.HeaderSound())
        return false;
    const quint32 perTrunk = quint32(image.Usable() / 4 - 2);
    quint32 trunk = image.FreeListHead();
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
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = U32(page.data() + 8 + 4 * i);
            if (leaf == 0 || leaf > image.PageCount())
                return false;
            seen[leaf] = true;
        }
        trunk = U32(page.data());
    }
    return true;
}

std::vector<quint32> InteriorChildren(const Image &image, quint32 number, bool &sound)
{
    std::vector<quint32> children;
    const std::span<const uchar> page = image.Page(number);
    const int header = Image::TreeHeader(number);
    const int limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    if (limit < header + 12) {
        sound = false;
        return children;
    }
    const uchar *base = page.data();
    int cells = U16(base + header + 3);
    const int pointers = header + 12;
    if (cells > (limit - pointers) / 2) {
        sound = false;
        cells = (limit - pointers) / 2;
    }
    const int firstCell = pointers + 2 * cells;
    for (int i = 0; i < cells; ++i) {
        const int at = U16(base + pointers + 2 * i);
        quint64 key = 0;
        if (at < firstCell || at + 4 >= limit || Varint(base + at + 4, base + limit, key) == 0) {
            sound = false;
            continue;
        }
        children.push_back(U32(base + at));
    }
    children.push_back(U32(base + header + 8));
    return children;
}

LeafRead ReadLeaf(const Image &image, quint32 number, const RowFits &fits, const RowSink &sink,
                  PagesSeen &seen)
{
    LeafRead read;
    const std::span<const uchar> page = image.Page(number);
    const int header = Image::TreeHeader(number);
    const int limit = int(std::min<size_t>(page.size(), size_t(image.Usable())));
    if (limit < header + 8)
        return read;
    const uchar *base = page.data();
    const int pointers = header + 8;
    const int declared = U16(base + header + 3);
    const int cells = std::min(declared, (limit - pointers) / 2);
    const int firstCell = pointers + 2 * cells;

    // The cells the page points to. A pointer that leads to no whole cell, or to a cell another
    // pointer already gave, is lost.
    struct Found {
        int index;
        qint64 rowid;
        Span span;
    };
    std::vector<Found> found;
    std::vector<int> lost;
    Row row;
    QByteArray spill;
    std::vector<quint32> overflow;
    auto give = [&] {
        for (quint32 page : overflow)
            seen[page] = true;
        sink(row);
    };
    for (int i = 0; i < cells; ++i) {
        const int at = U16(base + pointers + 2 * i);
        int end = 0;
        const bool again = std::any_of(found.begin(), found.end(),
                                       [at](const Found &f) { return f.span.from == at; });
        if (at < firstCell || at >= limit || again
            || !ReadCell(image, page, at, limit, row, spill, end, overflow)) {
            lost.push_back(i);
            continue;
        }
        found.push_back({i, row.rowid, {at, end}});
        give();
    }
    read.rows = int(found.size());
    read.unreadable = int(lost.size()) + (declared - cells);
    if (lost.empty())
        return read;

    // The cell area: from its start as the header gives it, when that agrees with the cells
    // found; else from the first cell found.
    int areaStart = U16(base + header + 5) == 0 ? 65536 : U16(base + header + 5);
    int firstFound = limit;
    for (const Found &f : found)
        firstFound = std::min(firstFound, f.span.from);
    if (areaStart < firstCell || areaStart > firstFound)
        areaStart = firstFound;

    std::vector<Span> taken;
    for (const Found &f : found)
        taken.push_back(f.span);
    // The free blocks, as long as their chain reads sound: a deleted row lies there.
    int previous = 0;
    for (int block = U16(base + header + 1), hops = 0; block != 0 && hops < limit; ++hops) {
        if (block < areaStart || block <= previous || block + 4 > limit)
            break;
        const int blockSize = U16(base + block + 2);
        if (blockSize < 4 || block + blockSize > limit)
            break;
        taken.push_back({block, block + blockSize});
        previous = block;
        block = U16(base + block);
    }
    std::sort(taken.begin(), taken.end(),
              [](const Span &x, const Span &y) { return x.from < y.from; });

    // Where each run of lost pointers stood: between the row ids of the cells found around it,
    // and how many cells it held.
    struct Gap {
        qint64 above, below;
        int room;
    };
    std::vector<Gap> gaps;
    for (size_t k = 0; k < lost.size();) {
        size_t j = k;
        while (j + 1 < lost.size() && lost[j + 1] == lost[j] + 1)
            ++j;
        qint64 above = std::numeric_limits<qint64>::min(),
               below = std::numeric_limits<qint64>::max();
        for (const Found &f : found) {
            if (f.index < lost[k])
                above = std::max(above, f.rowid);
            else if (f.index > lost[j])
                below = std::min(below, f.rowid);
        }
        gaps.push_back({above, below, int(j - k + 1)});
        k = j + 1;
    }

    auto overlaps = [&taken](int from, int to) {
        for (const Span &s : taken) {
            if (s.from < to && from < s.to)
                return true;
        }
        return false;
    };
    for (int at = areaStart; at + 4 <= limit;) {
        auto inside = std::find_if(taken.begin(), taken.end(),
                                   [at](const Span &s) { return s.from <= at && at < s.to; });
        if (inside != taken.end()) {
            at = inside->to;
            continue;
        }
        int end = 0;
        if (!ReadCell(image, page, at, limit, row, spill, end, overflow) || overlaps(at, end)
            || !fits(row)) {
            ++at;
            continue;
        }
        auto gap = std::find_if(gaps.begin(), gaps.end(), [&row](const Gap &g) {
            return g.room > 0 && row.rowid > g.above && row.rowid < g.below;
        });
        if (gap == gaps.end()) {
            ++at;
            continue;
        }
        --gap->room;
        taken.push_back({at, end});
        give();
        ++read.rows;
        --read.unreadable;
        at = end;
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
    int cells = U16(base + header + 3);
    if (cells > (limit - pointers) / 2) {
        read.sound = false;
        cells = (limit - pointers) / 2;
    }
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
        || !DecodeRecord(base + start + n, qint64(payload), entry) || entry.values.empty()
        || entry.values.back().type != Value::Integer)
        return IndexCell::Damaged;
    entry.rowid = entry.values.back().integer;
    return IndexCell::Whole;
}

}   // namespace platform::db::pages
