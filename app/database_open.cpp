// Opening and repairing the databases.
#include "app/database_open.h"

#include "app/backup.h"
#include "app/database_notices.h"
#include "app/declared_layout.h"
#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/lost_years_numbers.h"
#include "app/piece_balance.h"
#include "app/recalc.h"
#include "app/repair_at_opening.h"
#include "app/repaired_dossier.h"
#include "app/row_write.h"
#include "app/schema.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/template_check.h"
#include "app/upgrade.h"
#include "platform/db/damage_mark.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/repair/repair_report.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace app {
namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::DbErrorKind;
using platform::db::OpenMode;
using platform::db::Recordset;
using platform::db::RepairFailure;
using platform::db::RepairReport;
using platform::db::RepairStep;
using platform::db::TableDef;
using Cursor = std::unique_ptr<Recordset> AppState::*;

struct TableCursor {
    const char *table;
    const char *index;
    Cursor cursor;
};

// In the order they are opened.
const TableCursor ControlCursors[] = {
    {"agent", "agent01", &AppState::RsAgent},
    {"dossier", "dossier01", &AppState::RsDossier},
    {"sauv", "sauv01", &AppState::RsSauv},
};

const TableCursor DossierCursors[] = {
    {"ajb", "ajb01", &AppState::RsAjb},
    {"crab", "crab01", &AppState::RsCrab},
    {"crabr", "crabr01", &AppState::RsCrabr},
    {"a2035", "a203501", &AppState::RsA2035},
    {"exo", "exo01", &AppState::RsExo},
    {"plancpt", "plancpt01", &AppState::RsPlancpt},
    {"soldcpt", "soldcpt01", &AppState::RsSoldcpt},
    {"typecr", "typecr01", &AppState::RsTypecr},
    {"ecr", "ecr01", &AppState::RsEcr},
    {"Moyenpaiement", "moyenpaiement1", &AppState::RsMoyenpaiement},
    {"entete", "entete01", &AppState::RsEntete},
    {"fic", "fic01", &AppState::RsFic},
};

// A database of the program: where the state keeps it, its open flag and its cursors, and
// whether its full check runs after the opening (a dossier of several busy years is large; the
// control database is small and checked in full as it opens).
struct DatabaseSlot {
    std::unique_ptr<Database> AppState::*db;
    bool AppState::*open;
    std::span<const TableCursor> cursors;
    bool checkLater;
};

const DatabaseSlot Control{&AppState::DbControl, &AppState::ControlDbOpen, ControlCursors, false};
const DatabaseSlot Dossier{&AppState::DbDossier, &AppState::DossierDbOpen, DossierCursors, true};

QString InBase(const char *file)
{
    return platform::NativePath(St().BaseFolder + QLatin1String(file));
}

QString ControlPath()
{
    return InBase(ControlDbFile);
}

}   // namespace

QString DossierPath()
{
    return platform::NativePath(St().DossierFolder + QLatin1String(DossierDbFile));
}

