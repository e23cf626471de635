#include "platform/system/paths.h"
#include "support/temp_base.h"

#include <gtest/gtest.h>

TEST(Paths, DriveCMapsToTheRoot)
{
    testsupport::TempDrive drive;
    // The drive letter may be lower or upper case, and both map to the same folder.
    const QString native = platform::NativePath(QStringLiteral("c:\\Tavrin-cpt\\tavctl.mdb"));
    EXPECT_EQ(native, drive.path() + QStringLiteral("/Tavrin-cpt/tavctl.mdb"));
    // Checks how paths typed in the dossiers' Windows form, or with a leading "~", become paths on
    // this system, and how they are shown. A temporary drive from testsupport stands in for the
    // root of drive C:, and each test makes its own. NativePath turns backslashes into slashes and
    // keeps a trailing separator. ShownPath drops that separator, except from "/" itself.
    EXPECT_EQ(platform::NativePath(QStringLiteral("C:\\Tavrin-cpt\\")),
              drive.path() + QStringLiteral("/Tavrin-cpt/"));
    // A path that is already native passes through unchanged.
    EXPECT_EQ(platform::NativePath(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x"));
}

TEST(Paths, TildeIsTheHomeFolderAsInAShell)
{
    // Every tilde case expects drive.path(), so here the home folder resolves to the temporary
    // drive.
    testsupport::TempDrive drive;
    const struct {
        const char *typed;
        QString native;
    } cases[] = {
        {"~", drive.path() + QStringLiteral("/")},
        {"~/", drive.path() + QStringLiteral("/")},
        {"~/Documents", drive.path() + QStringLiteral("/Documents")},
        {"~\\Documents\\", drive.path() + QStringLiteral("/Documents/")},
        // Only a leading "~" alone or before a separator: another user's home, or a name.
        {"~marie/Documents", QStringLiteral("~marie/Documents")},
        {"/tmp/~/x", QStringLiteral("/tmp/~/x")},
        {"sauv~", QStringLiteral("sauv~")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::NativePath(QString::fromUtf8(c.typed)), c.native) << c.typed;
    // ShownPath also expands the tilde, and it drops the trailing separator that NativePath keeps.
    EXPECT_EQ(platform::ShownPath(QStringLiteral("~/Documents/")),
              drive.path() + QStringLiteral("/Documents"));
}

TEST(Paths, ShownAsTheFileManagerShowsThem)
{
    testsupport::TempDrive drive;
    const struct {
        const char *path;
        QString shown;
    } cases[] = {
        {"c:\\Tavrin-cpt\\", drive.path() + QStringLiteral("/Tavrin-cpt")},
        {"c:\\Tavrin-cpt\\D1\\tavcptdb.mdb",
         drive.path() + QStringLiteral("/Tavrin-cpt/D1/tavcptdb.mdb")},
        {"c:\\", drive.path()},
        {"/media/marie/CLE/", QStringLiteral("/media/marie/CLE")},
        {"/", QStringLiteral("/")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::ShownPath(QString::fromUtf8(c.path)), c.shown) << c.path;
}

TEST(Paths, TheRemovableDiskExampleIsWhereTheDesktopMountsTheUsersKey)
{
    // USER is saved and put back afterwards. When it was unset, it is put back as an empty value
    // rather than removed.
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "marie");
    EXPECT_EQ(platform::ExampleRemovableFolder(), QStringLiteral("/media/marie/CLE"));
    qputenv("USER", saved);
}
