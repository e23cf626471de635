// The help opener: which copy of a page opens, and what HelpPage holds afterwards.
#include "app/help.h"
#include "app/state.h"
#include "platform/system/hooks.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetState();
        app::St().BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
        QDir(drive_.path()).mkpath(QStringLiteral("Tavrin-cpt"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(current_.path());
        platform::hooks().openDocument = [this](const QString &target) {
            opened_ << target;
            return true;
        };
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir_);
        platform::useTestHooks();
        app::ResetState();
    }
    static void Touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    testsupport::TempDrive drive_;
    QTemporaryDir current_;
    QTemporaryDir settings_;
    QString previousDir_;
    QStringList opened_;
};

TEST_F(HelpTest, PageIsTakenFromCurrentFolderThenBaseFolderThenOnLine)
{
    app::AppState &s = app::St();
    const QString page = QStringLiteral("plan-comptable.htm");

    s.HelpPage = page;
    app::ShowHelp();
    EXPECT_EQ(s.HelpTarget, QStringLiteral("https://aide.compta-tavrin.example/") + page);
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.last(), s.HelpTarget);

    Touch(drive_.file(QStringLiteral("Tavrin-cpt/") + page));
    s.HelpPage = page;
    app::ShowHelp();
    EXPECT_EQ(s.HelpTarget, QStringLiteral("c:\\Tavrin-cpt\\") + page);
    EXPECT_EQ(opened_.last(), drive_.file(QStringLiteral("Tavrin-cpt/") + page));

    Touch(QDir(current_.path()).filePath(page));
    s.HelpPage = page;
    app::ShowHelp();
    EXPECT_EQ(s.HelpTarget, page);
    EXPECT_EQ(opened_.last(), QDir(current_.path()).filePath(page));
}

TEST_F(HelpTest, OnLineAddressComesFromTheSettings)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Compta Tavrin"), QStringLiteral("Compta Tavrin"));
        settings.setValue(QStringLiteral("help/address"), QStringLiteral("https://aide.test/"));
    }
    app::ShowHelp();
    EXPECT_EQ(app::St().HelpTarget, QStringLiteral("https://aide.test/sommaire.htm"));
}

TEST_F(HelpTest, EmptyPageMeansSummaryAndEveryRequestEndsOnSummary)
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("piece-modele.htm");
    app::ShowHelp();
    app::ShowHelp();
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[0].endsWith(QLatin1String("/piece-modele.htm")));
    EXPECT_TRUE(opened_[1].endsWith(QLatin1String("/sommaire.htm")));
    EXPECT_EQ(s.HelpPage, QStringLiteral("sommaire.htm"));

    // A page the desktop cannot open is ignored all the same.
    platform::hooks().openDocument = [](const QString &) { return false; };
    s.HelpPage.clear();
    app::ShowHelp();
    EXPECT_TRUE(s.HelpTarget.endsWith(QLatin1String("sommaire.htm")));
    EXPECT_EQ(s.HelpPage, QStringLiteral("sommaire.htm"));
}

TEST(ShellOpenTest, ResultCodeSaysWhetherTheDesktopTookIt)
{
    platform::hooks().openDocument = [](const QString &) { return true; };
    EXPECT_GT(app::ShellOpen(QStringLiteral("https://x.example/"), 0), 32);
    platform::hooks().openDocument = [](const QString &) { return false; };
    EXPECT_EQ(app::ShellOpen(QStringLiteral("https://x.example/"), 0), 2);
    platform::useTestHooks();
}

} // namespace
