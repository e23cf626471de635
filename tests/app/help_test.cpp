// The help opener: where a page is taken from, what HelpPage holds afterwards, the message when
// no browser opens, and the pages shipped beside the program.
#include "app/database_notices.h"
#include "app/help.h"
#include "app/state.h"
#include "app/window_names.h"
#include "platform/system/hooks.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"
#include "support/user_settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Each test starts from a reset app state whose base folder is in Windows form. A temp drive holds
// the matching "Tavrin-cpt" folder, user settings go to a temp folder, and the current folder is a
// temp folder. The document opener is replaced by a hook that records every target instead of
// launching anything.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetState();
        // HelpTarget keeps paths in this Windows form, while the path actually opened is the
        // drive_ file that BaseCopy names; the cases below expect both.
        app::St().BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
        QDir(drive_.path()).mkpath(QStringLiteral("Tavrin-cpt"));
        // User-scope INI settings are written under settings_, so the help/address values set by
        // the tests stay inside the temp folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        previousDir_ = QDir::currentPath();
        // ShowHelp looks in the current folder first, so the tests point it at an empty temp
        // folder; the previous one is saved so TearDown can restore it.
        QDir::setCurrent(current_.path());
        // Returning true makes ShowHelp take the open as successful. opened_ keeps every target in
        // call order.
        platform::hooks().openDocument = [this](const QString &target) {
            opened_ << target;
            return true;
        };
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir_);
        // The recording hook captures this, so it must not stay installed once the fixture is
        // gone.
        platform::useTestHooks();
        app::ResetState();
    }
    static void Touch(const QString &path)
    {
        // Opening for writing creates an empty file. The ASSERT only leaves this helper on
        // failure; the calling test goes on.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static void SetHelpAddress(const QString &address)
    {
        testsupport::UserSettings()->setValue(QStringLiteral("help/address"), address);
    }
    QString BaseCopy(const QString &page) const
    {
        return drive_.file(QStringLiteral("Tavrin-cpt/") + page);
    }

    testsupport::TempDrive drive_;
    QTemporaryDir current_;
    QTemporaryDir settings_;
    QString previousDir_;
    QStringList opened_;
};

// The form ShowHelp hands to the opener and stores for a page taken from the help folder beside
// the program: a fully encoded file URL.
QString Shipped(const QString &page)
{
    const QUrl url = QUrl::fromLocalFile(QDir(app::HelpFolder()).filePath(page));
    return url.toString(QUrl::FullyEncoded);
}

// Search order: the current folder wins over the base folder, the base folder over help/address,
// and the address over the shipped pages. A copy in the current folder is stored as the bare page
// name and opened as its absolute path.
TEST_F(HelpTest, PageComesFromCurrentFolderThenBaseFolderThenTheHelpAddress)
{
    const QString page = QStringLiteral("plan-comptable.htm");
    struct Case {
        const char *what;
        bool inCurrent, inBase;
        const char *address;   // the setting help/address
        QString target, opened;
    };
    const Case cases[] = {
        {"nowhere: the pages beside the program", false, false, "", Shipped(page), Shipped(page)},
        {"nowhere, an address set", false, false, "https://aide.test/",
         QStringLiteral("https://aide.test/plan-comptable.htm"),
         QStringLiteral("https://aide.test/plan-comptable.htm")},
        {"in the base folder", false, true, "https://aide.test/",
         QStringLiteral("c:\\Tavrin-cpt\\plan-comptable.htm"), BaseCopy(page)},
        {"in both folders", true, true, "", page, QDir(current_.path()).filePath(page)},
        {"in the current folder only", true, false, "", page, QDir(current_.path()).filePath(page)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave their copies behind and would change where the page is found, so
        // both are deleted first.
        QFile::remove(QDir(current_.path()).filePath(page));
        QFile::remove(BaseCopy(page));
        if (c.inCurrent)
            Touch(QDir(current_.path()).filePath(page));
        if (c.inBase)
            Touch(BaseCopy(page));
        // An empty address is written as well, so the previous case's address does not carry over.
        SetHelpAddress(QString::fromLatin1(c.address));
        app::St().HelpPage = page;
        app::ShowHelp();
        EXPECT_EQ(app::St().HelpTarget, c.target);
        ASSERT_FALSE(opened_.isEmpty());
        EXPECT_EQ(opened_.takeLast(), c.opened);
        // ShowHelp uses up the caller's page: whatever happened, HelpPage is back to the summary.
        EXPECT_EQ(app::St().HelpPage, QStringLiteral("sommaire.htm"));
    }
}

// Trace: the first call finds piece-modele.htm only beside the program and resets HelpPage. The
// second opens the summary from the base folder. A cleared HelpPage also gives the summary.
TEST_F(HelpTest, TheCallersPageOpensOnceThenTheSummary)
{
    Touch(BaseCopy(QStringLiteral("sommaire.htm")));
    app::St().HelpPage = QStringLiteral("piece-modele.htm");
    app::ShowHelp();
    app::ShowHelp();
    app::St().HelpPage.clear();
    app::ShowHelp();
    EXPECT_EQ(opened_, QStringList({Shipped(QStringLiteral("piece-modele.htm")),
                                    BaseCopy(QStringLiteral("sommaire.htm")),
                                    BaseCopy(QStringLiteral("sommaire.htm"))}));
}

// With the opener failing, each call shows one message instead. The first names the shipped page's
// file path after " :\n" with an empty title. The second names the summary copy touched between
// the two calls. HelpPage still returns to the summary although nothing opened.
TEST_F(HelpTest, WithoutABrowserTheUserIsToldWhereThePageIs)
{
    platform::hooks().openDocument = [](const QString &) { return false; };
    testsupport::ScriptedUi ui;
    app::St().HelpPage = QStringLiteral("plan-comptable.htm");
    app::ShowHelp();
    Touch(BaseCopy(QStringLiteral("sommaire.htm")));
    app::ShowHelp();
    ASSERT_EQ(ui.messages().size(), 2);
    // The message gives a native file path, not the URL handed to the opener.
    const QString shipped = QDir::toNativeSeparators(
        QDir(app::HelpFolder()).filePath(QStringLiteral("plan-comptable.htm")));
    EXPECT_TRUE(ui.messages()[0].text.endsWith(QStringLiteral(" :\n") + shipped))
        << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QString::fromUtf8("L'aide n'a pu être affichée : aucun navigateur")));
    EXPECT_TRUE(ui.messages()[0].title.isEmpty());
    EXPECT_TRUE(ui.messages()[1].text.endsWith(BaseCopy(QStringLiteral("sommaire.htm"))))
        << ui.messages()[1].text.toStdString();
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("sommaire.htm"));
}

