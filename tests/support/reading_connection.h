// Another program that reads a database file, as the sqlite3 shell does: a connection of its own,
// on a thread of its own, that holds a read transaction (and so the file's shared lock) from the
// construction until `readMs` have passed or the object goes, whichever comes first.
#pragma once

#include <QString>
#include <chrono>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace testsupport {

class ReadingConnection {
public:
    ReadingConnection(const QString &path, int readMs)
    {
        std::future<void> started = reading_.get_future();
        thread_ = std::thread([this, file = path.toUtf8(), readMs] {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                         nullptr);
            reading_.set_value();
            done_.get_future().wait_for(std::chrono::milliseconds(readMs));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        started.wait();
    }
    ~ReadingConnection()
    {
        done_.set_value();
        thread_.join();
    }
    ReadingConnection(const ReadingConnection &) = delete;
    ReadingConnection &operator=(const ReadingConnection &) = delete;

private:
    std::promise<void> reading_;
    std::promise<void> done_;
    std::thread thread_;
};

}   // namespace testsupport
