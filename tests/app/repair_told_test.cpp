// Every repair is told once, and only a repair: by the opening that made it, or, cut short, by
// the next one; a repair that gives up (the file held by another copy, replaced, or written by
// another program) tells why and leaves nothing of itself; and the repaired file is read again,
// as at the first opening, when a read fails as it opens.
#include "database_open_fixture.h"

#include <optional>

namespace {

using namespace dbopen;
using platform::db::RepairMove;

class RepairTold : public DatabaseOpen {
protected:
    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }
    QString mark() const { return file() + QStringLiteral(".untold-repair"); }

    // Runs `judged` at the moment this copy has found the dossier damaged, before its repair.
    void whenJudgedDamaged(const std::function<void()> &judged)
    {
        const auto tell = platform::hooks().messageBox;
        platform::hooks().messageBox = [tell, judged, done = false](const QString &text,
                                                                    platform::MsgButtons buttons,
                                                                    const QString &title) mutable {
            if (!done && text == QString::fromUtf8(DossierDamaged)) {
                done = true;   // before the other copy is made: it inherits the hook
                judged();
            }
            return tell(text, buttons, title);
        };
    }
};

// Another copy repairs the dossier this one found damaged, and is killed once its repaired file
// has the name, before it could tell its repair. This copy's own attempt gives up, the file held
// by the other or replaced by it: it leaves the other's mark, and the repair is told once, by the
// opening that finds the repaired file.
TEST_F(RepairTold, ARepairAnotherCopyGaveUpOnIsToldAtTheNextOpening)
{
    const QByteArray damaged = MakeDamagedDossier();
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the file replaced" : "the file held");
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file(), damaged);
        std::optional<HeldCopy> other;
        int status = -1;
        whenJudgedDamaged([&] {
            other.emplace(RepairMove::Start, std::function<void()>{}, RepairMove::FolderSynced);
            if (replaced)
                status = other->Release();
        });
        messages.clear();
        const bool opened = app::OpenDossierDatabase();
        ASSERT_TRUE(other && other->Reached());
        if (!replaced) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(messages, (QStringList{QString::fromUtf8(DossierDamaged),
                                             app::AlreadyOpenNotice(file())}));
            status = other->Release();
            messages.clear();
            EXPECT_TRUE(app::OpenDossierDatabase());
        } else {
            EXPECT_TRUE(opened);
            messages.removeAll(QString::fromUtf8(DossierDamaged));
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(messages, QStringList{app::UntoldRepairNotice(file())});
        EXPECT_FALSE(QFileInfo::exists(mark()));
        EXPECT_EQ(Lines().size(), 4);
    }
}

// A mark that holds no stamp (empty, or cut short before it) or another file's stamp, beside a
// file never repaired: nothing is told, and the mark goes.
TEST_F(RepairTold, AMarkWithoutTheFilesStampTellsNothing)
{
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    for (const QByteArray &held :
         {QByteArray(),
          QByteArray("Base reparee : ce qui a ete repris sera dit a sa prochaine "
                     "ouverture.\n"),
          QByteArray("Base reparee : ce qui a ete repris sera dit a sa prochaine ouverture.\n"
                     "12345\n")}) {
        SCOPED_TRACE(held.toStdString());
        app::CloseDossierDatabase();
        WriteFile(mark(), held);
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(messages, QStringList());
        EXPECT_FALSE(QFileInfo::exists(mark()));
    }
}

// Another program keeps writing the dossier while it is repaired (lengthening it, or cutting it
// short): the repair gives up after three attempts, each stopped before its moves, and says the
// file is modified by another program; nothing is left beside the file.
TEST_F(RepairTold, AFileAnotherProgramKeepsWritingIsGivenUpAndTold)
{
    const QByteArray damaged = MakeDamagedDossier();
    const struct {
        const char *what;
        std::function<void(QFile &)> write;
    } writers[] = {
        {"lengthened", [](QFile &f) { f.resize(f.size() + 4096); }},
        {"cut short", [](QFile &f) { f.resize(f.size() - 1024); }},
    };
    for (const auto &w : writers) {
        SCOPED_TRACE(w.what);
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file(), damaged);
        int attempts = 0;
        platform::db::RepairMoveWatch() = [&](RepairMove reached) {
            if (reached != RepairMove::Start)
                return;
            ++attempts;
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            w.write(f);
        };
        messages.clear();
        const bool opened = app::OpenDossierDatabase();
        platform::db::RepairMoveWatch() = {};
        EXPECT_FALSE(opened);
        EXPECT_EQ(attempts, 3);
        EXPECT_EQ(messages, (QStringList{QString::fromUtf8(DossierDamaged),
                                         app::ModifiedElsewhereNotice(file())}));
        EXPECT_EQ(DossierFiles(), QStringList{"tavcptdb.mdb"});
    }
}

