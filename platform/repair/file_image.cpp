// A damaged file's bytes, read for its repair.
#include "platform/repair/file_pages.h"

#include "platform/db/definitions.h"
#include "platform/repair/page_decoding.h"
#include "platform/system/hooks.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db::pages {
namespace {

// The most bytes of the file read at once, where it is read in its order: a page of any size
// the engine writes fits in one stretch, and such a reading asks the system once for sixteen
// pages of the program's.
constexpr qint64 StretchBytes = qint64(64) << 10;
// Stretches kept at hand, so that a page asked for again soon is not read again: what a reader
// holds of the file stays this small, whatever the file's size.
constexpr size_t StretchesAtHand = 8;
// A read the disk refused is made again, as a fault that may pass, before it is told.
constexpr int ReadTries = 3;

std::atomic<quint64> pagesRead{0};
std::atomic<quint64> bytesRead{0};

}   // namespace

struct Image::File {
    QString path;
    int fd = -1;
    // Each page's kind plus one at `kindsPageSize`, 0 until a reader of the file read it.
    int kindsPageSize = 0;
    quint32 kindsCount = 0;
    std::unique_ptr<std::atomic<uchar>[]> kinds;
    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Image::Image(const QString &nativePath) : atHand_(StretchesAtHand)
{
    auto file = std::make_shared<File>();
    file->path = nativePath;
    file->fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status = {};
    if (file->fd < 0 || ::fstat(file->fd, &status) != 0)
        throw DbError(QStringLiteral("cannot read %1").arg(nativePath));
    size_ = status.st_size;
    File &shared = *file;
    file_ = std::move(file);
    if (size_ >= qint64(sizeof header_)) {
        const PageBytes first = bytesAt(0, sizeof header_);
        std::memcpy(header_, first.data(), sizeof header_);
        const int declared = U16(header_ + 16) == 1 ? 65536 : U16(header_ + 16);
        if (declared >= 512 && (declared & (declared - 1)) == 0)
            declared_ = declared;
        reserved_ = header_[20];
    }
    const int pageSize = declared_ > 0 ? declared_ : ProgramPageSize;
    shared.kindsPageSize = pageSize;
    shared.kindsCount = quint32((size_ + pageSize - 1) / pageSize) + 1;
    shared.kinds = std::make_unique<std::atomic<uchar>[]>(shared.kindsCount);
    ReadAs(pageSize);
}

Image::Image(const Image &other)
    : file_(other.file_), size_(other.size_), declared_(other.declared_),
      reserved_(other.reserved_), maxValues_(other.maxValues_), atHand_(StretchesAtHand)
{
    std::memcpy(header_, other.header_, sizeof header_);
    ReadAs(other.pageSize_);
}

void Image::ReadAs(int pageSize)
{
    pageSize_ = pageSize;
    headerSound_ = size_ >= 100 && pageSize == declared_
                   && std::memcmp(header_, "SQLite format 3", 16) == 0
                   && pageSize - reserved_ >= 480;
    usable_ = headerSound_ ? pageSize - reserved_ : pageSize;
    freeHead_ = headerSound_ ? U32(header_ + 32) : 0;
    freeCount_ = headerSound_ ? U32(header_ + 36) : 0;
    pageCount_ = quint32((size_ + pageSize_ - 1) / pageSize_);
    cut_ = size_ % pageSize_ != 0 || (headerSound_ && U32(header_ + 28) > pageCount_);
    walks_.assign(size_t(pageCount_) + 1, 0);
    sharesKinds_ = file_ && file_->kinds && file_->kindsPageSize == pageSize;
}

int Image::KnownKind(quint32 number) const
{
    if (!sharesKinds_ || number >= file_->kindsCount)
        return -1;
    const uchar kind = file_->kinds[number].load(std::memory_order_relaxed);
    return kind == 0 ? -1 : kind - 1;
}

void Image::noteKinds(const Stretch &read) const
{
    if (!sharesKinds_)
        return;
    // The whole pages of the stretch: a page begins at a multiple of the page size.
    qint64 at = (read.start + pageSize_ - 1) / pageSize_ * pageSize_;
    for (; at + pageSize_ <= read.start + read.length; at += pageSize_) {
        const quint32 number = quint32(at / pageSize_) + 1;
        if (number >= file_->kindsCount)
            break;
        const uchar kind = read.bytes[size_t(at - read.start + TreeHeader(number))];
        file_->kinds[number].store(uchar(kind + 1), std::memory_order_relaxed);
    }
}

Image::~Image()
{

    pagesRead.fetch_add(read_, std::memory_order_relaxed);
}

quint64 Image::PagesRead()
{
    return pagesRead.load(std::memory_order_relaxed);
}

quint64 Image::BytesRead()
{
    return bytesRead.load(std::memory_order_relaxed);
}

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

PageBytes Image::Page(quint32 number) const
{
    if (number == 0 || number > pageCount_)
        return {};
    if (number != lastRead_) {
        lastRead_ = number;
        ++read_;
    }
    const qint64 offset = qint64(number - 1) * pageSize_;
    return bytesAt(offset, std::min<qint64>(pageSize_, size_ - offset));
}

PageBytes Image::bytesAt(qint64 offset, qint64 length) const
{
    const auto holds = [&](const Stretch &s) {
        return s.start >= 0 && offset >= s.start && offset + length <= s.start + s.length;
    };
    ++clock_;
    Stretch *found = holds(atHand_[last_]) ? &atHand_[last_] : nullptr;
    for (size_t i = 0; !found && i < atHand_.size(); ++i) {
        if (holds(atHand_[i])) {
            found = &atHand_[i];
            last_ = i;
        }
    }
    if (!found) {
        const auto oldest = std::min_element(
            atHand_.begin(), atHand_.end(),
            [](const Stretch &a, const Stretch &b) { return a.used < b.used; });
        // Where the bytes asked for follow the last ones read, as many more are read with them
        // as the reading took in a row so far (up to a stretch): a reading through the file
        // soon asks the system for whole stretches, and one that jumps (a tree whose pages lie
        // across the file, or among other trees' pages) reads its pages alone, never more than
        // twice what it asked for. The bytes asked for alone when a page ahead cannot be read.
        if (offset != readEnd_)
            run_ = 0;
        const qint64 ahead = std::min({std::max(length, run_), StretchBytes, size_ - offset});
        if (!(ahead > length && readStretch(*oldest, offset, ahead))
            && !readStretch(*oldest, offset, length))
            throw DbError(QStringLiteral("cannot read %1 bytes at %2 of %3")
                              .arg(length)
                              .arg(offset)
                              .arg(file_->path),
                          DbErrorKind::ReadError);
        found = &*oldest;
        last_ = size_t(oldest - atHand_.begin());
    }
    found->used = clock_;
    return PageBytes(found->bytes, found->bytes.get() + (offset - found->start), size_t(length));
}

bool Image::readStretch(Stretch &into, qint64 start, qint64 length) const
{
    // Bytes a page given out still holds stay its own.
    if (!into.bytes || into.bytes.use_count() > 1)
        into.bytes = std::shared_ptr<uchar[]>(new uchar[StretchBytes]);
    into.start = -1;
    for (int tries = 0; tries < ReadTries; ++tries) {
        qint64 got = 0;
        while (got < length) {
            const qint64 read = hooks().readFile(file_->fd, into.bytes.get() + got, length - got,
                                                 start + got);
            if (read < 0 && errno == EINTR)
                continue;
            // None at all: the file was cut since it was opened.
            if (read <= 0)
                break;
            got += read;
        }
        if (got == length) {
            into.start = start;
            into.length = length;
            run_ = start == readEnd_ ? run_ + length : length;
            readEnd_ = start + length;
            bytesRead.fetch_add(quint64(length), std::memory_order_relaxed);
            noteKinds(into);
            return true;
        }
    }
    return false;
}

}   // namespace platform::db::pages
