#include "support/act_faults.h"

#include "app/lock_wait.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "support/failing_sync.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

namespace testsupport {
namespace {

using platform::db::Database;
using platform::db::Recordset;

// The database at `path`, or none with the reason added to `said`.
std::unique_ptr<Database> OpenOrSay(const QString &path, QStringList &said)
{
    try {
        return Database::Open(path);
    } catch (const platform::db::DbError &e) {
        said << QStringLiteral("cannot open: ") + QString::fromUtf8(e.what());
        return nullptr;
    }
}

QStringList DatabaseRows(const QString &path)
{
    QStringList rows;
    const std::unique_ptr<Database> db = OpenOrSay(path, rows);
    if (!db)
        return rows;
    for (const QString &table : db->TableNames()) {
        auto rs = db->OpenTable(table);
        rows << QStringLiteral("table %1: %2 rows").arg(table).arg(rs->RecordCount());
        if (rs->RecordCount() == 0)
            continue;
        const int fields = int(rs->Definition().fields.size());
        for (Recordset &row : rs->Rows()) {
            QStringList values{QString::number(row.Bookmark())};
            for (int i = 0; i < fields; ++i) {
                const QVariant v = row.FieldAt(i);
                values << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            rows << table + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The positions tried: every one, or `most` spread evenly from the first to the last.
QList<int> PositionsToTry(int count, int most)
{
    QList<int> positions;
    if (count <= most) {
        for (int p = 1; p <= count; ++p)
            positions << p;
        return positions;
    }
    for (int i = 0; i < most; ++i) {
        const int p = 1 + int(qint64(i) * (count - 1) / (most - 1));
        if (positions.isEmpty() || positions.last() != p)
            positions << p;
    }
    return positions;
}

void CopyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(path, target)) << path.toStdString();
    }
}

void PutBack(const QString &saved, const QString &folder)
{
    QDir(folder).removeRecursively();
    CopyFolder(saved, folder);
}

}   // namespace

bool FillDisk(const QString &path, int freeKiB)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    while (file.write(block) == block.size()) {
    }
    file.close();
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    const qint64 room = disk.bytesAvailable();
    const qint64 size = QFileInfo(path).size() + room - qint64(freeKiB) * 1024;
    return size >= 0 && QFile::resize(path, size);
}

namespace {

// The disk's cause of a refused write as the user reads it, written out here rather than taken
// from the program, which could word it otherwise.
QString CauseText(DiskFault fault)
{
    return fault == DiskFault::Full ? QStringLiteral(" : disque plein")
                                    : QStringLiteral(" : erreur d'écriture");
}

// Whether the message names a disk's cause, either of them.
bool NamesACause(const QString &message)
{
    return message.contains(CauseText(DiskFault::Full))
           || message.contains(CauseText(DiskFault::IoError));
}

// What the act told. The check made while the dossier is open tells of the books as they stand
// (a piece that does not balance) whenever its worker ends: that notice is not the act's.
QStringList ToldByTheAct(const Act &act)
{
    QStringList told = act.messages();
    told.removeIf([](const QString &m) {
        return m.startsWith(QString::fromUtf8("La vérification faite pendant votre travail"));
    });
    return told;
}

std::string Shown(const QStringList &messages)
{
    return messages.join(QLatin1Char('\n')).toStdString();
}

}   // namespace

QStringList FolderState(const QString &nativeFolder)
{
    QStringList state;
    QStringList files;
    QDirIterator it(nativeFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QDir dirs(nativeFolder);
    QDirIterator folders(nativeFolder, QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList folderNames;
    while (folders.hasNext())
        folderNames << QStringLiteral("folder ") + dirs.relativeFilePath(folders.next());
    folderNames.sort();
    state << folderNames;
    for (const QString &path : files) {
        // A journal is its database's (an open one keeps it, emptied); one whose database is
        // gone is a leftover, which a new file of that name would take for its own.
        if (path.endsWith(QLatin1String("-journal"))) {
            if (!QFile::exists(path.chopped(int(qstrlen("-journal")))))
                state << dirs.relativeFilePath(path)
                             + QStringLiteral(": left without its database");
            continue;
        }
        const QString name = dirs.relativeFilePath(path);
        if (path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            for (const QString &row : DatabaseRows(path))
                state << name + QLatin1Char(':') + row;
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state << name + QStringLiteral(": unreadable");
            continue;
        }
        state << name + QLatin1Char(':')
                     + QString::fromLatin1(
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
    }
    return state;
}

QStringList BookFaults(const QString &nativePath)
{
    QStringList faults;
    const std::unique_ptr<Database> db = OpenOrSay(nativePath, faults);
    if (!db)
        return faults;
    struct Sums {
        qint64 debit = 0, credit = 0;
    };
    std::map<std::tuple<qint64, QString, qint64>, qint64> pieces;   // (year, journal, piece)
    std::map<std::pair<qint64, QString>, Sums> accounts;            // (year, folded account)
    std::map<std::pair<qint64, bool>, qint64> lastPiece;            // (year, expense journal)
    auto ecr = db->OpenTable(QStringLiteral("ecr"));
    if (ecr->RecordCount() > 0) {
        for (Recordset &line : ecr->Rows()) {
            const qint64 year = line.Int(QStringLiteral("numex"));
            const QString journal = line.Text(QStringLiteral("jocod"));
            const qint64 piece = line.Int(QStringLiteral("pinum"));
            const qint64 cents = line.Cents(QStringLiteral("ecmon"));
            const bool debit = line.Text(QStringLiteral("ecsdc")) == QLatin1String("D");
            pieces[{year, journal, piece}] += debit ? cents : -cents;
            Sums &sums =
                accounts[{year, platform::db::FoldedText(line.Text(QStringLiteral("numcp")))}];
            (debit ? sums.debit : sums.credit) += cents;
            qint64 &last = lastPiece[{year, journal == QLatin1String("DP")}];
            last = std::max(last, piece);
        }
    }
    for (const auto &[key, balance] : pieces) {
        if (balance != 0)
            faults << QStringLiteral("piece %1 %2 of year %3 is off by %4 cents")
                          .arg(std::get<1>(key))
                          .arg(std::get<2>(key))
                          .arg(std::get<0>(key))
                          .arg(balance);
    }
    auto sold = db->OpenTable(QStringLiteral("soldcpt"));
    std::set<std::pair<qint64, QString>> totalled;
    if (sold->RecordCount() > 0) {
        for (Recordset &row : sold->Rows()) {
            const std::pair<qint64, QString> key{
                row.Int(QStringLiteral("numex")),
                platform::db::FoldedText(row.Text(QStringLiteral("numcp")))};
            totalled.insert(key);
            const Sums lines = accounts.count(key) ? accounts.at(key) : Sums{};
            const qint64 debit = row.Cents(QStringLiteral("debit"));
            const qint64 credit = row.Cents(QStringLiteral("credit"));
            if (debit != lines.debit || credit != lines.credit)
                faults << QStringLiteral("totals of %1 in year %2: %3 / %4, lines: %5 / %6")
                              .arg(row.Text(QStringLiteral("numcp")))
                              .arg(key.first)
                              .arg(debit)
                              .arg(credit)
                              .arg(lines.debit)
                              .arg(lines.credit);
        }
    }
    for (const auto &[key, sums] : accounts) {
        if (!totalled.count(key) && (sums.debit != 0 || sums.credit != 0))
            faults << QStringLiteral("no totals for %1 in year %2").arg(key.second).arg(key.first);
    }
    auto exo = db->OpenTable(QStringLiteral("exo"));
    if (exo->RecordCount() > 0) {
        for (Recordset &year : exo->Rows()) {
            const qint64 numex = year.Int(QStringLiteral("numex"));
            for (const bool expense : {true, false}) {
                const auto it = lastPiece.find({numex, expense});
                const qint64 counter = year.Int(expense ? QStringLiteral("pinumd")
                                                        : QStringLiteral("pinumr"));
                if (it != lastPiece.end() && counter < it->second)
                    faults << QStringLiteral("counter %1 of year %2 is %3, below piece %4")
                                  .arg(expense ? "pinumd" : "pinumr")
                                  .arg(numex)
                                  .arg(counter)
                                  .arg(it->second);
            }
        }
    }
    return faults;
}

namespace {

// What an act starts from and ends with when nothing fails: the files saved to be put back
// before each trial, and their states.
struct Baseline {
    QTemporaryDir saved;
    QString copy;
    QStringList before;
    QStringList after;       // judged with the databases open, as the trials are
    QStringList afterNext;   // once the next write is made too, the databases closed
    QStringList runMessages;
    QStringList nextMessages;
    int positions = 0;
};

// What the files hold now, the databases still open: a copy of the folder read back, its
// rollback journals played back as the next opening would, and the books of the copy's dossier.
struct Held {
    QStringList state;
    QStringList bookFaults;
};

Held HeldNow(const Act &act)
{
    QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("files"));
    CopyFolder(act.folder, copy);
    Held held;
    held.state = FolderState(copy);
    if (!act.dossierFile.isEmpty())
        held.bookFaults = BookFaults(
            QDir(copy).filePath(QDir(act.folder).relativeFilePath(act.dossierFile)));
    return held;
}

// While it lives, the lock wait's question is answered No, which ends the program (the test
// hook throws): a cursor left in its add or edit fails the trial instead of being waited for
// without end. The question still reaches the test's own hook, which records it.
class NoEndlessWait {
public:
    NoEndlessWait() : saved_(platform::hooks().messageBox)
    {
        platform::hooks().messageBox = [this](const QString &text, platform::MsgButtons buttons,
                                              const QString &title) {
            const platform::MsgAnswer answer = saved_(text, buttons, title);
            return text == QString::fromUtf8(app::LockQuestion) ? platform::MsgAnswer::No : answer;
        };
    }
    ~NoEndlessWait() { platform::hooks().messageBox = saved_; }
    NoEndlessWait(const NoEndlessWait &) = delete;
    NoEndlessWait &operator=(const NoEndlessWait &) = delete;

private:
    decltype(platform::hooks().messageBox) saved_;
};

// Runs one step of the user's (the act, its next write); it must not throw.
void Step(const Act &act, const std::function<void()> &step, const char *what)
{
    try {
        step();
    } catch (const std::exception &e) {
        ADD_FAILURE() << act.name.toStdString() << " (" << what << ") threw: " << e.what();
    }
}

// One run of the act from the saved files, with `arm` and `disarm` around it; the databases
// are left open.
template <typename Arm, typename Disarm>
void RunFrom(const Act &act, const Baseline &base, Arm arm, Disarm disarm)
{
    PutBack(base.copy, act.folder);
    act.open();
    act.clearMessages();
    arm();
    Step(act, act.run, "the act");
    disarm();
    if (act.screenAgrees)
        act.screenAgrees();
}

// The next write, in the same opening: it tells what it tells when nothing failed.
void MakeNextWrite(const Act &act, const Baseline &base)
{
    if (!act.next)
        return;
    act.clearMessages();
    Step(act, act.next, "its next write");
    EXPECT_EQ(ToldByTheAct(act), base.nextMessages)
        << "the next write after " << act.name.toStdString();
}

// Saves the files, runs the act once as it is (its positions counted), then its next write,
// and records the states and messages.
void TakeBaseline(const Act &act, Baseline &base)
{
    InstallFailingSync();
    act.close();
    base.copy = QDir(base.saved.path()).filePath(QStringLiteral("files"));
    CopyFolder(act.folder, base.copy);
    base.before = FolderState(act.folder);
    if (!act.dossierFile.isEmpty()) {
        EXPECT_EQ(BookFaults(act.dossierFile), QStringList())
            << "before " << act.name.toStdString();
    }
    RunFrom(
        act, base, [] { ArmNthFailure(0); },
        [&base] {
            base.positions = PositionsCounted();
            ArmNthFailure(0);
        });
    base.runMessages = ToldByTheAct(act);
    const Held held = HeldNow(act);
    base.after = held.state;
    EXPECT_NE(base.before, base.after) << act.name.toStdString() << " wrote nothing";
    EXPECT_FALSE(std::any_of(base.runMessages.begin(), base.runMessages.end(), NamesACause))
        << Shown(base.runMessages);
    EXPECT_EQ(held.bookFaults, QStringList()) << "after " << act.name.toStdString();
    if (act.next && act.sameOpening) {
        act.clearMessages();
        Step(act, act.next, "its next write");
        base.nextMessages = ToldByTheAct(act);
    }
    act.close();
    base.afterNext = FolderState(act.folder);
    if (act.next && act.sameOpening) {
        EXPECT_NE(base.after, base.afterNext)
            << "the next write after " << act.name.toStdString() << " wrote nothing";
    }
}

// The rows of `expected` that `state` lacks, and those it holds besides.
std::string Differences(const QStringList &expected, const QStringList &state)
{
    QStringList lost, added;
    for (const QString &row : expected)
        if (!state.contains(row))
            lost << row;
    for (const QString &row : state)
        if (!expected.contains(row))
            added << row;
    return (QStringLiteral("lost:\n") + lost.join(QLatin1Char('\n')) + QStringLiteral("\nadded:\n")
            + added.join(QLatin1Char('\n')))
        .toStdString();
}

enum class Outcome { Before, After, Neither };

// A run that kept nothing told what a run with no fault tells up to the refused write (a
// question asked before it), then the refusal, once, with the disk's cause of `fault`, and
// nothing else: an act that goes on (Act::goesOnWhenRefused) then tells the rest of what a run
// with no fault tells.
void ExpectRefusalTold(const Act &act, const Baseline &base, const QStringList &messages,
                       DiskFault fault)
{
    const QString cause = CauseText(fault);
    const auto refusal = std::find_if(messages.begin(), messages.end(), NamesACause);
    if (refusal == messages.end()) {
        ADD_FAILURE() << "nothing kept, and the user was not told the disk's cause \""
                      << cause.toStdString() << "\":\n"
                      << Shown(messages);
        return;
    }
    EXPECT_TRUE(refusal->contains(cause))
        << "the refusal names another cause than \"" << cause.toStdString()
        << "\": " << refusal->toStdString();
    EXPECT_TRUE(act.refusals.contains(*refusal))
        << "the refusal is told otherwise than the test writes it: " << refusal->toStdString();
    const int at = int(refusal - messages.begin());
    QStringList expected = base.runMessages.mid(0, at);
    expected << *refusal;
    if (act.goesOnWhenRefused)
        expected << base.runMessages.mid(at);
    EXPECT_EQ(messages, expected) << "nothing kept: the user is told what a run with no fault "
                                     "tells up to the refusal, then the refusal alone";
}

// After a trial whose failure was `fault`, the databases still open: the files hold the state
// of before or of after, the books are sound, the refusal was told when nothing was kept, and
// a run that kept the act told exactly what a run with no fault tells.
Outcome Judge(const Act &act, const Baseline &base, DiskFault fault, ActFaultsTried &tried)
{
    const QStringList messages = ToldByTheAct(act);
    const Held held = HeldNow(act);
    const QStringList &state = held.state;
    ++tried.tried;
    EXPECT_EQ(held.bookFaults, QStringList());
    if (state == base.before) {
        ++tried.before;
        ExpectRefusalTold(act, base, messages, fault);
        return Outcome::Before;
    }
    if (state == base.after) {
        ++tried.after;
        EXPECT_EQ(messages, base.runMessages)
            << "kept, yet the user was told otherwise than when nothing fails";
        return Outcome::After;
    }
    ADD_FAILURE() << "neither before nor after; from before, " << Differences(base.before, state)
                  << "\nmessages: " << Shown(messages);
    return Outcome::Neither;
}

// The files hold `expected`, or the failure says how they differ.
void ExpectState(const QStringList &expected, const QStringList &state, const char *what)
{
    if (state != expected)
        ADD_FAILURE() << what << "; " << Differences(expected, state);
}

// The user goes on in the same opening after a trial: the act again when it was refused, then
// its next write; the files then hold what they hold when nothing fails. The databases are
// closed at the end.
void GoOn(const Act &act, const Baseline &base, Outcome outcome)
{
    if (act.sameOpening && outcome != Outcome::Neither) {
        if (outcome == Outcome::Before) {
            SCOPED_TRACE("the act again, in the same opening");
            act.clearMessages();
            Step(act, act.run, "the act again");
            EXPECT_EQ(ToldByTheAct(act), base.runMessages)
                << "the act again tells otherwise than a run with no fault";
            if (act.screenAgrees)
                act.screenAgrees();
            ExpectState(base.after, HeldNow(act).state, "the act again left another state");
        }
        MakeNextWrite(act, base);
    }
    act.close();
    if (act.sameOpening && outcome != Outcome::Neither)
        ExpectState(base.afterNext, FolderState(act.folder),
                    "going on after the trial left another state");
    if (!act.dossierFile.isEmpty()) {
        EXPECT_EQ(BookFaults(act.dossierFile), QStringList());
    }
}

}   // namespace

Act ActOn(const QString &name, const QString &folder, const QString &dossierFile,
          QStringList &messages)
{
    Act act;
    act.name = name;
    act.folder = folder;
    act.dossierFile = dossierFile;
    act.messages = [&messages] { return messages; };
    act.clearMessages = [&messages] { messages.clear(); };
    return act;
}

QStringList RefusalWith(const QString &message, const QString &end)
{
    return {message + CauseText(DiskFault::Full) + end,
            message + CauseText(DiskFault::IoError) + end};
}

ActFaultsTried TryEveryPosition(const Act &act, int most)
{
    const NoEndlessWait noEndlessWait;
    Baseline base;
    TakeBaseline(act, base);
    ActFaultsTried tried;
    tried.positions = base.positions;
    int turn = 0;
    for (const int position : PositionsToTry(base.positions, most)) {
        const DiskFault fault = turn++ % 2 == 0 ? DiskFault::Full : DiskFault::IoError;
        SCOPED_TRACE(QStringLiteral("%1, position %2 of %3%4")
                         .arg(act.name)
                         .arg(position)
                         .arg(base.positions)
                         .arg(CauseText(fault))
                         .toStdString());
        bool failed = false;
        RunFrom(
            act, base, [&] { ArmNthFailure(position, fault); },
            [&] {
                failed = NthFailed();
                ArmNthFailure(0);
            });
        EXPECT_TRUE(failed) << "the position was never reached";
        GoOn(act, base, Judge(act, base, fault, tried));
    }
    // The next act starts from the files of before this one, whatever the last run left.
    PutBack(base.copy, act.folder);
    act.open();
    return tried;
}

ActFaultsTried TryOnAShortDisk(const Act &act, const QList<int> &freeKiB)
{
    const NoEndlessWait noEndlessWait;
    Baseline base;
    TakeBaseline(act, base);
    ActFaultsTried tried;
    tried.positions = base.positions;
    const QString filler = QDir(act.folder).filePath(QStringLiteral("../filler"));
    for (const int kib : freeKiB) {
        SCOPED_TRACE(QStringLiteral("%1, %2 KiB free").arg(act.name).arg(kib).toStdString());
        RunFrom(
            act, base, [&] { ASSERT_TRUE(FillDisk(filler, kib)); }, [&] { QFile::remove(filler); });
        GoOn(act, base, Judge(act, base, DiskFault::Full, tried));
    }
    PutBack(base.copy, act.folder);
    act.open();
    return tried;
}

void ReportTried(const Act &act, const ActFaultsTried &tried)
{
    const QString figures = QStringLiteral("%1 positions, %2 tried: %3 before, %4 after")
                                .arg(tried.positions)
                                .arg(tried.tried)
                                .arg(tried.before)
                                .arg(tried.after);
    testing::Test::RecordProperty(act.name.toStdString(), figures.toStdString());
    std::cout << act.name.toStdString() << ": " << figures.toStdString() << "\n";
}

void TryEachAct(std::initializer_list<const Act *> acts, int most)
{
    for (const Act *act : acts)
        ReportTried(*act, TryEveryPosition(*act, most));
}

}   // namespace testsupport
