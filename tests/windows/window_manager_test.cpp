// Every window opened under a real window manager (ctest's windows_wm runs this program inside
// scripts/window_manager_session.sh: Xvfb and openbox): the window keeps its fixed inside size
// within the manager's frame, lies on the screen, and asks for no minimise or maximise button
// and for a close box only where it has a leave command. Skipped on the offscreen platform.
#include "window_table.h"

#include "app/window_registry.h"
#include "app/ui/grid_window.h"
#include "platform/forms/form.h"
#include "platform/system/twips.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// The functions of the motif hints a window asks of its manager.
constexpr unsigned MotifMinimize = 8, MotifMaximize = 16, MotifClose = 32;

// The window's _MOTIF_WM_HINTS (flags, functions, ...) as xprop reads them; empty when unset.
QList<unsigned> MotifHints(const QWidget &w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()),
                                          QStringLiteral("_MOTIF_WM_HINTS")});
    if (!xprop.waitForFinished(5000))
        return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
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
    }
};

TEST_F(WindowManager, FramesKeepTheFixedSizeAndTitleBarsOfferOnlyWhatTheWindowDoes)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const QString &name : windowstest::WindowsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        testsupport::ScriptedUi ui;
        ui.onShow(name, [&screen](QWidget *w) {
            if (auto *list = qobject_cast<app::ui::GridWindow *>(w)) {
                EXPECT_TRUE(QTest::qWaitFor([list] { return list->GridReady; }, 5000));
            }
            auto *form = qobject_cast<platform::Form *>(w);
            ASSERT_NE(form, nullptr);
            const QSize fixed = form->FixedSize();
            EXPECT_EQ(w->size(), QSize(platform::TwipsToPixels(fixed.width()),
                                       platform::TwipsToPixels(fixed.height())));
            // The manager's frame around it, once it has framed it; a window without a title
            // bar (the welcome window) has none.
            const bool titled = !(w->windowFlags() & Qt::FramelessWindowHint);
            if (titled) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [w] { return w->frameGeometry().height() > w->height(); }, 3000));
            }
            EXPECT_TRUE(screen.contains(w->frameGeometry()));
            const QList<unsigned> hints = MotifHints(*w);
            ASSERT_GE(hints.size(), 2);
            const unsigned functions = hints[1];
            EXPECT_FALSE(functions & (MotifMinimize | MotifMaximize));
            EXPECT_EQ(bool(functions & MotifClose), form->CloseCommand() != nullptr);
            form->Hide();
        });
        windowstest::PrepareFor(name);
        app::ShowWindow(name);
    }
}

} // namespace
