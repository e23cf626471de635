// The full check of a database file on a worker thread, on the worker's own connection.
#include "platform/db/background_check.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/damage_mark.h"
#include "platform/db/disk_refusal.h"
#include "platform/db/secure_delete.h"
#include "platform/db/values.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace platform::db {

BackgroundCheck::BackgroundCheck(const QString &nativePath, int descriptor, CheckNews news,
                                 SoundFileQuery alsoAsk)
    : path_(nativePath), descriptor_(descriptor), news_(std::move(news)),
      alsoAsk_(std::move(alsoAsk))
{
    worker_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stage_ != Stage::Starting; });
}

BackgroundCheck::~BackgroundCheck()
{
    standing_->store(false);
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (db_)
            sqlite3_interrupt(db_);
    }
    if (worker_.joinable())
        worker_.join();
}

bool BackgroundCheck::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stage_ == Stage::Ended; });
    return foundDamage_;
}

bool BackgroundCheck::TakeNews()
{
    return !told_->exchange(true);
}

void BackgroundCheck::end(bool foundDamage)
{
    std::lock_guard lock(mutex_);
    foundDamage_ = foundDamage;
    stage_ = Stage::Ended;
    changed_.notify_all();
}

namespace {

enum class Judged { Sound, Damaged, ReadFault };

// The engine's full check of the file, read through `db`.
Judged judge(sqlite3 *db)
{
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return Judged::Sound;
    }
    DbErrorKind kind = DbErrorKind::Other;
    if (const int rc = sqlite3_step(check); rc == SQLITE_ROW) {
        const QString answer = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        if (answer != QLatin1String("ok"))
            kind = KindOfCheckAnswer(answer);
    } else {
        kind = KindOfFailure(db, rc);
    }
    sqlite3_finalize(check);
    if (kind == DbErrorKind::ReadError)
        return Judged::ReadFault;
    return kind == DbErrorKind::Damaged ? Judged::Damaged : Judged::Sound;
}

// A connection of this thread alone, in a read transaction that has read the file's header and
// its list of tables; null when it could not, `kind` then saying why.
sqlite3 *OpenReading(const QString &path, DbErrorKind &kind)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = RegisterCollation(db);
    if (rc == SQLITE_OK)
        rc = ZeroFreedContent(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK)
        return db;
    kind = KindOfFailure(db, sqlite3_extended_errcode(db));
    sqlite3_close_v2(db);
    return nullptr;
}

}   // namespace

void BackgroundCheck::run()
{
    // The read transaction holds a shared lock on the file: the opening connection, which holds
    // one too, cannot write before the check ends. The header and the list of tables the disk
    // could not read are read again too, and a fault that stays is told, never taken for a file
    // the worker may leave to the opening's own check.
    DbErrorKind kind = DbErrorKind::Other;
    sqlite3 *db = OpenReading(path_, kind);
    if (!db && (kind == DbErrorKind::ReadError || kind == DbErrorKind::Damaged))
        db = OpenReading(path_, kind);
    if (!db) {
        if (believed(kind) == DbErrorKind::ReadError) {
            {
                std::lock_guard lock(mutex_);
                reading_ = true;
            }
            tell(CheckFound::ReadFault);
        }
        end(false);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        db_ = db;
        reading_ = true;
        stage_ = Stage::Checking;
        changed_.notify_all();
    }

    // A page the disk could not read, or read wrong, may read whole again: the file is read once
    // more from the disk (the connection's cache let go) before it is judged, and a fault of the
    // disk that stays is no damage of the file's: it is told as a read fault.
    Judged judged = Judged::Sound;
    for (int reading = 0; reading < 2; ++reading) {
        judged = judge(db);
        if (judged == Judged::Sound)
            break;
        sqlite3_db_release_memory(db);
    }
    if (judged == Judged::Damaged && believed(DbErrorKind::Damaged) == DbErrorKind::ReadError)
        judged = Judged::ReadFault;
    if (judged == Judged::Sound)
        ask(db);
    bool cancelled = false;
    {
        std::lock_guard lock(mutex_);
        db_ = nullptr;
        cancelled = cancelled_;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (cancelled)
        judged = Judged::Sound;
    // Marked and told before the check counts as ended, so that whoever waited for it finds the
    // mark beside the file and the news already in its event queue.
    if (judged == Judged::Damaged)
        tell(MarkDamaged(path_) ? CheckFound::Damage : CheckFound::UnmarkedDamage);
    else if (judged == Judged::ReadFault)
        tell(CheckFound::ReadFault);
    end(judged == Judged::Damaged);
}

DbErrorKind BackgroundCheck::believed(DbErrorKind kind) const
{
    // Without a descriptor of the opening's, the pages are not read: one opened and closed here
    // would let go of the opening's lock.
    return descriptor_ < 0 ? kind : BelievedKind(kind, path_, descriptor_);
}

void BackgroundCheck::tell(CheckFound found)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !news_)
        return;
    QMetaObject::invokeMethod(
        app,
        [news = news_, told = told_, path = path_, found] {
            if (!told->exchange(true))
                news(path, found);
        },
        Qt::QueuedConnection);
}

// Still under the check's read transaction, and interrupted as the check is.
void BackgroundCheck::ask(sqlite3 *db)
{
    if (alsoAsk_.sql.isEmpty() || !alsoAsk_.found)
        return;
    QList<QVariantList> rows;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, alsoAsk_.sql.toUtf8().constData(), -1, &query, nullptr)
        == SQLITE_OK) {
        const int columns = sqlite3_column_count(query);
        int rc;
        while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << ColumnStored(query, c);
            rows << row;
        }
        // A question left unanswered (interrupted, or failed) tells nothing.
        if (rc != SQLITE_DONE)
            rows.clear();
    }
    sqlite3_finalize(query);
    QCoreApplication *app = QCoreApplication::instance();
    if (rows.isEmpty() || !app)
        return;
    QMetaObject::invokeMethod(
        app,
        [found = alsoAsk_.found, standing = standing_, path = path_, rows] {
            if (standing->load())
                found(path, rows);
        },
        Qt::QueuedConnection);
}

}   // namespace platform::db
