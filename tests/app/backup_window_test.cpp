// The window Fsauv: the remembered folder, "Ok sauv." and "Annuler".
#include "app/database_open.h"
#include "app/schema.h"
#include "app/windows/backup_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/forms/labels.h"
#include "platform/system/paths.h"
#include "support/app_fixture.h"

namespace {

using app::St;

// Fixture: a fresh control database in the base folder, opened, plus a "sauv" folder beside the
// base folder, which both "c:\sauv\" and "~/sauv" reach in the tests below.
class FsauvWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), app::ControlSchema());
        ASSERT_TRUE(app::OpenControlDatabase());
        // Made so the typed folders exist. The checks for ../sauv/tavctl.mdb show that the backup
        // copy keeps the control database's file name.
        QDir().mkpath(Base(QStringLiteral("../sauv")));
    }
};

TEST_F(FsauvWindow, OkSavesIntoTheFolderTypedAndTheNextLoadShowsIt)
{
    {
        // Scoped so that this window is gone before the second Load, which must then show the
        // folder that the first window stored rather than its own state.
        app::Fsauv w;
        w.Load();
        // With no folder stored yet, the box starts empty.
        EXPECT_EQ(w.Text1->Text(), QString());
        // A folder that does not exist is refused with one message, and DialogResult stays false.
        w.Text1->SetText(QStringLiteral("c:\\nowhere"));
        w.Command1->SetValue(true);
        EXPECT_FALSE(St().DialogResult);
        EXPECT_EQ(
            messages,
            QStringList({QString::fromUtf8("Chemin non retrouvé ou périphérique indisponible!")}));
        // Cleared so that the next check sees only the message of the second attempt.
        messages.clear();
        w.Text1->SetText(QStringLiteral("c:\\sauv\\"));
        w.Command1->SetValue(true);
        EXPECT_TRUE(St().DialogResult);
        EXPECT_EQ(messages, QStringList({QStringLiteral("sauvegarde OK")}));
        EXPECT_TRUE(QFile::exists(Base(QStringLiteral("../sauv/tavctl.mdb"))));
    }
    // A new window whose Load reads back the stored folder.
    app::Fsauv w;
    w.Load();
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("c:\\sauv\\"));
    w.Text1->SetText(QStringLiteral("c:\\elsewhere"));
    // Command2 cancels: DialogResult stays false and the stored "chemin" keeps the earlier
    // "c:\sauv\", not the folder typed just before.
    w.Command2->SetValue(true);
    EXPECT_FALSE(St().DialogResult);
    St().RsSauv->MoveFirst();
    EXPECT_EQ(St().RsSauv->Text(QStringLiteral("chemin")), QStringLiteral("c:\\sauv\\"));
}

// The folder of the program's own databases is refused as it is picked, with the words why and
// where to go instead; the window stays, ready for another folder.
TEST_F(FsauvWindow, TheProgramsOwnFolderIsRefusedAndTheWindowStays)
{
    app::Fsauv w;
    w.Load();
    // This resolves to the base folder itself, as the expected message shows. A copy of tavctl.mdb
    // made there would be the file it copies.
    w.Text1->SetText(QStringLiteral("~/Tavrin-cpt"));
    w.Command1->SetValue(true);
    EXPECT_FALSE(St().DialogResult);
    // ShownPath gives the form of the base folder that the message prints. It appears three times
    // in that message.
    const QString base = platform::ShownPath(Base());
    EXPECT_EQ(messages,
              QStringList{QString::fromUtf8("Le dossier ") + base
                          + QString::fromUtf8(" ne peut recevoir la sauvegarde : la copie de ")
                          + base
                          + QString::fromUtf8("/tavctl.mdb y serait ce fichier lui-même, que la "
                                              "sauvegarde écraserait. Choisissez un dossier à "
                                              "part, hors de ")
                          + base
                          + QString::fromUtf8(", de préférence sur un autre disque (une clé USB "
                                              "par exemple).")});
    messages.clear();
    // After a refusal, the same window accepts another folder without being loaded again.
    w.Text1->SetText(QStringLiteral("~/sauv"));
    w.Command1->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(messages, QStringList({QStringLiteral("sauvegarde OK")}));
}

TEST_F(FsauvWindow, TildeTypedIsTheHomeFolder)
{
    app::Fsauv w;
    w.Load();
    // "~" is expanded, and "~/sauv" lands in the same folder as ../sauv beside the base folder.
    w.Text1->SetText(QStringLiteral("~/sauv"));
    w.Command1->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(messages, QStringList({QStringLiteral("sauvegarde OK")}));
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("../sauv/tavctl.mdb"))));
}

TEST_F(FsauvWindow, TheExampleIsTheUsersKeyAsTheDesktopMountsIt)
{
    // USER is set only while the window is built and is restored at once, so the example caption
    // is fixed at construction from USER.
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "marie");
    app::Fsauv w;
    qputenv("USER", user);
    QStringList examples;
    // Gathers every label caption that starts with "Exemple", so a second example label would show
    // up as an extra entry.
    for (const platform::Label *label : w.findChildren<platform::Label *>()) {
        if (label->Caption().startsWith(QStringLiteral("Exemple")))
            examples << label->Caption();
    }
    EXPECT_EQ(examples, QStringList{QStringLiteral("Exemple: /media/marie/CLE")});
}

}   // namespace
