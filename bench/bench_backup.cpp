// The backup of a big-year dossier (bench/big_year.h), at 100,000 and at 1,000,000 lines unless
// sizes are given, against what it cannot do without: one full check of the dossier file by the
// engine (its indexes against its rows) and one kernel copy of it to the disk, timed in turn
// with the backup in the same run. The backup is measured with the dossier open in the program
// (copied under the program's own lock) and closed (copied under a read transaction); it also
// copies the control database. Its phases are printed apart (the dossier's copy, the check of
// that copy, the control database), and so are the reference's (its check, its copy), so that a
// slow step shows. Each figure is the median of five runs, the files being in the system's
// cache; the machine's load is printed beside them.
// Usage: bench_backup [lines...]
#include "app/backup.h"
#include "app/database_open.h"
#include "app/schema.h"
#include "app/state.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int Runs = 5;
// The backup costs no more than one full check and one copy of the dossier, and a little.
constexpr double Goal = 1.3;

// The reference's two steps, in milliseconds.
struct ReferenceSteps {
    double checkMs = 0, copyMs = 0;
};

// The engine's full check of the file on its own connection, then a kernel copy of it to `copy`
// on the disk: the time in milliseconds, each step's in `steps`.
double CheckAndCopyMs(const QString &file, const QString &copy, ReferenceSteps &steps)
{
    const auto start = bench::Clock::now();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    platform::db::RegisterCollation(db);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s, nullptr);
    if (sqlite3_step(s) != SQLITE_ROW
        || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") != 0)
        std::fprintf(stderr, "integrity check: not ok\n");
    sqlite3_finalize(s);
    sqlite3_close(db);
    steps.checkMs = bench::MsSince(start);
    const auto copying = bench::Clock::now();
    std::optional<platform::WriteFault> fault;
    if (!platform::CopyToDisk(file, copy, fault))
        std::fprintf(stderr, "copy failed\n");
    steps.copyMs = bench::MsSince(copying);
    return bench::MsSince(start);
}

template <typename Step>
double MedianOf(const std::vector<Step> &runs, double Step::*ms)
{
    std::vector<double> values;
    for (const Step &run : runs)
        values.push_back(run.*ms);
    return bench::Median(values);
}

// The control database of the base folder, listing the big year's dossier.
void WriteControlDatabase()
{
    const QString path = platform::NativePath(QStringLiteral("c:\\Tavrin-cpt\\tavctl.mdb"));
    QFile::remove(path);
    auto db = platform::db::Database::Create(path, app::ControlSchema());
    auto dossiers = db->OpenTable(QStringLiteral("dossier"));
    dossiers->AddNew();
    dossiers->SetField(QStringLiteral("code"), QStringLiteral("BY"));
    dossiers->SetField(QStringLiteral("Lib"), QStringLiteral("big year"));
    dossiers->Update();
}

void Measure(int lines)
{
    bench::BigYear year;
    year.lines = lines;
    bench::BigYearSession session(year);
    WriteControlDatabase();
    const QString folder = session.Folder() + QStringLiteral("/sauv");
    QDir().mkpath(folder);
    const QString reference = session.Folder() + QStringLiteral("/reference.mdb");
    QString told;
    platform::hooks().messageBox = [&told](const QString &text, platform::MsgButtons,
                                           const QString &) {
        told = text;
        return platform::MsgAnswer::OK;
    };
    std::printf("dossier of %d lines, %.1f MB\n", year.lines,
                double(QFileInfo(session.DossierFile()).size()) / (1024 * 1024));
    for (const bool open : {true, false}) {
        if (!session.Open() || !app::OpenControlDatabase()) {
            std::fprintf(stderr, "cannot open the databases\n");
            std::exit(1);
        }
        if (!open) {
            app::CloseDossierDatabase();
            app::St().DossierFolder = app::St().BaseFolder;
            app::St().DossierCode.clear();
        }
        std::vector<app::BackupPhases> phases;
        std::vector<ReferenceSteps> steps;
        const bench::Interleaved backup = bench::InterleavedMs(
            Runs, [&] { app::BackupDatabases(folder, &phases.emplace_back()); },
            [&] { return CheckAndCopyMs(session.DossierFile(), reference, steps.emplace_back()); });
        const double ratio = backup.medianMs / backup.referenceMedianMs;
        std::printf("machine: %s\n", qPrintable(bench::MachineLoad()));
        std::printf("full check and kernel copy                 %8.1f ms  (check %.1f, copy "
                    "%.1f)\n",
                    backup.referenceMedianMs, MedianOf(steps, &ReferenceSteps::checkMs),
                    MedianOf(steps, &ReferenceSteps::copyMs));
        std::printf("backup, the dossier %-6s                %8.1f ms  (copy %.1f, check of the "
                    "copy %.1f, control database %.1f)\n",
                    open ? "open" : "closed", backup.medianMs,
                    MedianOf(phases, &app::BackupPhases::copyMs),
                    MedianOf(phases, &app::BackupPhases::checkMs),
                    MedianOf(phases, &app::BackupPhases::controlMs));
        std::printf("  %.2f x (goal <= %.1f): %s%s\n", ratio, Goal,
                    ratio <= Goal ? "met" : "NOT MET",
                    told == QLatin1String("sauvegarde OK") ? "" : "  BACKUP FAILED");
        session.Close();
    }
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    for (int lines : bench::LineCountsFromArgs(argc, argv))
        Measure(lines);
    bench::PrintLoad();
    return 0;
}