namespace {

void CloseSlot(const DatabaseSlot &slot)
{
    AppState &s = St();
    for (const TableCursor &c : slot.cursors)
        (s.*(c.cursor)).reset();
    if (s.*slot.db)
        (s.*slot.db)->Close();
    (s.*slot.db).reset();
    s.*slot.open = false;
}

// The check made after the opening found the file damaged: the user is told at once. The
// file, marked, is checked in full at its next opening, and so goes through the repair. A
// damage already repaired (the opening's own write was refused, and the file went to the repair
// there and then) is not told. A page the disk could not read, even read again, is told as the
// disk's fault: the file may be sound, and nothing sends it to the repair.
void TellCheckNews(const QString &nativePath, platform::db::CheckFound found)
{
    using platform::db::CheckFound;
    const QString shown = platform::ShownPath(nativePath);
    if (found == CheckFound::ReadFault) {
        platform::MsgBox(ReadFaultWhileOpenNotice(shown));
        return;
    }
    const bool marked = found == CheckFound::Damage;
    if (marked && !platform::db::IsMarkedDamaged(nativePath))
        return;
    platform::MsgBox(
        DamageFoundNotice(shown, platform::ShownPath(QFileInfo(nativePath).path()), marked));
}

// The pieces the repair's notice named at this opening of the dossier: the check made after it
// does not name them again.
QList<PieceToCheck> &NamedByRepair()
{
    static QList<PieceToCheck> pieces;
    return pieces;
}

// The check made after the opening found pieces that do not balance, the file itself sound: the
// user is told at once which, and what to do; nothing is marked for repair.
void TellUnbalancedFound(const QString &nativePath, const QList<QVariantList> &rows)
{
    AppState &s = St();
    if (!s.DbDossier)
        return;
    QList<PieceToCheck> pieces;
    try {
        pieces = UnbalancedOfPass(*s.DbDossier, rows);
    } catch (const DbError &) {
        return;   // a read that fails is told by the act that meets it
    }
    pieces.removeIf([](const PieceToCheck &p) { return NamedByRepair().contains(p); });
    if (!pieces.isEmpty())
        platform::MsgBox(UnbalancedFoundNotice(platform::ShownPath(nativePath), pieces,
                                               YearsOf(pieces), AnyYearClosed(pieces)));
}

// A write refused by a file found damaged, before the news of the damage was told, tells that
// news (its own answer then comes with it): one text for one damage.
void TellWriteRefused(const QString &nativePath, platform::db::WriteRefusal why)
{
    if (why == platform::db::WriteRefusal::FoundDamaged)
        platform::MsgBox(DamageFoundNotice(platform::ShownPath(nativePath),
                                           platform::ShownPath(QFileInfo(nativePath).path()),
                                           platform::db::IsMarkedDamaged(nativePath), true));
    else
        platform::MsgBox(WriteRefusedNotice(platform::ShownPath(nativePath), why));
}

// Replaces what the slot holds: a handle still open on the file would hold its lock against
// the new opening.
void OpenSlot(const DatabaseSlot &slot, const QString &path)
{
    AppState &s = St();
    CloseSlot(slot);
    // The dossier's check after the opening also sums every piece's lines, in one pass.
    s.*slot.db = slot.checkLater ? Database::Open(path, OpenMode::Shared, TellCheckNews,
                                                  {EveryPieceBalanceSql(), TellUnbalancedFound})
                                 : Database::Open(path, OpenMode::Shared);
    s.*slot.open = true;
    for (const TableCursor &c : slot.cursors) {
        s.*(c.cursor) = (s.*slot.db)->OpenTable(QLatin1String(c.table));
        (s.*(c.cursor))->SetIndex(QLatin1String(c.index));
    }
}

// How an opening went. A file held by another running copy is never taken for a damaged one:
// it is not repaired, and the user is told the program is already open. Nor is a file whose
// write the disk refused (full, or an I/O error), nor one the disk could not read: the file may
// be sound, the disk is at fault.
enum class Outcome { Opened, HeldElsewhere, DiskFault, ReadFault, Failed };

// Runs an opening; on a failure (other than the end of the program) closes what it left
// half-open, so that nothing stays on the file while it is repaired.
// `held` receives the file another copy holds, when known; `fault` the disk's fault.
template <typename Opening>
Outcome Attempt(const DatabaseSlot &slot, Opening opening, QString *held = nullptr,
                std::optional<platform::WriteFault> *fault = nullptr)
{
    try {
        opening();
        // A write the opening itself made and that was refused is told as the opening's
        // failure; from here on, each refused write is told as it comes.
        (St().*slot.db)->OnWriteRefused(TellWriteRefused);
        return Outcome::Opened;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const DbError &e) {
        CloseSlot(slot);
        if (held)
            *held = e.file;
        if (e.kind == DbErrorKind::ReadError)
            return Outcome::ReadFault;
        if (const auto diskFault = platform::db::WriteFaultOf(e)) {
            if (fault)
                *fault = diskFault;
            return Outcome::DiskFault;
        }
        return e.kind == DbErrorKind::Busy ? Outcome::HeldElsewhere : Outcome::Failed;
    } catch (const std::exception &) {
        CloseSlot(slot);
        return Outcome::Failed;
    }
}

// An opening that failed on a page the disk could not read, or on damage, may find the file
// whole when it reads it again (a read fault that passed): it is made once more before the file
// is judged, so that a sound file is never repaired for one read fault.
template <typename Opening>
Outcome AttemptReadingAgain(const DatabaseSlot &slot, Opening opening, QString *held = nullptr,
                            std::optional<platform::WriteFault> *fault = nullptr)
{
    const Outcome outcome = Attempt(slot, opening, held, fault);
    if (outcome != Outcome::ReadFault && outcome != Outcome::Failed)
        return outcome;
    return Attempt(slot, opening, held, fault);
}

// Gives the table of `rs` (a cursor of `db`) its one row, with `values` (field, value), when it
// has none, and leaves `rs` on that row. The row is added as an act of its own: when the disk
// fails at its commit, what the file holds tells whether the row was kept, and a kept row is no
// failure. A file the system does not let be written (a new dossier on a disk mounted
// read-only) is no damaged one: the row is held in memory for this opening, read as the written
// one would be, and the file stays as it is.
void AddOnlyRowWhenEmpty(Database &db, Recordset &rs,
                         const QList<std::pair<QString, QVariant>> &values)
{
    if (rs.RecordCount() == 0) {
        if (db.RefusesWriting()) {
            db.HoldRowInMemory(rs.Definition().name, values);
        } else {
            WriteRow(db, rs, [&rs, &values] {
                WaitAddNew(rs);
                for (const auto &[field, value] : values)
                    rs.SetField(field, value);
                rs.Update();
            });
        }
    }
    rs.MoveFirst();
}

// Opens tavctl.mdb and its three tables; sauv receives its one row when empty.
void OpenControlTables()
{
    AppState &s = St();
    OpenSlot(Control, ControlPath());
    CheckDeclaredFields(*s.DbControl, ControlSchema());
    AddOnlyRowWhenEmpty(*s.DbControl, *s.RsSauv, {{fields::chemin, QString("")}});
}

// Opens the dossier database at `path` (DossierFolder's, or a repaired one not yet in its place).
void OpenDossierTablesAt(const QString &path)
{
    AppState &s = St();
    OpenSlot(Dossier, path);
    // A damaged field name is met by no check of the engine's: the file reads as sound.
    CheckDeclaredFields(*s.DbDossier, DossierSchema());
    QList<std::pair<QString, QVariant>> identity{{fields::enr, 1}};
    for (const QString &field :
         {fields::nom, fields::nomc, fields::ad1, fields::ad3, fields::cp, fields::tel, fields::fax,
          fields::siren, fields::ape, fields::lig1, fields::lig2, fields::lig3, fields::notva})
        identity.append({field, QString("")});
    AddOnlyRowWhenEmpty(*s.DbDossier, *s.RsEntete, identity);
}

void OpenDossierTables()
{
    OpenDossierTablesAt(DossierPath());
}

// What the repaired dossier was given before it took the damaged one's place.
struct RepairedDossier {
    // Why its totals were not rebuilt, in the user's words (empty when no line explains it);
    // none when they were.
    std::optional<QString> notRebuilt;
    DossierFindings findings;   // what its books say to check against the papers
};

// The repaired dossier's totals follow the lines the repair kept, whatever was lost. They are
// recalculated in the repaired file before it takes the damaged one's place; the recalculation
// lowers no piece counter below what the damaged file's years held, and none stays below a piece
// number a line kept or set aside bears or that a line's witnesses agree on, however many lines
// they tell: a number that may stand in a FEC file already filed is never given again, and none
// is skipped on one damaged witness's word. A repaired file that does not open, or whose writes the disk refused, stops the repair, with the files
// as they were. A recalculation that the lines themselves refuse (an amount past the largest,
// an account longer than its field) leaves the totals as the repair read them, and the repaired
// file takes its place all the same.
void FinishRepaired(const QString &repairedPath, const RepairReport &report,
                    RepairedDossier &repaired)
{
    try {
        OpenDossierTablesAt(repairedPath);
    } catch (const platform::ProgramEnded &) {
        CloseSlot(Dossier);
        throw;
    } catch (const std::exception &e) {
        CloseSlot(Dossier);
        throw RebuildRefused(QString::fromUtf8(e.what()), platform::db::WriteFaultOf(e));
    }
    try {
        const QStringList yearsMended = MendYearNumbers(report);
        // The totals as the damaged file stored them witness the lines it held last: read
        // before the recalculation replaces them.
        const auto stored = std::find_if(
            report.tables.cbegin(), report.tables.cend(),
            [](const platform::db::RepairedTable &t) { return t.Is(QLatin1String("soldcpt")); });
        const QList<TotalOffItsLines> totalsOff = TotalsOffTheirLines(stored != report.tables.cend()
                                                                      && !stored->RowsLost());
        const Recalculation recalculation = RecalculateTotals();
        if (recalculation.fault) {
            CloseSlot(Dossier);
            throw RebuildRefused(QStringLiteral("the totals were not written"),
                                 recalculation.fault);
        }
        if (!recalculation.done)
            repaired.notRebuilt = recalculation.why;
        BooksRead books = ReadBooks();
        RaiseToWitnessedPieces(report, books.highest);
        // The numbers given in a year that lost its row wait beside the file for its creation.
        if (!KeepNumbersOfLostYears(DossierPath(), KeepPieceCountersAtLeast(books.highest)))
            throw RebuildRefused(QStringLiteral("cannot keep the numbers of years lost"),
                                 platform::WriteFault::WriteError);
        repaired.findings = std::move(books.findings);
        AddTotalsOff(totalsOff, repaired.findings);
        if (!yearsMended.isEmpty())
            repaired.findings.rowsToCheck
                << DossierFindings::RowsToCheck{QStringLiteral("exo"), yearsMended};
    } catch (const platform::ProgramEnded &) {
        CloseSlot(Dossier);
        throw;
    } catch (const RepairFailure &) {
        throw;
    } catch (const std::exception &e) {
        CloseSlot(Dossier);
        throw RebuildRefused(QString::fromUtf8(e.what()), platform::db::WriteFaultOf(e));
    }
    CloseSlot(Dossier);
}

// The upgrade of one database from a template; false when it did not run.
bool Upgrade(const QString &templatePath, const QString &targetPath,
             const QList<platform::db::TableDef> &schema)
{
    const UpgradeFunction &upgrade = UpgradeHook();
    return upgrade ? upgrade(templatePath, targetPath, schema) : false;
}

// A template that becomes a database: a copy the disk refused is a disk fault, told as one, and
// leaves no part of itself to be taken for a damaged database.
void CopyFile(const QString &from, const QString &to)
{
    std::optional<platform::WriteFault> fault;
    if (!platform::CopyReplacing(from, to, fault))
        throw DbError(QStringLiteral("cannot copy %1 to %2").arg(from, to),
                      fault ? platform::db::KindOf(*fault) : DbErrorKind::Other);
}

void RemoveFile(const QString &path)
{
    if (!QFile::remove(path))
        throw DbError(QStringLiteral("cannot delete %1").arg(path));
}

QByteArray Digest(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    return hash.result();
}

// A template serves only when it holds the program's whole structure. One that does not is left
// in place and reported once, as the cause: not at every start, and not once per database.
bool IsUsableTemplate(const QString &templatePath, const QList<platform::db::TableDef> &schema)
{
    if (TemplateHoldsSchema(templatePath, schema))
        return true;
    const QByteArray digest = Digest(templatePath);
    if (!WasTemplateRefused(templatePath, digest)) {
        platform::MsgBox(RefusedTemplateNotice(platform::ShownPath(templatePath)));
        RememberRefusedTemplate(templatePath, digest);
    }
    return false;
}

// The template upgrades the database at target, or becomes it when there is none; true when it
// has served.
bool ServeTemplate(const QString &templatePath, const QString &target,
                   const QList<platform::db::TableDef> &schema)
{
    if (QFile::exists(target))
        return Upgrade(templatePath, target, schema);
    CopyFile(templatePath, target);
    return true;
}

// The control template: upgrades tavctl.mdb, or becomes it. The template goes once it has served.
void ApplyControlTemplate()
{
    const QString templatePath = InBase(ControlTemplateFile);
    St().UpgradingDossier = false;
    if (QFile::exists(templatePath) && IsUsableTemplate(templatePath, ControlSchema())
        && ServeTemplate(templatePath, ControlPath(), ControlSchema()))
        RemoveFile(templatePath);
}

// The dossier template: upgrades (or becomes) the root copy, then upgrades every listed dossier
// that has a database. It goes once it has served every one of them. A dossier whose code is no
// folder name is passed over with a message (it cannot be opened either).
void ApplyDossierTemplate()
{
    AppState &s = St();
    const QString templatePath = InBase(DossierTemplateFile);
    if (!QFile::exists(templatePath) || !IsUsableTemplate(templatePath, DossierSchema()))
        return;
    s.UpgradingDossier = false;
    bool served = ServeTemplate(templatePath, InBase(DossierDbFile), DossierSchema());
    Recordset &dossiers = *s.RsDossier;
    dossiers.SetIndex(QStringLiteral("dossier01"));
    if (dossiers.RecordCount() > 0) {
        for (Recordset &dossier : dossiers.Rows()) {
            const QString code = dossier.Field(fields::code).toString();
            if (!IsValidDossierCode(code)) {
                platform::MsgBox(InvalidDossierCodeMessage(code));
                continue;
            }
            const QString target = platform::NativePath(s.BaseFolder + code + QLatin1Char('\\')
                                                        + QLatin1String(DossierDbFile));
            if (!QFile::exists(target))
                continue;
            s.UpgradingDossier = true;
            served = Upgrade(templatePath, target, DossierSchema()) && served;
        }
    }
    if (served)
        RemoveFile(templatePath);
}

// How many times the file at the name is judged again when another running copy of the program
// replaced the one judged damaged before its repair could begin, or another program wrote it
// while it was repaired.
constexpr int JudgedAgain = 3;

// The repaired file opened at the name, read again after a read that failed, as at the first
// opening; else the sentence of its notice that says why it did not open.
template <typename Opening>
std::optional<QString> Reopen(const DatabaseSlot &slot, Opening opening)
{
    std::optional<platform::WriteFault> fault;
    switch (AttemptReadingAgain(slot, opening, nullptr, &fault)) {
    case Outcome::Opened:
        return std::nullopt;
    case Outcome::ReadFault:
        return RepairedNotOpened(platform::WriteFault::ReadError);
    case Outcome::DiskFault:
        return RepairedNotOpened(fault);
    case Outcome::HeldElsewhere:
        return RepairedNotOpened({}, true);
    case Outcome::Failed:
        break;
    }
    return RepairedNotOpened({});
}

// The repaired dossier, at its name, is opened and its repair told (`shown`: its path as the user
// sees it); whatever fails between the moves and the notice, the notice is told, and the mark of
// the repair goes only once it is. True when the dossier opened.
bool TellRepaired(const QString &shown, const RepairReport &report, qint32 stamp,
                  RepairedDossier &repaired)
{
    std::optional<QString> notReopened = Reopen(Dossier, OpenDossierTables);
    try {
        AddWitnessed(report, repaired.findings);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        // The notice tells what was found before the failure, and the rows the witnesses told
        // in its counts.
    }
    NamedByRepair() = repaired.findings.pieces;
    QString kept;
    try {
        kept = CopyKeptAtNextBackup(DossierPath(), St().DossierCode, stamp);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        // Without the backup's name, the notice still tells the repair.
    }
    TellRepairOnce(
        DossierPath(),
        RepairedNotice(shown, report,
                       repaired.notRebuilt
                           ? TotalsAfterRepair{TotalsAfterRepair::Kept, *repaired.notRebuilt}
                           : TotalsAfterRepair{TotalsAfterRepair::Recalculated, {}},
                       !notReopened, repaired.findings, notReopened.value_or(QString()))
            + BackupKeptAfterRepairNotice(kept));
    return !notReopened;
}

}   // namespace

