// The help opener: which copy of a page opens, at which section, what HelpPage holds afterwards,
// and the pages shipped beside the program.
#include "app/help.h"
#include "app/help_sections.h"
#include "app/state.h"
#include "platform/system/hooks.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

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

// The address of a local page at a section, as the browser is given it.
QString PageAddress(const QString &file, const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(anchor);
    return url.toString(QUrl::FullyEncoded);
}

TEST_F(HelpTest, PageIsTakenFromCurrentFolderThenBaseFolderThenThePagesBesideTheProgram)
{
    app::AppState &s = app::St();
    const QString page = QStringLiteral("parametrage.htm");
    const QString section = QStringLiteral("plan-comptable");

    app::ShowHelp(QStringLiteral("Plancp"));
    EXPECT_EQ(s.HelpTarget, PageAddress(QDir(app::HelpFolder()).filePath(page), section));
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.last(), s.HelpTarget);

    Touch(drive_.file(QStringLiteral("Tavrin-cpt/") + page));
    app::ShowHelp(QStringLiteral("Plancp"));
    EXPECT_EQ(s.HelpTarget, PageAddress(drive_.file(QStringLiteral("Tavrin-cpt/") + page),
                                        section));

    Touch(QDir(current_.path()).filePath(page));
    app::ShowHelp(QStringLiteral("Plancp"));
    EXPECT_EQ(s.HelpTarget, PageAddress(QDir(current_.path()).filePath(page), section));
    EXPECT_EQ(opened_.last(), s.HelpTarget);
}

TEST_F(HelpTest, HelpAddressSettingTakesOverTheShippedPages)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Compta Tavrin"), QStringLiteral("Compta Tavrin"));
        settings.setValue(QStringLiteral("help/address"), QStringLiteral("https://aide.test/"));
    }
    app::ShowHelp();
    EXPECT_EQ(app::St().HelpTarget, QStringLiteral("https://aide.test/sommaire.htm"));
    app::ShowHelp(QStringLiteral("Lect"));
    EXPECT_EQ(app::St().HelpTarget, QStringLiteral("https://aide.test/parametrage.htm#modeles"));
}

TEST_F(HelpTest, WindowSectionThenHelpPageAndEveryRequestEndsOnSummary)
{
    app::AppState &s = app::St();
    struct Case {
        const char *helpPage, *window, *opens;
    };
    const Case cases[] = {
        {"piece-modele.htm", "", "/parametrage.htm#modeles"},
        {"", "", "/sommaire.htm"},
        {"saisie-ecritures.htm", "Secr", "/saisie.htm#piece"},
        {"", "frmdosm", "/demarrage.htm#dossier"},
        {"exercice-comptable.htm", "NoSuchWindow", "/fichier.htm#exercices"},
    };
    for (const Case &c : cases) {
        s.HelpPage = QString::fromLatin1(c.helpPage);
        app::ShowHelp(QString::fromLatin1(c.window));
        EXPECT_TRUE(opened_.last().endsWith(QLatin1String(c.opens))) << opened_.last().toStdString();
        EXPECT_EQ(s.HelpPage, QStringLiteral("sommaire.htm"));
    }
}

TEST_F(HelpTest, WithoutABrowserTheUserIsToldWhereThePageIs)
{
    platform::hooks().openDocument = [](const QString &) { return false; };
    testsupport::ScriptedUi ui;
    app::St().HelpPage = QStringLiteral("plan-comptable.htm");
    app::ShowHelp();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.endsWith(
        QDir(app::HelpFolder()).filePath(QStringLiteral("parametrage.htm"))))
        << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(ui.messages()[0].title.isEmpty());
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("sommaire.htm"));
}

TEST(HelpPages, EverySectionAndLinkLeadsToAShippedPageAndAnchor)
{
    const QDir folder(app::HelpFolder());
    auto anchorsOf = [&folder](const QString &page) {
        QFile f(folder.filePath(page));
        QSet<QString> anchors;
        if (!f.open(QIODevice::ReadOnly))
            return std::optional<QSet<QString>>();
        const QString text = QString::fromUtf8(f.readAll());
        static const QRegularExpression id(QStringLiteral("id=\"([^\"]+)\""));
        for (auto m = id.globalMatch(text); m.hasNext();)
            anchors.insert(m.next().captured(1));
        return std::optional<QSet<QString>>(anchors);
    };
    auto expectSection = [&](const QString &page, const QString &anchor, const QString &from) {
        const auto anchors = anchorsOf(page);
        ASSERT_TRUE(anchors.has_value()) << (from + " -> " + page).toStdString();
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(anchors->contains(anchor))
                << (from + " -> " + page + "#" + anchor).toStdString();
        }
    };

    for (const QString &name : app::HelpSectionNames()) {
        const app::HelpSection section = app::HelpSectionOf(name);
        expectSection(section.page, section.anchor, name);
    }
    const QStringList pages = folder.entryList({QStringLiteral("*.htm")});
    EXPECT_GE(pages.size(), 8);
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    for (const QString &page : pages) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (auto m = link.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto match = m.next();
            const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
            if (target.endsWith(QLatin1String(".htm")))
                expectSection(target, match.captured(2), page);
            else
                EXPECT_TRUE(folder.exists(target)) << (page + " -> " + target).toStdString();
        }
    }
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
