// A damaged file's bytes, read for its repair.
#include "platform/db/file_pages.h"

#include "platform/db/definitions.h"
#include "platform/db/page_decoding.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/mman.h>

namespace platform::db::pages {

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

namespace {

std::atomic<qint64> pagesRead{0};

}   // namespace

qint64 Image::PagesRead()
{
    return pagesRead.load(std::memory_order_relaxed);
}

std::span<const uchar> Image::Page(quint32 number) const
{
    if (number == 0 || number > pageCount_)
        return {};
    if (number != lastRead_) {
        lastRead_ = number;
        pagesRead.fetch_add(1, std::memory_order_relaxed);
    }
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

}   // namespace platform::db::pages
