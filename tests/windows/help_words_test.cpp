// The help pages name the buttons as the windows show them: every button that a window's section
// quotes (<span class="bouton">) is a caption of a button of that window.
#include "window_table.h"

#include "app/help.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class HelpWords : public testsupport::DossierFixture {
protected:
    // The dialogs are prepared here so that every dialog of the table can open in the test.
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        windowstest::PrepareDialogs();
    }
};

// A text as the reader sees it: entities read, blanks and line ends as one blank, without the
// "&" that marks a button's access key.
QString Plain(QString text)
{
    // "&amp;" is replaced last, so "&amp;gt;" becomes the text "&gt;" and not ">". simplified()
    // then trims the text and turns each run of blanks into one space.
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// The buttons each window's section quotes: window name -> the quoted captions.
QHash<QString, QStringList> QuotedButtons()
{
    QHash<QString, QStringList> quoted;
    // Matches an h2 or h3 with an id and a data-windows attribute. Capture 1 is the
    // space-separated list of windows the section covers.
    static const QRegularExpression heading(
        QStringLiteral("<h[23] id=\"[^\"]+\" data-windows=\"([^\"]+)\"[^>]*>"));
    // Any h2 or h3, with or without attributes, ends a section; otherwise the section runs to the
    // end of the page.
    static const QRegularExpression nextHeading(QStringLiteral("<h[23][ >]"));
    // The lazy match with DotMatchesEverything takes a caption that spans lines up to its first
    // closing span.
    static const QRegularExpression button(QStringLiteral("<span class=\"bouton\">(.*?)</span>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QDir folder(app::HelpFolder());
    for (const QString &page : folder.entryList({QStringLiteral("*.htm")})) {
        QFile f(folder.filePath(page));
        // EXPECT rather than ASSERT: an unreadable page is reported, and the loop goes on with
        // empty text for it.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = heading.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const qsizetype start = match.capturedEnd();
            qsizetype end = text.indexOf(nextHeading, start);
            // With no next heading, mid with -1 takes the rest of the page.
            const QString section = text.mid(start, end < 0 ? -1 : end - start);
            QStringList captions;
            for (auto b = button.globalMatch(section); b.hasNext();)
                captions << Plain(b.next().captured(1));
            // Each window named in the attribute gets the section's captions. A window covered by
            // several sections collects them all.
            for (const QString &window : match.captured(1).split(QLatin1Char(' ')))
                quoted[window] << captions;
        }
    }
    return quoted;
}

QString Caption(const QAbstractButton &button)
{
    // A command button's caption is read through Caption() rather than text(); for both kinds the
    // access-key "&" is stripped.
    if (const auto *command = qobject_cast<const platform::CommandButton *>(&button))
        return Plain(command->Caption()).remove(QLatin1Char('&'));
    return Plain(button.text()).remove(QLatin1Char('&'));
}

QStringList Captions(const QWidget &window)
{
    QStringList captions;
    // Every descendant button is taken, hidden or disabled ones included.
    for (const QAbstractButton *b : window.findChildren<QAbstractButton *>())
        captions << Caption(*b);
    return captions;
}

// Captions a button takes in one state of its window, which the help names too.
const QHash<QString, QStringList> &CaptionsOfAState()
{
    // Captions these buttons take only in another state, so they are not seen when the window
    // opens; they are added to what the window shows.
    static const QHash<QString, QStringList> captions = {
        {QStringLiteral("Fsais"), {QStringLiteral("mod. limitée")}},
        {QStringLiteral("Fimportr"), {QStringLiteral("relancer"), QStringLiteral("importer")}},
        {QStringLiteral("Frapb2"), {QStringLiteral("Accèder au détail")}},
    };
    return captions;
}

TEST_F(HelpWords, EveryButtonASectionQuotesIsOneOfItsWindow)
{
    const QHash<QString, QStringList> quoted = QuotedButtons();
    ASSERT_FALSE(quoted.isEmpty()) << "no help page read";
    QHash<QString, QStringList> shown;
    // Windows and dialogs share one map keyed by name.
    for (const QString &name : windowstest::WindowsToCheck())
        windowstest::OpenWindow(name, [&](QWidget &w) { shown[name] = Captions(w); });
    for (const windowstest::Dialog &dialog : windowstest::Dialogs()) {
        windowstest::OpenDialog(dialog, [&](platform::Form &w) {
            shown[QString::fromLatin1(dialog.name)] = Captions(w);
        });
    }
    int checked = 0;
    // Only windows that were opened are checked, so a section naming a window that never opened
    // checks nothing.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QStringList captions = it.value() + CaptionsOfAState().value(it.key());
        for (const QString &button : quoted.value(it.key())) {
            ++checked;
            EXPECT_TRUE(captions.contains(button))
                << it.key().toStdString() << ": the help names a button \"" << button.toStdString()
                << "\"; the window has " << captions.join(QStringLiteral(" | ")).toStdString();
        }
    }
    // Proves the comparison ran on many buttons, not on a help folder that quotes almost none.
    EXPECT_GT(checked, 50) << "the sections of the windows opened quote few buttons";
}

}   // namespace
