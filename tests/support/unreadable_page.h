// A disk that can no longer read one page of a database file: the engine's reads of its bytes
// fail as the system's file layer answers a disk's EIO (the engine then reports the file as
// "malformed"), and so do the program's own reads of the file's pages (hooks().readFile), every
// time, until the object goes. The first page holds the file's header and its list of tables.
#pragma once

#include "platform/system/hooks.h"
#include "support/failing_sync.h"
#include "support/page_size.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace testsupport {

class UnreadablePage {
public:
    // `whose`: with OtherThreads, the arming thread reads the page whole (an opening whose
    // check made while working meets the fault). `count`: that many pages from `page` on.
    UnreadablePage(const QString &nativePath, int page = 1, ReadsOf whose = ReadsOf::EveryThread,
                   int count = 1)
        : system_(platform::hooks().readFile), failed_(std::make_shared<std::atomic<int>>(0))
    {
        const qint64 size = PageSize(nativePath);
        const qint64 from = (page - 1) * size, to = (page - 1 + qint64(count)) * size;
        ArmUnreadableBytes(QFile::encodeName(nativePath), from, to, whose);
        struct stat status = {};
        if (::stat(QFile::encodeName(nativePath).constData(), &status) != 0)
            return;
        const auto file = std::make_pair(status.st_dev, status.st_ino);
        std::optional<std::thread::id> spared;
        if (whose == ReadsOf::OtherThreads)
            spared = std::this_thread::get_id();
        platform::hooks().readFile = [=, system = system_, failed = failed_](
                                         int fd, void *into, qint64 length, qint64 offset) {
            struct stat read = {};
            if (offset < to && offset + length > from && spared != std::this_thread::get_id()
                && ::fstat(fd, &read) == 0 && std::make_pair(read.st_dev, read.st_ino) == file) {
                ++*failed;
                errno = EIO;
                return qint64(-1);
            }
            return system(fd, into, length, offset);
        };
    }
    ~UnreadablePage()
    {
        ArmUnreadableBytes({});
        platform::hooks().readFile = system_;
    }
    UnreadablePage(const UnreadablePage &) = delete;
    UnreadablePage &operator=(const UnreadablePage &) = delete;

    // How many of the program's own reads of the file failed.
    int PagesRefused() const { return *failed_; }

private:
    std::function<qint64(int, void *, qint64, qint64)> system_;
    std::shared_ptr<std::atomic<int>> failed_;
};

}   // namespace testsupport
