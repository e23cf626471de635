#include "platform/system/paths.h"
#include "support/temp_base.h"

#include <gtest/gtest.h>

TEST(Paths, DriveCMapsToTheRootAndBack)
{
    testsupport::TempDrive drive;
    const QString native = platform::NativePath(QStringLiteral("c:\\Tavrin-cpt\\tavctl.mdb"));
    EXPECT_EQ(native, drive.path() + QStringLiteral("/Tavrin-cpt/tavctl.mdb"));
    EXPECT_EQ(platform::WindowsPath(native), QStringLiteral("c:\\Tavrin-cpt\\tavctl.mdb"));
    EXPECT_EQ(platform::NativePath(QStringLiteral("C:\\Tavrin-cpt\\")),
              drive.path() + QStringLiteral("/Tavrin-cpt/"));
    EXPECT_EQ(platform::NativePath(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x"));
}
