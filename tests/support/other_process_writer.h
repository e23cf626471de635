// Another process in the middle of a write: the sqlite3 shell opens a database file, begins a
// transaction and writes rows into a table of its own, then waits, the transaction open, until
// the object goes, when it rolls it back. With `spill`, its cache is so small that the pages of
// the transaction reach the file before any commit, as a big transaction's do: it then holds the
// file's exclusive lock. Without, they stay in its memory and it holds only the lock that
// announces a write.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace testsupport {

class OtherProcessWriter {
public:
    OtherProcessWriter(const QString &path, bool spill)
    {
        shell_.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
        if (!shell_.waitForStarted())
            return;
        const QByteArray rows = spill ? "3000" : "3";
        shell_.write("PRAGMA cache_size=5;\nBEGIN;\nCREATE TABLE autre(x);\n"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     + rows
                     + ") INSERT INTO autre SELECT randomblob(500) FROM n;\n"
                       "SELECT 'writing' || 'open';\n");
        QByteArray out;
        QDeadlineTimer deadline(10000);
        while (!out.contains("writingopen") && shell_.state() == QProcess::Running
               && !deadline.hasExpired()) {
            shell_.waitForReadyRead(200);
            out += shell_.readAllStandardOutput();
        }
        out += shell_.readAllStandardOutput();
        writing_ = out.contains("writingopen");
    }
    ~OtherProcessWriter()
    {
        shell_.write("ROLLBACK;\n");
        shell_.closeWriteChannel();
        if (!shell_.waitForFinished(10000))
            shell_.kill();
        shell_.waitForFinished();
    }
    OtherProcessWriter(const OtherProcessWriter &) = delete;
    OtherProcessWriter &operator=(const OtherProcessWriter &) = delete;

    // The other process has its transaction open and written.
    bool writing() const { return writing_; }

private:
    QProcess shell_;
    bool writing_ = false;
};

}   // namespace testsupport
