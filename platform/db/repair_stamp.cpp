// The repair's stamp in a database file's header.
#include "platform/db/repair_stamp.h"

#include "platform/db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QtEndian>
#include <algorithm>
#include <sqlite3.h>

namespace platform::db {
namespace {

// Where the header holds the application id (four bytes, big-endian).
constexpr qint64 StampOffset = 68;

// The stamp counts whole minutes from this instant, in UTC.
QDateTime StampOrigin()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
}

}   // namespace

qint32 RepairStampOf(const QString &nativePath)
{
    // A failed statement on the holder's connection reads as no stamp rather than throwing.
    if (Connection *holder = HolderOf(nativePath)) {
        try {
            Statement read = holder->prepare(QStringLiteral("PRAGMA application_id"));
            return read.step() ? sqlite3_column_int(read.get(), 0) : 0;
        } catch (const DbError &) {
            return 0;
        }
    }
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(StampOffset))
        return 0;
    const QByteArray bytes = file.read(4);
    // A file shorter than the stamp's end (72 bytes) gives 0 here.
    return bytes.size() == 4 ? qFromBigEndian<qint32>(bytes.constData()) : 0;
}

bool MadeBeforeRepair(const QString &copy, qint32 stamp)
{
    // A copy bearing no stamp reads 0, which is below every stamp StampRepaired gives, since those
    // are at least 1.
    return QFileInfo::exists(copy) && RepairStampOf(copy) < stamp;
}

qint32 StampRepaired(const QString &nativePath, const QDateTime &when, qint32 previous)
{
    // Ten minutes and thirty seconds past the origin gives 630 / 60 = 10; an instant before the
    // origin gives 1.
    const qint64 minute = std::max<qint64>(1, StampOrigin().secsTo(when) / 60);
    // With previous 10 and minute 10 the stamp is 11, so a second repair within the minute still
    // reads as later; the result is capped at the qint32 maximum.
    const qint32 stamp = qint32(std::min<qint64>(std::numeric_limits<qint32>::max(),
                                                 std::max<qint64>(minute, qint64(previous) + 1)));
    sqlite3 *db = nullptr;
    // Under the exclusive lock, as the program's own connections write: the journal stays open
    // and keeps the system's error of a sync it refused, which tells a full disk.
    const QByteArray set = QByteArrayLiteral(
                               "PRAGMA locking_mode=EXCLUSIVE; PRAGMA application_id = ")
                           + QByteArray::number(stamp);
    // Opened without SQLITE_OPEN_CREATE, so a file missing at the name fails here rather than
    // being made.
    int rc = sqlite3_open_v2(QFile::encodeName(nativePath).constData(), &db, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = sqlite3_exec(db, set.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const DbErrorKind kind = KindOfFailure(db, rc);
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "");
        // The handle is closed on failure too, after its message and kind are taken.
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("cannot stamp %1: %2").arg(nativePath, message), kind);
    }
    sqlite3_close_v2(db);
    return stamp;
}

QDate RepairDateOf(qint32 stamp, const QDate &today)
{
    // Minutes are turned back into an instant and read in local time, so the day is the user's
    // own.
    const QDate day = StampOrigin().addSecs(qint64(stamp) * 60).toLocalTime().date();
    return day > today ? today : day;
}

QString KeptCopyName(const QString &copy, const QDate &repaired)
{
    const QString name = copy + QStringLiteral(".avant-reparation-")
                         + repaired.toString(QStringLiteral("yyyyMMdd"));
    QString free = name;
    // Tries ".2", then ".3" and so on, and returns the first name at which nothing is.
    for (int n = 2; QFileInfo::exists(free); ++n)
        free = name + QLatin1Char('.') + QString::number(n);
    return free;
}

}   // namespace platform::db