// The repaired file meets a read fault as it is opened at its name: read again, it opens when
// the fault passed; a fault that stays is named in the notice.
TEST_F(RepairTold, TheRepairedFileIsReadAgainAfterAReadFault)
{
    testsupport::InstallFailingSync();
    const QByteArray damaged = MakeDamagedDossier();   // lines labelled "LIBELLE"
    const struct {
        const char *what;
        int times;   // reads that fail, 0: every one
    } faults[] = {{"one read fault", 1}, {"a read fault that stays", 0}};
    for (const auto &f : faults) {
        SCOPED_TRACE(f.what);
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file(), damaged);
        platform::db::RepairMoveWatch() = [&](RepairMove reached) {
            if (reached == RepairMove::FolderSynced)
                testsupport::ArmReadFailure("LIBELLE", f.times, testsupport::ReadFault::IoError);
        };
        messages.clear();
        const bool opened = app::OpenDossierDatabase();
        platform::db::RepairMoveWatch() = {};
        testsupport::ArmReadFailure({});
        EXPECT_EQ(opened, f.times != 0);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].startsWith(
            QString::fromUtf8("La base de données %1 était endommagée : elle a été réparée.")
                .arg(file())));
        EXPECT_EQ(messages[1].contains(QString::fromUtf8("La base réparée n'a pu être ouverte : "
                                                         "erreur de lecture.\n")),
                  f.times == 0)
            << messages[1].toStdString();
    }
}

// The repair's notice is killed at each moment of its telling: before it shows (the mark still
// there), once it shows, and at the removal of the mark. The repair is told once in all.
TEST_F(RepairTold, ARepairIsToldOnceWhereverTheProgramIsKilled)
{
    const QByteArray damaged = MakeDamagedDossier();
    const QString repaired = QString::fromUtf8(
                                 "La base de données %1 était endommagée : elle a été réparée.")
                                 .arg(file());
    const struct {
        const char *what;
        bool shown;   // the notice's box ran its loop before the kill
        bool toldAgain;
    } kills[] = {
        {"before the notice shows", false, true},
        {"once the notice shows", true, false},
    };
    for (const auto &k : kills) {
        SCOPED_TRACE(k.what);
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file(), damaged);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::hooks().messageBox = [&](const QString &text, platform::MsgButtons,
                                               const QString &) {
                if (text.startsWith(repaired)) {
                    if (k.shown)
                        QCoreApplication::processEvents();
                    ::_exit(0);
                }
                return platform::MsgAnswer::OK;
            };
            app::OpenDossierDatabase();
            ::_exit(3);   // never told
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(QFileInfo::exists(mark()), k.toldAgain);
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(messages,
                  k.toldAgain ? QStringList{app::UntoldRepairNotice(file())} : QStringList());
        EXPECT_FALSE(QFileInfo::exists(mark()));
        EXPECT_EQ(Lines().size(), 4);
    }
}

// The mark of a repair not yet told is on the disk, with its name, before the repaired file
// takes the name: a power cut at the moves never leaves it empty.
TEST_F(RepairTold, TheMarkIsOnTheDiskBeforeTheMoves)
{
    const QByteArray damaged = MakeDamagedDossier();
    app::CloseDossierDatabase();
    WriteFile(file(), damaged);
    QStringList synced;
    const auto sync = platform::hooks().syncFile;
    platform::hooks().syncFile = [&synced, sync](int fd) {
        synced << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
        return sync(fd);
    };
    QStringList syncedBeforeMoves;
    platform::db::RepairMoveWatch() = [&](RepairMove reached) {
        if (reached == RepairMove::Start)
            syncedBeforeMoves = synced;
    };
    messages.clear();
    const bool opened = app::OpenDossierDatabase();
    platform::db::RepairMoveWatch() = {};
    platform::hooks().syncFile = sync;
    EXPECT_TRUE(opened);
    const int markSynced = syncedBeforeMoves.indexOf(QFileInfo(mark()).absoluteFilePath());
    ASSERT_GE(markSynced, 0) << syncedBeforeMoves.join(' ').toStdString();
    EXPECT_TRUE(syncedBeforeMoves.mid(markSynced).contains(Base(QStringLiteral("D1"))))
        << syncedBeforeMoves.join(' ').toStdString();
}

// The damaged file is replaced by a sound one while it is repaired (a backup put back by hand,
// a synchronisation tool): the repair gives up, the sound file opens, and the user is told what
// became of the repair begun.
TEST_F(RepairTold, ARepairOvertakenByASoundFileIsTold)
{
    MakeDossier(QStringLiteral("D2"));
    const QByteArray sound = Bytes(Base(QStringLiteral("D2/tavcptdb.mdb")));
    const QByteArray damaged = MakeDamagedDossier();
    app::CloseDossierDatabase();
    WriteFile(file(), damaged);
    platform::db::RepairMoveWatch() = [&](RepairMove reached) {
        if (reached != RepairMove::Start)
            return;
        const QString other = Base(QStringLiteral("D1/other.mdb"));
        WriteFile(other, sound);
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(),
                              QFile::encodeName(file()).constData()),
                  0);
    };
    messages.clear();
    const bool opened = app::OpenDossierDatabase();
    platform::db::RepairMoveWatch() = {};
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages, (QStringList{QString::fromUtf8(DossierDamaged),
                                     app::RepairOvertakenNotice(file(), false)}));
    app::CloseDossierDatabase();
    EXPECT_EQ(DossierFiles(), QStringList{"tavcptdb.mdb"});
}

}   // namespace
