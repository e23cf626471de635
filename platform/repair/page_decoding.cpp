// The pages of a damaged file decoded: records, cells, interior and index pages, the free list.
#include "platform/repair/page_decoding.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::db::pages {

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

namespace {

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

}   // namespace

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
// id and record, following its overflow chain through pages neither seen nor claimed yet. `end` receives where
// the cell ends in the page. A payload larger than the file's pages could hold is refused before
// any memory is taken for it.
bool ReadCell(const Image &image, const PageBytes &page, int offset, int limit,
              const PagesSeen &seen, const PagesClaimed &claimed, Row &row, QByteArray &spill,
              int &end, std::vector<quint32> &overflowPages)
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
    quint32 next = U32(base + start + local);
    const auto refused = [&](quint32 page) {
        return page < 2 || page > image.PageCount() || seen[page] || claimed.count(page) > 0;
    };
    // A chain that another cell of the leaf took already is refused before its room is taken.
    if (refused(next))
        return false;
    spill.resize(size);
    std::memcpy(spill.data(), base + start, size_t(local));
    qint64 copied = local;
    while (copied < size) {
        if (refused(next) || !image.WalkOverflow(next))
            return false;
        const PageBytes overflow = image.Page(next);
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

QString TextOf(const Value &v)
{
    return v.type == Value::Text ? QString::fromUtf8(v.bytes, v.size) : QString();
}

uchar PageKind(const Image &image, quint32 number)
{
    if (const int known = image.KnownKind(number); known >= 0)
        return uchar(known);
    const PageBytes page = image.Page(number);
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
        const PageBytes page = image.Page(trunk);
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
        const PageBytes page = image.Page(number);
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
    const PageBytes page = image.Page(number);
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

std::optional<IndexPage> ReadIndexPage(const Image &image, quint32 number)
{
    const PageBytes page = image.Page(number);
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
    const PageBytes page = image.Page(number);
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
    entry.held = page;
    return IndexCell::Whole;
}

QVariant VariantOf(const Value &v)
{
    switch (v.type) {
    case Value::Null:
        return {};
    case Value::Integer:
        return QVariant::fromValue(v.integer);
    case Value::Real:
        return v.real;
    case Value::Text:
        return QString::fromUtf8(v.bytes, v.size);
    case Value::Blob:
        return QByteArray(v.bytes, v.size);
    }
    return {};
}

}   // namespace platform::db::pages