// The headings of the shipped pages that describe windows: window name -> "page#anchor".
QHash<QString, QString> WindowSections(const QDir &folder)
{
    // Only h2 and h3 headings with both an id and data-windows count. A heading listing "Fcpt
    // Lexon" adds one entry per name. A later heading for the same window replaces an earlier one.
    // A page that cannot be opened is skipped silently.
    QHash<QString, QString> sections;
    static const QRegularExpression heading(
        QStringLiteral("<h[23] id=\"([^\"]+)\" data-windows=\"([^\"]+)\""));
    for (const QString &page : folder.entryList({QStringLiteral("*.htm")})) {
        QFile f(folder.filePath(page));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (auto m = heading.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto match = m.next();
            for (const QString &window : match.captured(2).split(QLatin1Char(' ')))
                sections.insert(window, page + QLatin1Char('#') + match.captured(1));
        }
    }
    return sections;
}

TEST(HelpPages, TheSummaryLeadsToEveryWindowsSectionAndEveryLinkHolds)
{
    const QDir folder(app::HelpFolder());
    const QStringList pages = {
        QStringLiteral("sommaire.htm"),           QStringLiteral("saisie-ecritures.htm"),
        QStringLiteral("piece-modele.htm"),       QStringLiteral("plan-comptable.htm"),
        QStringLiteral("exercice-comptable.htm"), QStringLiteral("reparer-restaurer.htm")};
    QHash<QString, QString> texts;
    for (const QString &page : pages) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        texts.insert(page, QString::fromUtf8(f.readAll()));
    }

    // Every link of a page leads to a shipped page and, with a section, to one of its anchors.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    // Holds "target#anchor" for each link of the summary. A link without an anchor ends in "#",
    // which is what the "reparer-restaurer.htm#" check below matches.
    QStringList summaryLinks;
    for (const QString &page : pages) {
        for (auto m = link.globalMatch(texts[page]); m.hasNext();) {
            const auto match = m.next();
            // An href made of only "#anchor" points into the page itself.
            const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
            const QString where = page + QStringLiteral(" -> ") + match.captured(0);
            // A target that is not a page only has to exist in the help folder. A page must be one
            // of the six loaded above, or the test stops.
            if (!target.endsWith(QLatin1String(".htm"))) {
                EXPECT_TRUE(folder.exists(target)) << where.toStdString();
                continue;
            }
            ASSERT_TRUE(texts.contains(target)) << where.toStdString();
            if (!match.captured(2).isEmpty()) {
                // The check is textual: id="anchor" must occur somewhere in the target page.
                EXPECT_TRUE(
                    texts[target].contains(QStringLiteral("id=\"%1\"").arg(match.captured(2))))
                    << where.toStdString();
            }
            // pages[0] is the summary.
            if (page == pages[0])
                summaryLinks << target + QLatin1Char('#') + match.captured(2);
        }
    }

    // The page that says how to recover is reached from the summary's list and from the backup's
    // section.
    EXPECT_TRUE(summaryLinks.contains(QStringLiteral("reparer-restaurer.htm#")));
    EXPECT_TRUE(texts[pages[0]].contains(
        QStringLiteral("href=\"reparer-restaurer.htm#sauvegarde-incomplete\"")));

    // Every window, those the menus open and the dialogs other windows open, has a section the
    // summary links to.
    QStringList windows = {
#define APP_WINDOW_NAME(name) QStringLiteral(#name),
        APP_WINDOW_NAMES(APP_WINDOW_NAME)
#undef APP_WINDOW_NAME
    };
    // Unlike the menu windows above, these names are listed by hand; a window missing here is not
    // checked.
    windows << QStringLiteral("frmLogin") << QStringLiteral("Frmmp") << QStringLiteral("frmdosm")
            << QStringLiteral("Fcpt") << QStringLiteral("Lexon") << QStringLiteral("Frapb1i")
            << QStringLiteral("Frapb2") << QStringLiteral("Frapb1m") << QStringLiteral("Frapb2m")
            << QStringLiteral("Sdate") << QStringLiteral("Frmtextprint")
            << QStringLiteral("Frepert") << QStringLiteral("F2035m") << QStringLiteral("plancpm")
            << QStringLiteral("Lects");
    // Example: a heading id="x" data-windows="Fcpt" in plan-comptable.htm needs a summary link
    // "plan-comptable.htm#x".
    const QHash<QString, QString> sections = WindowSections(folder);
    for (const QString &window : windows) {
        ASSERT_TRUE(sections.contains(window)) << window.toStdString() << " has no section";
        EXPECT_TRUE(summaryLinks.contains(sections[window]))
            << window.toStdString() << ": the summary has no link to "
            << sections[window].toStdString();
    }
}