void CloseControlDatabase()
{
    CloseSlot(Control);
}

void CloseDossierDatabase()
{
    CloseSlot(Dossier);
}

namespace {

bool OpenControl(bool tellWriteProtected)
{
    Outcome outcome = Outcome::Failed;
    // The file another copy holds: the control database, or a dossier's one that the dossier
    // template upgrades.
    QString held;
    std::optional<platform::WriteFault> fault;
    try {
        ApplyControlTemplate();
        outcome = AttemptReadingAgain(
            Control,
            [] {
                OpenControlTables();
                ApplyDossierTemplate();
            },
            &held, &fault);
    } catch (const DbError &e) {
        // The templates' own failures are unexpected errors, but for another copy holding a file
        // and a disk that refused the control template's copy.
        fault = platform::db::WriteFaultOf(e);
        if (!fault && e.kind != DbErrorKind::Busy)
            throw;
        outcome = fault ? Outcome::DiskFault : Outcome::HeldElsewhere;
        held = e.file;
    }
    if (outcome == Outcome::Opened) {
        TellUntoldRepair(ControlPath(), *St().DbControl, {});
        if (tellWriteProtected && St().DbControl->RefusesWriting())
            platform::MsgBox(WriteProtectedNotice(platform::ShownPath(ControlPath())));
        return true;
    }
    if (outcome == Outcome::HeldElsewhere) {
        platform::MsgBox(
            AlreadyOpenNotice(platform::ShownPath(held.isEmpty() ? ControlPath() : held)));
        return false;
    }
    if (outcome == Outcome::DiskFault) {
        platform::MsgBox(DiskFaultAtOpeningNotice(platform::ShownPath(ControlPath()), fault));
        return false;
    }
    if (outcome == Outcome::ReadFault) {
        platform::MsgBox(
            ReadFaultAtOpeningNotice(platform::ShownPath(held.isEmpty() ? ControlPath() : held)));
        return false;
    }
    if (QFile::exists(ControlPath()) && RepairControlDatabase())
        return true;
    platform::MsgBox(QString::fromUtf8(
        "Pb base de données tavtcl.mdb - illisible - procèder à une restauration"));
    return false;
}

}   // namespace

