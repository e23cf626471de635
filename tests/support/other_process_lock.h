// A second running copy, as the tests need one: another process (the sqlite3 shell) that opens a
// database file and holds its lock the way the program does, until the object goes. A program of
// its own, not a copy of the test process: the test may have threads running (a database check),
// whose locks a forked copy would inherit held.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace testsupport {

class OtherProcessLock {
public:
    explicit OtherProcessLock(const QString &path)
    {
        shell_.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
        if (!shell_.waitForStarted())
            return;
        shell_.write("PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nCOMMIT;\n"
                     "SELECT 'lock' || 'held';\n");
        QByteArray out;
        QDeadlineTimer deadline(10000);
        while (!out.contains("lockheld") && shell_.state() == QProcess::Running
               && !deadline.hasExpired()) {
            shell_.waitForReadyRead(200);
            out += shell_.readAllStandardOutput();
        }
        out += shell_.readAllStandardOutput();
        held_ = out.contains("lockheld");
    }
    ~OtherProcessLock()
    {
        shell_.closeWriteChannel();
        if (!shell_.waitForFinished(10000))
            shell_.kill();
        shell_.waitForFinished();
    }
    OtherProcessLock(const OtherProcessLock &) = delete;
    OtherProcessLock &operator=(const OtherProcessLock &) = delete;

    // The other process holds the file's lock.
    bool held() const { return held_; }

private:
    QProcess shell_;
    bool held_ = false;
};

}   // namespace testsupport
