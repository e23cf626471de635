// Files handed to the disk early: what is written stays whole and in order.
#include "platform/system/write_back.h"

#include "platform/system/hooks.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <utility>

TEST(WriteBack, LeavesTheFileAsWritten)
{
    QTemporaryDir dir;
    QSaveFile file(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        const QByteArray part = QByteArray::number(i).repeated(97) + "\r\n";
        expected += part;
        ASSERT_EQ(file.write(part), part.size());
        if (i % 50 == 0)
            platform::StartWriteBack(file);
    }
    ASSERT_TRUE(file.commit());
    QFile written(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);

    QFile closed(dir.filePath(QStringLiteral("never-opened.txt")));
    platform::StartWriteBack(closed);   // nothing to hand over
    EXPECT_FALSE(closed.exists());
}

// The cause of a failed write, from the system's error number, from a real full disk (the
// device that refuses every write for want of room) and from a failing sync.
TEST(WriteFault, AFullDiskIsToldApartFromOtherFaults)
{
    using platform::WriteFault;
    const std::pair<int, WriteFault> errors[] = {{ENOSPC, WriteFault::DiskFull},
                                                 {EDQUOT, WriteFault::DiskFull},
                                                 {EIO, WriteFault::WriteError},
                                                 {EROFS, WriteFault::WriteError}};
    for (const auto &[error, fault] : errors)
        EXPECT_EQ(platform::WriteFaultOf(error), fault) << error;

    if (QFile::exists(QStringLiteral("/dev/full"))) {
        QFile direct(QStringLiteral("/dev/full"));
        ASSERT_TRUE(direct.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        EXPECT_EQ(direct.write("x"), -1);
        EXPECT_EQ(platform::WriteFaultOf(direct), WriteFault::DiskFull);
        QFile buffered(QStringLiteral("/dev/full"));
        ASSERT_TRUE(buffered.open(QIODevice::WriteOnly));
        buffered.write("x");
        WriteFault fault = WriteFault::WriteError;
        EXPECT_FALSE(platform::SyncToDisk(buffered, fault));
        EXPECT_EQ(fault, WriteFault::DiskFull);
    }

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto systemSync = platform::hooks().syncFile;
    for (const auto &[error, expected] : errors) {
        platform::hooks().syncFile = [error = error](int) {
            errno = error;
            return false;
        };
        WriteFault fault = expected == WriteFault::DiskFull ? WriteFault::WriteError
                                                            : WriteFault::DiskFull;
        EXPECT_FALSE(platform::SyncToDisk(file, fault));
        EXPECT_EQ(fault, expected) << error;
    }
    platform::hooks().syncFile = systemSync;
}

// A copy is whole, over a longer file too, or refused with its cause: a device with no room left
// is a full disk, and a source that cannot be read gives no cause.
TEST(CopyToDisk, CopiesWholeOrSaysWhyNot)
{
    using platform::WriteFault;
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString to = dir.filePath(QStringLiteral("to"));
    // Over a megabyte, and not a whole number of blocks.
    QByteArray bytes;
    for (int i = 0; bytes.size() < (3 << 19) + 17; ++i)
        bytes += QByteArray::number(i) + ' ';
    for (const auto &[path, contents] :
         {std::pair{from, bytes}, std::pair{to, QByteArray(bytes.size() * 2, 'x')}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contents), contents.size());
    }
    std::optional<WriteFault> fault = WriteFault::WriteError;
    ASSERT_TRUE(platform::CopyToDisk(from, to, fault));
    EXPECT_FALSE(fault);
    QFile copy(to);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == bytes);

    EXPECT_FALSE(platform::CopyToDisk(dir.filePath(QStringLiteral("none")), to, fault));
    EXPECT_FALSE(fault);
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(platform::CopyToDisk(from, QStringLiteral("/dev/full"), fault));
        EXPECT_EQ(fault, WriteFault::DiskFull);
    }

    // From a file held open: read from its start, its own position left where it was.
    QFile held(from);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_TRUE(held.seek(1000));
    const QString again = dir.filePath(QStringLiteral("again"));
    ASSERT_TRUE(platform::CopyToDisk(held.handle(), again, fault));
    EXPECT_EQ(held.read(5), bytes.mid(1000, 5));
    QFile copied(again);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copied.readAll() == bytes);
}

