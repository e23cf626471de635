#include "app/repair_at_opening.h"

#include "app/backup.h"
#include "app/database_notices.h"
#include "app/repaired_dossier.h"
#include "platform/db/damage_mark.h"
#include "platform/db/repair_stamp.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QFileInfo>
#include <QTimer>
#include <cerrno>
#include <unistd.h>

namespace app {

using platform::db::DbError;
using platform::db::DbErrorKind;
using platform::db::RepairFailure;
using platform::db::RepairReport;
using platform::db::RepairStep;
using platform::db::TableDef;

namespace {

// The folder `nativePath` refuses writing, as the system says (a disk mounted read-only, a
// folder the user may not write).
bool RefusesWriting(const QString &nativePath)
{
    if (::access(QFile::encodeName(nativePath).constData(), W_OK) == 0)
        return false;
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

}   // namespace

RepairFailure RebuildRefused(const QString &what, std::optional<platform::WriteFault> fault)
{
    return RepairFailure(RepairStep::Rebuild, what,
                         fault ? platform::db::KindOf(*fault) : DbErrorKind::Damaged);
}

RepairEnd RepairFile(const QString &path, const QList<TableDef> &schema, bool control,
                     std::optional<platform::db::FileIdentity> judged,
                     const std::function<void(const QString &, const RepairReport &)> &finish)
{
    const qint32 previous = platform::db::RepairStampOf(path);
    qint32 stamp = 0;
    bool marked = false;
    const auto finishStamped = [&](const QString &repaired, const RepairReport &report) {
        if (finish)
            finish(repaired, report);
        try {
            stamp = platform::db::StampRepaired(repaired, platform::Now(), previous);
        } catch (const DbError &e) {
            throw RebuildRefused(QString::fromUtf8(e.what()), platform::db::WriteFaultOf(e));
        }
        // From here the repaired file may take the name before the notice is shown: without the
        // mark, a repair cut short after its moves would never be told.
        marked = true;
        if (const auto fault = platform::db::MarkRepairUntold(path, stamp))
            throw RebuildRefused(QStringLiteral("cannot mark %1 repaired").arg(path), fault);
    };
    const auto forgetOwnMark = [&] {
        if (marked)
            platform::db::ForgetRepairUntold(path, stamp);
    };
    try {
        RepairReport report = platform::db::RepairDatabase(path, schema, finishStamped, judged,
                                                           control ? platform::db::RowRules()
                                                                   : DossierRowRules());
        return {std::move(report), false, stamp};
    } catch (const RepairFailure &failure) {
        forgetOwnMark();
        if (failure.step == RepairStep::Replaced)
            return {std::nullopt, true};
        if (failure.step == RepairStep::Written)
            return {std::nullopt, false, 0, true};
        if (!control || failure.step != RepairStep::NothingRecovered)
            platform::MsgBox(RepairFailedNotice(platform::ShownPath(path), failure.step,
                                                platform::db::WriteFaultOf(failure),
                                                RefusesWriting(QFileInfo(path).absolutePath())));
    } catch (const DbError &e) {
        forgetOwnMark();
        // The disk refusing to read the file is told with its cause: the file may be whole.
        if (e.kind == DbErrorKind::Busy)
            platform::MsgBox(AlreadyOpenNotice(platform::ShownPath(path)));
        else if (!control || e.kind == DbErrorKind::ReadError)
            platform::MsgBox(RepairFailedNotice(platform::ShownPath(path),
                                                RepairStep::NothingRecovered,
                                                platform::db::WriteFaultOf(e)));
    }
    return {};
}

bool TellUntoldRepair(const QString &nativePath, platform::db::Database &db, const QString &code)
{
    const std::optional<qint32> marked = platform::db::UntoldRepairStamp(nativePath);
    if (!marked)
        return false;
    // Read through the opening itself: a file opened beside it would let go of its locks.
    qint32 stamp = 0;
    db.Select(QStringLiteral("PRAGMA application_id"), {},
              [&stamp](const QVariantList &row) { stamp = row.value(0).toInt(); });
    const bool told = *marked != 0 && *marked == stamp;
    if (told)
        TellRepairOnce(nativePath, UntoldRepairNotice(platform::ShownPath(nativePath))
                                       + BackupKeptAfterRepairNotice(
                                           CopyKeptAtNextBackup(nativePath, code, stamp)));
    platform::db::ForgetRepairUntold(nativePath);
    return told;
}

void TellOvertakenRepair(const QString &path, const RepairEnd &last, bool told)
{
    if ((last.replaced || last.written) && !told)
        platform::MsgBox(RepairOvertakenNotice(path, last.written));
}

void TellRepairOnce(const QString &nativePath, const QString &notice)
{
    // The message box's own loop runs the timer once the box is shown; it never runs after.
    QTimer forget;
    forget.setSingleShot(true);
    QObject::connect(&forget, &QTimer::timeout,
                     [&nativePath] { platform::db::ForgetRepairUntold(nativePath); });
    forget.start(0);
    platform::MsgBox(notice);
    platform::db::ForgetRepairUntold(nativePath);
}

QString GaveUpNotice(const QString &path, const RepairEnd &last)
{
    return last.written ? ModifiedElsewhereNotice(path) : AlreadyOpenNotice(path);
}

}   // namespace app