bool OpenControlDatabase()
{
    return OpenControl(true);
}

bool ReopenControlDatabase()
{
    return OpenControl(false);
}

bool RepairControlDatabase()
{
    RepairEnd end;
    for (int judged = 0; judged < JudgedAgain; ++judged) {
        end = RepairFile(ControlPath(), ControlSchema(), true,
                         platform::db::IdentityOf(ControlPath()));
        if (end.replaced || end.written) {
            // Another copy repaired it meanwhile, or the writes that stopped this repair made
            // it whole: the file at the name may open as it is.
            if (Attempt(Control, OpenControlTables) == Outcome::Opened) {
                TellOvertakenRepair(platform::ShownPath(ControlPath()), end,
                                    TellUntoldRepair(ControlPath(), *St().DbControl, {}));
                return true;
            }
            continue;
        }
        if (!end.report)
            return false;
        const std::optional<QString> notReopened = Reopen(Control, OpenControlTables);
        TellRepairOnce(
            ControlPath(),
            RepairedNotice(platform::ShownPath(ControlPath()), *end.report,
                           TotalsAfterRepair{TotalsAfterRepair::NotConcerned, {}}, !notReopened, {},
                           notReopened.value_or(QString()))
                + BackupKeptAfterRepairNotice(CopyKeptAtNextBackup(ControlPath(), {}, end.stamp)));
        return !notReopened;
    }
    platform::MsgBox(GaveUpNotice(platform::ShownPath(ControlPath()), end));
    return false;
}

