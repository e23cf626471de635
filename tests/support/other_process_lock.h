// A second running copy, as the tests need one: a child process that opens a database file and
// holds its lock the way the program does, until the object goes.
#pragma once

#include <QString>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class OtherProcessLock {
public:
    explicit OtherProcessLock(const QString &path)
    {
        int ready[2];
        int quit[2];
        if (pipe(ready) != 0 || pipe(quit) != 0)
            return;
        const QByteArray file = path.toUtf8();
        pid_ = fork();
        if (pid_ == 0) {
            // Only the engine and plain system calls here, then _exit: nothing of the test's own
            // state runs in the child.
            ::close(ready[0]);
            ::close(quit[1]);
            sqlite3 *db = nullptr;
            char held = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
                                == SQLITE_OK
                            && sqlite3_exec(db,
                                            "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                            "COMMIT",
                                            nullptr, nullptr, nullptr)
                                   == SQLITE_OK;
            (void)!::write(ready[1], &held, 1);
            char c;
            (void)!::read(quit[0], &c, 1);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(quit[0]);
        quit_ = quit[1];
        char held = 0;
        if (pid_ > 0 && ::read(ready[0], &held, 1) == 1)
            held_ = held != 0;
        ::close(ready[0]);
    }
    ~OtherProcessLock()
    {
        if (quit_ >= 0)
            ::close(quit_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    OtherProcessLock(const OtherProcessLock &) = delete;
    OtherProcessLock &operator=(const OtherProcessLock &) = delete;

    // The child holds the file's lock.
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int quit_ = -1;
    bool held_ = false;
};

} // namespace testsupport