// A file made new is never opened through what stands at its name, a file or a link to one (even
// one that leads nowhere or to itself): that file keeps its bytes. A path whose folder's links
// loop back is told as a loop.
TEST(CreateNewFile, NeverOpensThroughANameThatStands)
{
    QTemporaryDir dir;
    const QString live = dir.filePath(QStringLiteral("live"));
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("live bytes"), 10);
    }
    const auto name = [&dir](const char *file) {
        return QFile::encodeName(dir.filePath(QLatin1String(file)));
    };
    ASSERT_EQ(::link(name("live").constData(), name("hard").constData()), 0);
    ASSERT_EQ(::symlink(name("live").constData(), name("symbolic").constData()), 0);
    ASSERT_EQ(::symlink(name("none").constData(), name("dangling").constData()), 0);
    ASSERT_EQ(::symlink("itself", name("itself").constData()), 0);
    ASSERT_EQ(::symlink("loop", name("loop").constData()), 0);
    const struct {
        const char *file;
        int error;    // 0: made
        bool loops;   // the path leads nowhere, its links looping back
    } cases[] = {
        {"live", EEXIST, false},     {"hard", EEXIST, false},  {"symbolic", EEXIST, false},
        {"dangling", EEXIST, false}, {"itself", EEXIST, true}, {"loop/f", ELOOP, true},
        {"new", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        errno = 0;
        const int fd = platform::CreateNewFile(dir.filePath(QLatin1String(c.file)));
        EXPECT_EQ(fd < 0 ? errno : 0, c.error);
        EXPECT_EQ(platform::IsLinkLoop(dir.filePath(QLatin1String(c.file))), c.loops);
        if (fd >= 0) {
            std::optional<platform::WriteFault> fault;
            QFile from(live);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly));
            EXPECT_TRUE(platform::CopyToDisk(from.handle(), fd, fault));
            ::close(fd);
        }
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("live bytes"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
    }
    QFile made(dir.filePath(QStringLiteral("new")));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), QByteArray("live bytes"));
}

// A rename replaces a file at the name unless told not to: it is then refused, and both files
// are left as they were; a file that is not there is told as such.
TEST(RenameFile, ReplacesOnlyWhenAllowed)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString to = dir.filePath(QStringLiteral("to"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
    };
    ASSERT_TRUE(write(from, "new") && write(to, "kept"));
    EXPECT_EQ(platform::RenameFile(from, to, false), EEXIST);
    EXPECT_EQ(read(from), QByteArray("new"));
    EXPECT_EQ(read(to), QByteArray("kept"));

    EXPECT_EQ(platform::RenameFile(from, to), 0);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(read(to), QByteArray("new"));

    const QString free = dir.filePath(QStringLiteral("free"));
    EXPECT_EQ(platform::RenameFile(to, free, false), 0);
    EXPECT_EQ(read(free), QByteArray("new"));
    EXPECT_EQ(platform::RenameFile(to, free), ENOENT);
}

// Each folder made is synced in its parent, the highest first; one that exists is not made.
TEST(MakeFolderSynced, SyncsEachFolderMadeInItsParent)
{
    QTemporaryDir dir;
    const QString top = QFileInfo(dir.path()).canonicalFilePath();
    const auto systemSync = platform::hooks().syncFile;
    QStringList synced;
    platform::hooks().syncFile = [&](int fd) {
        synced << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
        return systemSync(fd);
    };
    platform::WriteFault fault = platform::WriteFault::WriteError;
    EXPECT_TRUE(platform::MakeFolderSynced(top + QStringLiteral("/a/b/c"), fault));
    EXPECT_EQ(synced, QStringList({top, top + QStringLiteral("/a"), top + QStringLiteral("/a/b")}));
    synced.clear();
    EXPECT_TRUE(platform::MakeFolderSynced(top + QStringLiteral("/a/b"), fault));
    EXPECT_TRUE(synced.isEmpty());
    platform::hooks().syncFile = systemSync;
    EXPECT_TRUE(QFileInfo(top + QStringLiteral("/a/b/c")).isDir());
}
