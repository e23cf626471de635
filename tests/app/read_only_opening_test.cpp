// A database the system does not let the program write, opened before its one row was ever
// written: the row is held in memory, the user is told the file is protected, and the file is
// never taken for damaged.
#include "app/row_write.h"
#include "app/ui/refused_write.h"
#include "database_open_fixture.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

using namespace dbopen;

// How the system refuses the writes: the file alone, its folder, or the whole disk.
enum class Protection { File, Folder, Mount };

const char *NameOf(Protection p)
{
    return p == Protection::File ? "file" : p == Protection::Folder ? "folder" : "mount";
}

// Every file under the base folder, with a digest of its bytes: what the opening must leave as
// it found.
QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        files << path + QLatin1Char(' ')
                     + QString::fromLatin1(
                         QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    files.sort();
    return files;
}

// One of the two databases, new (its one row not written yet).
struct Kind {
    const char *name;
    const char *file;   // under the base folder
    bool control;
    std::function<bool()> open;
    std::function<void()> close;
    // The one row, as the opening gives it.
    std::function<void()> expectHeldRow;
    // The cursor on that row, and a field and value a window saves in it.
    std::unique_ptr<Database> AppState::*db;
    std::unique_ptr<Recordset> AppState::*rs;
    const char *field;
    const char *value;
    // Saves the value in the row, as a window does.
    void write() const
    {
        Recordset &row = *(St().*rs);
        app::WriteRow(*(St().*db), row, [this, &row] {
            row.MoveFirst();
            row.Edit();
            row.SetField(QLatin1String(field), QString::fromUtf8(value));
            row.Update();
        });
    }
};

class ReadOnlyOpening : public DatabaseOpen {
protected:
    void TearDown() override
    {
        testsupport::RefuseWriting({});
        testsupport::MountReadOnly({});
        DatabaseOpen::TearDown();
    }
    void protect(Protection p, const QString &file)
    {
        switch (p) {
        case Protection::File:
            testsupport::RefuseWriting(QFile::encodeName(file));
            break;
        case Protection::Folder:
            testsupport::RefuseWriting(QFile::encodeName(QFileInfo(file).absolutePath()));
            break;
        case Protection::Mount:
            testsupport::MountReadOnly(QFile::encodeName(QDir(Base()).absolutePath()));
            break;
        }
    }
    static void unprotect()
    {
        testsupport::RefuseWriting({});
        testsupport::MountReadOnly({});
    }
};

const Kind Kinds[] = {
    {"dossier without its identity row", "D1/tavcptdb.mdb", false,
     [] {
         const bool opened = app::OpenDossierDatabase();
         if (St().DbDossier)
             St().DbDossier->WaitForCheck();
         QCoreApplication::sendPostedEvents();
         return opened;
     },
     [] { app::CloseDossierDatabase(); },
     [] {
         Recordset &entete = *St().RsEntete;
         ASSERT_EQ(entete.RecordCount(), 1);
         entete.MoveFirst();
         EXPECT_EQ(entete.Int(QStringLiteral("enr")), 1);
         for (const char *f : {"nom", "nomc", "ad1", "siren", "notva"})
             EXPECT_EQ(entete.Field(QLatin1String(f)), QVariant(QString(""))) << f;
         entete.Seek(QStringLiteral("="), {1});
         EXPECT_FALSE(entete.NoMatch());
     },
     &AppState::DbDossier, &AppState::RsEntete, "nom", "DUPONT"},
    {"control database without its backup row", "tavctl.mdb", true,
     [] { return app::OpenControlDatabase(); }, [] { app::CloseControlDatabase(); },
     [] {
         Recordset &sauv = *St().RsSauv;
         ASSERT_EQ(sauv.RecordCount(), 1);
         sauv.MoveFirst();
         EXPECT_EQ(sauv.Field(QStringLiteral("chemin")), QVariant(QString("")));
         EXPECT_EQ(St().RsDossier->RecordCount(), 1);
     },
     &AppState::DbControl, &AppState::RsSauv, "chemin", "/sauvegardes"},
};

// Opened, told once that nothing can be saved, the row read as the opening gives it; a save is
// refused with the same words, the files stay byte for byte as they were, and nothing is
// repaired. Once the file may be written, it opens with nothing said and takes its row; protected
// again, its row now in the file, it is told again.
TEST_F(ReadOnlyOpening, ANewDatabaseIsOpenedAndToldNeverRepaired)
{
    for (const Kind &kind : Kinds) {
        for (const Protection p : {Protection::File, Protection::Folder, Protection::Mount}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + NameOf(p));
            kind.close();
            QDir(Base()).removeRecursively();
            QDir().mkpath(Base());
            if (kind.control)
                MakeControl({QStringLiteral("A1")});
            else
                MakeDossier(QStringLiteral("D1"));
            const QString file = Base(QLatin1String(kind.file));
            const QString shown = platform::ShownPath(file);
            const QStringList before = FilesUnder(Base());
            messages.clear();

            protect(p, file);
            ASSERT_TRUE(kind.open());
            EXPECT_EQ(messages, QStringList{app::WriteProtectedNotice(shown)});
            kind.expectHeldRow();
            messages.clear();
            EXPECT_FALSE(app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                                              [&kind] { kind.write(); }));
            EXPECT_EQ(messages, QStringList{app::WriteRefusedNotice(
                                    shown, platform::db::WriteRefusal::WriteProtected)});
            kind.expectHeldRow();
            kind.close();
            EXPECT_EQ(FilesUnder(Base()), before);

            // Opened again, still protected: the same, the file still as it was.
            messages.clear();
            ASSERT_TRUE(kind.open());
            EXPECT_EQ(messages, QStringList{app::WriteProtectedNotice(shown)});
            kind.close();
            EXPECT_EQ(FilesUnder(Base()), before);
            // The control database opened again while the program runs (after a backup): what
            // was told at the start is not told again.
            if (kind.control) {
                messages.clear();
                ASSERT_TRUE(app::ReopenControlDatabase());
                EXPECT_TRUE(messages.isEmpty());
                kind.expectHeldRow();
                kind.close();
            }

            unprotect();
            messages.clear();
            ASSERT_TRUE(kind.open());
            EXPECT_TRUE(messages.isEmpty());
            kind.expectHeldRow();
            EXPECT_TRUE(app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                                             [&kind] { kind.write(); }));
            kind.close();

            // Its row written, it is told all the same.
            protect(p, file);
            messages.clear();
            ASSERT_TRUE(kind.open());
            EXPECT_EQ(messages, QStringList{app::WriteProtectedNotice(shown)});
            kind.close();
            unprotect();
        }
    }
}

}   // namespace
