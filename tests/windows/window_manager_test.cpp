// Every window and dialog opened under a real window manager (ctest's windows_wm runs this program
// inside scripts/window_manager_session.sh: Xvfb and openbox, on a 1024 x 768 screen): the window
// keeps its fixed inside size within the manager's frame, lies on the screen, frame included, and
// asks for no minimise or maximise button and for a close box only where it has a leave command;
// a secondary window that the manager minimises all the same comes back at once, with the focus.
// Skipped on the offscreen platform.
#include "support/scripted_ui.h"
#include "window_checks.h"
#include "window_table.h"

#include "app/state.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen_room.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "program/all_windows.h"
#include "refdata/fiscal_year_dialog.h"
#include "support/dossier_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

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

// Asks the window manager to minimise `w` as its title bar's button does (the ICCCM request
// that XIconifyWindow sends), the toolkit knowing nothing of it beforehand.
void MinimiseByTheManager(const QWidget &w)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t *c = x11->connection();
    const char name[] = "WM_CHANGE_STATE";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(w.winId());
    event.type = atom->atom;
    event.data.data32[0] = 3;   // IconicState
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

// Counts the times the window was seen minimised.
class MinimisedSeen : public QObject {
    Q_OBJECT

public:
    int times = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange
            && static_cast<QWidget *>(watched)->isMinimized())
            ++times;
        return false;
    }
};

// The window as the manager holds it: "Normal" or "Iconic".
bool ManagerShowsNormal(const QWidget &w)
{
    return windowstest::XProperty(w, QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal"));
}

// Each window is opened alone: over another window of the program the manager may minimise that
// one with it and leave the window itself as it was.
TEST_F(WindowManager, ASecondaryWindowMinimisedComesBackAtOnceWithTheFocus)
{
    const testsupport::ProgramHooks programHooks;   // the real modal show and message box
    struct Case {
        const char *name;
        std::function<void()> show;   // shows a modal secondary window until it hides
    };
    const Case cases[] = {
        {"a dialog",
         [] {
             windowstest::PrepareDialogs();
             app::St().AddMode = true;
             refdata::Lexon dialog;
             dialog.Show(platform::Form::Modal);
         }},
        {"a message box", [] { platform::MsgBox(QStringLiteral("Enregistré.")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool minimised = false, back = false;
        QTimer::singleShot(0, [&] {
            // The manager holds the window (it acts on no request before).
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !QTest::qWaitForWindowActive(w)
                || !QTest::qWaitFor([w] { return ManagerShowsNormal(*w); }, 3000))
                return;
            MinimisedSeen seen;
            w->installEventFilter(&seen);
            MinimiseByTheManager(*w);
            minimised = QTest::qWaitFor([&seen] { return seen.times > 0; }, 3000);
            back = QTest::qWaitFor(
                [w] {
                    return !w->isMinimized() && QApplication::activeWindow() == w
                           && ManagerShowsNormal(*w);
                },
                3000);
            w->removeEventFilter(&seen);
            w->hide();
        });
        c.show();
        EXPECT_TRUE(minimised) << "the manager never minimised the window";
        EXPECT_TRUE(back) << "the window did not come back with the focus";
    }
}

}   // namespace

#include "window_manager_test.moc"