// Every passage of the help that sends the user to a piece's month list to complete it says, in
// the messages' own words, that a closed year is opened again first.
TEST(HelpPages, WhatSendsToAMonthListSaysToReopenAClosedYearFirst)
{
    const QDir folder(app::HelpFolder());
    const QString advice = app::ReopenClosedYearAdvice();
    int passages = 0;
    for (const QString &page : folder.entryList({QStringLiteral("*.htm")})) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        static const QRegularExpression end(QStringLiteral("</(?:p|li)>"));
        // Passages are cut at each closing p or li. simplified() folds line breaks, so advice
        // split across source lines still matches.
        for (const QString &passage : QString::fromUtf8(f.readAll()).split(end)) {
            const QString text = passage.simplified();
            if (!text.contains(QStringLiteral("(menu Saisie,")))
                continue;
            ++passages;
            EXPECT_TRUE(text.contains(advice)) << page.toStdString() << ": " << text.toStdString();
        }
    }
    // Exactly three passages carry the marker, so adding or removing one means changing this
    // count.
    EXPECT_EQ(passages, 3);
}

// The page that says how to recover quotes, in their own words, what the user is told of a
// database the system does not let be written: at its opening and at each refused save.
TEST(HelpPages, TheRecoveryPageQuotesTheWriteProtectedNotices)
{
    QFile f(QDir(app::HelpFolder()).filePath(QStringLiteral("reparer-restaurer.htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Tags are removed and whitespace is folded, so a notice's text matches even when the page
    // wraps or marks it up. Only each notice's first line is looked for; the path is given as "…".
    const QString text = QString::fromUtf8(f.readAll()).remove(tag).simplified();
    const QString path = QString::fromUtf8("…");
    for (const QString &notice :
         {app::WriteProtectedNotice(path),
          app::WriteRefusedNotice(path, platform::db::WriteRefusal::WriteProtected)})
        EXPECT_TRUE(text.contains(notice.section(QLatin1Char('\n'), 0, 0))) << notice.toStdString();
}

TEST(ShellOpenTest, ResultCodeSaysWhetherTheDesktopTookIt)
{
    platform::hooks().openDocument = [](const QString &) { return true; };
    // Above 32 for an accepted open and 2 for a refused one, as with the Windows ShellExecute
    // convention.
    EXPECT_GT(app::ShellOpen(QStringLiteral("https://x.example/"), 0), 32);
    platform::hooks().openDocument = [](const QString &) { return false; };
    EXPECT_EQ(app::ShellOpen(QStringLiteral("https://x.example/"), 0), 2);
    // A plain TEST has no TearDown, so the hooks are put back here.
    platform::useTestHooks();
}

}   // namespace
