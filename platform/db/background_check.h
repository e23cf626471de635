// The full check of a database file (every index compared with its table) on a worker thread,
// while the program works on the file: a large file opens after the quick check alone, and an
// index that lost entries is still found, and told, within seconds.
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform::db {

// What the full check found in a file it could not find sound.
enum class CheckFound {
    Damage,           // damage, and the file was marked for its next opening
                      // (platform/db/damage_mark.h), which then checks it in full and so
                      // repairs it
    UnmarkedDamage,   // damage, and the mark could not be written
    ReadFault,        // the disk could not read the file, even read again: the file may be
                      // sound, and is neither marked nor taken for damaged
};
// Called on the opening thread, through its event loop, when the full check found the file
// damaged or could not read it: with the file's native path and what it found.
using CheckNews = std::function<void(const QString &nativePath, CheckFound found)>;

// A question the full check also asks of a file it found sound, in the same read and so in one
// pass over what the file holds at that moment: one statement that reads, with no parameter.
// When it gives rows, `found` hears of them (each row's stored values) on the opening thread,
// through its event loop. The worker gives the rows no meaning: whoever asks does.
struct SoundFileQuery {
    QString sql;
    std::function<void(const QString &nativePath, const QList<QVariantList> &rows)> found;
};

class BackgroundCheck {
public:
    // Starts the worker. It opens its own read-only connection on the file and begins a read
    // transaction before the constructor returns: from then on the file cannot be written until
    // the check has ended, so that it reads the file as one whole. Call Reading() to know whether
    // it could. `alsoAsk`, when it has a statement, is asked once the file is found sound.
    // `descriptor`: one the opening keeps open on the file until the check has ended, through
    // which the file's pages are read when the engine finds it damaged (disk_refusal.h).
    BackgroundCheck(const QString &nativePath, int descriptor, CheckNews news,
                    SoundFileQuery alsoAsk = {});
    // Stops the check (its result is not told) and waits for the worker.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck &) = delete;
    BackgroundCheck &operator=(const BackgroundCheck &) = delete;

    // False when the worker could not open the file or take its read lock: no check runs. A
    // file the disk would not let it read, even read again, is no such file: the check has then
    // ended, and tells a read fault.
    bool Reading() const { return reading_; }
    // Waits until the worker has let go of the file; damage it found is then already in the
    // opening thread's event queue. True when it found the file damaged: no write may reach it
    // any more.
    bool Wait();
    // Takes the news of the damage found from the event queue: true when it had not been told
    // yet, and then never is (the caller tells it in its own words); false once it was.
    bool TakeNews();

private:
    enum class Stage { Starting, Checking, Ended };
    void run();
    void end(bool foundDamage);
    void tell(CheckFound found);
    // `kind` of a failure of the worker's reading, the engine's word of damage judged by the disk.
    DbErrorKind believed(DbErrorKind kind) const;
    void ask(sqlite3 *db);

    const QString path_;
    const int descriptor_;
    const CheckNews news_;
    const SoundFileQuery alsoAsk_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Stage stage_ = Stage::Starting;
    sqlite3 *db_ = nullptr;   // the worker's connection, under mutex_ for an interruption
    bool reading_ = false;
    bool cancelled_ = false;
    bool foundDamage_ = false;   // set before the check counts as ended
    // Whether what the check found was told, or taken to be told otherwise: shared with the
    // news in the event queue, which may outlive the check.
    const std::shared_ptr<std::atomic<bool>> told_ = std::make_shared<std::atomic<bool>>(false);
    // Whether this check still stands for the file's opening: an answer that reaches the event
    // queue after the file was closed is dropped.
    const std::shared_ptr<std::atomic<bool>> standing_ = std::make_shared<std::atomic<bool>>(true);
    std::thread worker_;
};

}   // namespace platform::db