bool OpenDossierDatabase()
{
    St().FiscalYearOpen = false;
    NamedByRepair().clear();
    const QString path = platform::ShownPath(DossierPath());
    // The file the opening finds damaged is the one repaired: another running copy of the
    // program may repair it and put its own file at the name meanwhile, and that file is judged
    // again, as a new opening would.
    RepairEnd end;
    for (int judged = 0; judged < JudgedAgain; ++judged) {
        const std::optional<platform::db::FileIdentity> opened = platform::db::IdentityOf(
            DossierPath());
        const bool marked = platform::db::IsMarkedDamaged(DossierPath());
        std::optional<platform::WriteFault> fault;
        Outcome outcome = AttemptReadingAgain(Dossier, OpenDossierTables, nullptr, &fault);
        // A file an earlier check found damaged, which its full check now finds sound, may have
        // lost every write of an act but the totals': its lines are then an older copy that the
        // stored totals still disagree with. It goes through the repair, whose notice names
        // those accounts before the totals are recalculated.
        if (outcome == Outcome::Opened && marked && !St().DbDossier->RefusesWriting()
            && !TotalsOffTheirLines(true).isEmpty()) {
            CloseSlot(Dossier);
            outcome = Outcome::Failed;
        }
        if (outcome == Outcome::Opened) {
            TellOvertakenRepair(path, end,
                                TellUntoldRepair(DossierPath(), *St().DbDossier, St().DossierCode));
            if (St().DbDossier->RefusesWriting())
                platform::MsgBox(WriteProtectedNotice(path));
            return true;
        }
        if (outcome == Outcome::ReadFault) {
            platform::MsgBox(ReadFaultAtOpeningNotice(path));
            return false;
        }
        if (outcome == Outcome::HeldElsewhere) {
            platform::MsgBox(AlreadyOpenNotice(path));
            return false;
        }
        if (outcome == Outcome::DiskFault) {
            platform::MsgBox(DiskFaultAtOpeningNotice(path, fault));
            return false;
        }
        if (judged == 0)
            platform::MsgBox(QString::fromUtf8("la base de données tavcptdb.mdb a été "
                                               "endommagée: le logiciel va essayer de la "
                                               "réparer"));
        RepairedDossier repaired;
        end = RepairFile(DossierPath(), DossierSchema(), false, opened,
                         [&repaired](const QString &fresh, const RepairReport &report) {
                             FinishRepaired(fresh, report, repaired);
                         });
        if (end.replaced || end.written)
            continue;
        if (!end.report)
            return false;
        return TellRepaired(path, *end.report, end.stamp, repaired);
    }
    platform::MsgBox(GaveUpNotice(path, end));
    return false;
}

}   // namespace app
