// Every window and dialog opened under a real window manager (ctest's windows_wm runs this program
// inside scripts/window_manager_session.sh: Xvfb and openbox, on a 1024 x 768 screen): the window
// keeps its fixed inside size within the manager's frame, lies on the screen, frame included, and
// asks for no minimise or maximise button and for a close box only where it has a leave command.
// Skipped on the offscreen platform.
#include "window_checks.h"
#include "window_table.h"

#include "platform/forms/form.h"
#include "platform/forms/screen_room.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The functions of the motif hints a window asks of its manager.
constexpr unsigned MotifMinimize = 8, MotifMaximize = 16, MotifClose = 32;

// The window's _MOTIF_WM_HINTS (flags, functions, ...) as xprop reads them; empty when unset.
QList<unsigned> MotifHints(const QWidget &w)
{
    const QString out = windowstest::XProperty(w, QStringLiteral("_MOTIF_WM_HINTS"));
    const qsizetype eq = out.indexOf(QLatin1Char('='));
    QList<unsigned> values;
    if (eq < 0)
        return values;
    for (const QString &v : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << v.trimmed().toUInt(nullptr, 16);
    return values;
}

class WindowManager : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager";
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        // The windows measure the display's own screen, not the tests' one.
        platform::hooks().screenArea = [] {
            return QGuiApplication::primaryScreen()->availableGeometry();
        };
    }
};

// The window keeps its fixed inside size in the manager's frame, lies on the screen and asks
// only for the title-bar buttons it answers.
void CheckFramed(platform::Form &form)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize fixed = form.FixedSize();
    EXPECT_EQ(form.size(), QSize(platform::TwipsToPixels(fixed.width()),
                                 platform::TwipsToPixels(fixed.height())));
    // The manager's frame around it, once it has framed it; a window without a title bar (the
    // welcome window) has none.
    const bool titled = !(form.windowFlags() & Qt::FramelessWindowHint);
    if (titled) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&form] { return form.frameGeometry().height() > form.height(); }, 3000));
    }
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << "frame " << form.frameGeometry().width() << "x" << form.frameGeometry().height()
        << " at " << form.frameGeometry().x() << "," << form.frameGeometry().y();
    // The frame the windows leave room for holds the manager's.
    const QSize frame = form.frameGeometry().size() - form.size();
    EXPECT_LE(frame.width(), platform::ManagerFrame().width());
    EXPECT_LE(frame.height(), platform::ManagerFrame().height());
    const QList<unsigned> hints = MotifHints(form);
    ASSERT_GE(hints.size(), 2);
    const unsigned functions = hints[1];
    EXPECT_FALSE(functions & (MotifMinimize | MotifMaximize));
    EXPECT_EQ(bool(functions & MotifClose), form.CloseCommand() != nullptr);
}

TEST_F(WindowManager, FramesKeepTheFixedSizeAndTitleBarsOfferOnlyWhatTheWindowDoes)
{
    for (const QString &name : windowstest::WindowsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        windowstest::OpenWindow(name, [](QWidget &w) {
            auto *form = qobject_cast<platform::Form *>(&w);
            ASSERT_NE(form, nullptr);
            CheckFramed(*form);
        });
    }
    windowstest::PrepareDialogs();
    for (const windowstest::Dialog &d : windowstest::Dialogs()) {
        SCOPED_TRACE(d.name);
        windowstest::OpenDialog(d, [](platform::Form &form) { CheckFramed(form); });
    }
}

}   // namespace
