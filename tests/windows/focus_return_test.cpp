// The program's modal windows and message boxes under a real window manager (Xvfb and openbox):
// each is transient for the window that opened it, which has the keyboard again when it ends,
// whatever the manager did with the focus meanwhile, unless the user has gone to another program.
#include "window_checks.h"

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/textbox.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {
// The window manager's side: a dialog and a message box are transient for the window that opened
// them (WM_TRANSIENT_FOR as xprop reads it), which has the focus again when they end.
QString TransientFor(const QWidget &w)
{
    const QString out = windowstest::XProperty(w, QStringLiteral("WM_TRANSIENT_FOR"));
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : out.mid(hash + 1).trimmed();
}

bool OpenerActive(QWidget &opener)
{
    return QTest::qWaitFor([&opener] { return QApplication::activeWindow() == &opener; }, 3000);
}

// Runs xdotool: real keys through the X server (XTest), which go where the server sends the
// keyboard as a user's do, or a window mapped and focused as the window manager does it.
void Xdotool(const QStringList &args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << "xdotool failed";
}

// How the test ends the modal window being shown.
enum class Ending {
    Hidden,         // hidden by the program once the manager has given it the focus
    HiddenAtOnce,   // hidden as soon as shown, before the manager has mapped it
    ByKey,          // closed by a real key once it has the focus: Escape, or Enter for a box
};

// Ends the modal window being shown, the innermost, as `how` says. Hidden at once, it is hidden
// as a window that leaves in its load does and any window may on a loaded machine: the manager
// then maps and focuses it all the same, after it has hidden. Keeps the window it was transient
// for. `first`, when given, is what the user does once the window has the focus, before it ends.
class ModalEnding : public QObject {
    Q_OBJECT

public:
    ModalEnding(Ending how, QString &transientFor, std::function<void()> first = {})
        : how_(how), transientFor_(transientFor), first_(std::move(first))
    {
        if (how == Ending::HiddenAtOnce) {
            endWhenShown();
            return;
        }
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && focus == modal->windowHandle())
                end(*modal);
        });
        // A manager that never gives it the focus fails the test rather than hang it.
        QTimer::singleShot(20000, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "the window manager never gave the focus to the modal window";
                modal->hide();
            }
        });
    }

private:
    void endWhenShown()
    {
        QTimer::singleShot(0, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible())
                end(*modal);
            else
                endWhenShown();
        });
    }
    void end(QWidget &modal)
    {
        disconnect(qApp, nullptr, this, nullptr);
        transientFor_ = TransientFor(modal);
        if (!first_) {
            finish(modal);
            return;
        }
        // Out of the focus change's signal: the user's step waits for events of its own.
        QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(&modal)] {
            first_();
            if (window)
                finish(*window);
        });
    }
    void finish(QWidget &modal)
    {
        if (how_ != Ending::ByKey) {
            modal.hide();
            return;
        }
        const bool box = qobject_cast<QMessageBox *>(&modal) != nullptr;
        Xdotool({QStringLiteral("key"), box ? QStringLiteral("Return") : QStringLiteral("Escape")});
    }
    Ending how_;
    QString &transientFor_;
    std::function<void()> first_;
};

// A window with controls, as every opener has: a text box and a button in a layout.
struct OpenerWithControls {
    platform::Form form;
    platform::TextBox *box = new platform::TextBox(&form);
    platform::CommandButton *button = new platform::CommandButton(QStringLiteral("Fermer"), &form);
    OpenerWithControls()
    {
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(box);
        layout->addWidget(button);
        form.resize(300, 200);
        form.show();
        form.activateWindow();
    }
    // Every control and layout of the window.
    QList<QObject *> Controls() const
    {
        QList<QObject *> controls;
        for (QWidget *w : form.findChildren<QWidget *>())
            controls << w;
        for (QLayout *l : form.findChildren<QLayout *>())
            controls << l;
        return controls;
    }
};

// A dialog that Escape leaves, through its leave command.
struct DialogWithLeave {
    platform::Form form;
    DialogWithLeave()
    {
        auto *leave = new platform::CommandButton(QStringLiteral("Annuler"), &form);
        QObject::connect(leave, &platform::CommandButton::Click, &form, [this] { form.hide(); });
        form.SetCloseCommand(leave);
        form.resize(200, 100);
    }
};

// What a user sees once a modal window over the opener has ended: the opener has the focus, its
// controls are the very ones it had (none deleted or replaced) and real keys reach them.
void CheckOpenerWhole(OpenerWithControls &opener, const QList<QObject *> &controlsBefore,
                      const QList<QPointer<QObject>> &watched)
{
    EXPECT_TRUE(OpenerActive(opener.form)) << "no focus back";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QObject> &control : watched)
        ASSERT_FALSE(control.isNull()) << "a control of the opener was deleted";
    EXPECT_EQ(opener.Controls(), controlsBefore);
    opener.box->clear();
    opener.box->setFocus();
    Xdotool({QStringLiteral("type"), QStringLiteral("ok")});
    EXPECT_TRUE(
        QTest::qWaitFor([&opener] { return opener.box->text() == QStringLiteral("ok"); }, 5000))
        << "the keys did not reach the opener's text box: '" << opener.box->text().toStdString()
        << "'";
}

// The program's real modal show and message box over an active window with controls.
class WindowManagerFocus : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager";
        hooks.emplace();
        opener.emplace();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener->form));
    }
    std::optional<testsupport::ProgramHooks> hooks;
    std::optional<OpenerWithControls> opener;
};

TEST_F(WindowManagerFocus, ADialogStaysWithItsOpenerWhichComesBackWholeWithTheFocus)
{
    OpenerWithControls &opener = *this->opener;
    const QString openerId = QStringLiteral("0x") + QString::number(opener.form.winId(), 16);
    const QList<QObject *> controls = opener.Controls();
    const QList<QPointer<QObject>> watched(controls.begin(), controls.end());

    struct Case {
        const char *what;
        bool messageBox;
        Ending how;
    };
    // Ended at once, a window lost the race with the manager about one time in two: a few of
    // them in a row.
    const Case cases[] = {
        {"a modal window, once it has the focus", false, Ending::Hidden},
        {"a message box, once it has the focus", true, Ending::Hidden},
        {"a modal window left by Escape", false, Ending::ByKey},
        {"a message box closed by Enter", true, Ending::ByKey},
        {"a second modal window left by Escape", false, Ending::ByKey},
        {"a second message box closed by Enter", true, Ending::ByKey},
        {"a modal window ended at once", false, Ending::HiddenAtOnce},
        {"a message box ended at once", true, Ending::HiddenAtOnce},
        {"a second modal window ended at once", false, Ending::HiddenAtOnce},
        {"a second message box ended at once", true, Ending::HiddenAtOnce},
        {"a third message box ended at once", true, Ending::HiddenAtOnce},
        {"a fourth message box ended at once", true, Ending::HiddenAtOnce},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString shownFor;
        {
            const ModalEnding ending(c.how, shownFor);
            if (c.messageBox) {
                platform::MsgBox(QStringLiteral("Enregistré."));
            } else {
                DialogWithLeave dialog;
                dialog.form.Show(platform::Form::Modal);
            }
        }
        EXPECT_EQ(shownFor, openerId);
        CheckOpenerWhole(opener, controls, watched);
        if (HasFatalFailure())
            return;
    }
}

xcb_connection_t *XConnection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The X input focus, as the server holds it now.
xcb_window_t XInputFocus()
{
    xcb_connection_t *c = XConnection();
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c),
                                                                   nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Waits until the window manager has handled every request the program made so far (an
// activation asked of it, say): it handles them in turn, and answers a request for the frame
// extents of a window of the test's own by setting them on that window.
void WaitForTheManager()
{
    xcb_connection_t *c = XConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    const bool answered = QTest::qWaitFor(
        [c, probe, extents] {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_ANY, 0, 4), nullptr);
            const bool set = reply && reply->type != XCB_NONE;
            std::free(reply);
            return set;
        },
        20000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    EXPECT_TRUE(answered) << "the window manager never answered";
}

// Another program's window, which the manager gives the keyboard to; it ends with the object.
class AnotherProgram {
public:
    AnotherProgram()
    {
        process_.start(QStringLiteral("xmessage"), {QStringLiteral("autre programme")});
        hasKeyboard_ =
            process_.waitForStarted()
            && QTest::qWaitFor(
                [] { return !QGuiApplication::focusWindow() && !QApplication::activeWindow(); },
                20000);
        focus_ = XInputFocus();
    }
    ~AnotherProgram()
    {
        process_.kill();
        process_.waitForFinished();
    }
    AnotherProgram(const AnotherProgram &) = delete;
    AnotherProgram &operator=(const AnotherProgram &) = delete;

    // Whether it took the keyboard from the program, and X's input focus once it had.
    bool HasKeyboard() const { return hasKeyboard_; }
    xcb_window_t Focus() const { return focus_; }

private:
    QProcess process_;
    bool hasKeyboard_ = false;
    xcb_window_t focus_ = XCB_NONE;
};

// A modal window that the program ends once the user has gone to another program (a window that
// ends by itself) leaves the keyboard with that program: its end asks the manager for nothing.
TEST_F(WindowManagerFocus, AModalWindowEndingWhileTheUserIsInAnotherProgramLeavesTheKeyboardThere)
{
    std::optional<AnotherProgram> other;
    DialogWithLeave dialog;
    QString shownFor;
    {
        const ModalEnding ending(Ending::Hidden, shownFor, [&other] { other.emplace(); });
        dialog.form.Show(platform::Form::Modal);
    }
    WaitForTheManager();
    const xcb_window_t focusAfter = XInputFocus();
    ASSERT_TRUE(other && other->HasKeyboard()) << "the other program never took the keyboard";
    EXPECT_NE(other->Focus(), xcb_window_t(opener->form.winId()));
    EXPECT_EQ(focusAfter, other->Focus()) << "the program took the keyboard back";
}

// Once the user has gone to another program, the end of the program's last modal window (its
// destruction, which the focus watcher follows) leaves the keyboard with that program.
TEST_F(WindowManagerFocus, TheKeyboardStaysWithAnotherProgramTheUserWentTo)
{
    auto dialog = std::make_unique<DialogWithLeave>();
    QString shownFor;
    {
        const ModalEnding ending(Ending::ByKey, shownFor);
        dialog->form.Show(platform::Form::Modal);
    }
    ASSERT_TRUE(OpenerActive(opener->form));
    const AnotherProgram other;
    dialog.reset();
    QCoreApplication::processEvents();
    const xcb_window_t focusAfter = XInputFocus();
    ASSERT_TRUE(other.HasKeyboard()) << "the other program never took the keyboard";
    EXPECT_NE(other.Focus(), xcb_window_t(opener->form.winId()));
    EXPECT_EQ(focusAfter, other.Focus()) << "the program took the keyboard back";
}

// The manager may give the focus to a modal window after it has ended, as when it maps one that
// ended before it was mapped: the opener takes the keyboard back for as long as that window
// lives, after a first modal window and after a second one, whose watcher replaces the first's.
TEST_F(WindowManagerFocus, TheOpenerTakesTheKeyboardBackFromAWindowFocusedAfterItEnded)
{
    OpenerWithControls &opener = *this->opener;
    const QList<QObject *> controls = opener.Controls();
    const QList<QPointer<QObject>> watched(controls.begin(), controls.end());
    DialogWithLeave first, second;
    for (DialogWithLeave *dialog : {&first, &second}) {
        SCOPED_TRACE(dialog == &first ? "a modal window"
                                      : "a second modal window, the first one still there");
        QString shownFor;
        {
            const ModalEnding ending(Ending::Hidden, shownFor);
            dialog->form.Show(platform::Form::Modal);
        }
        ASSERT_TRUE(OpenerActive(opener.form));
        // What the manager does when it loses the race: the ended window mapped and focused.
        bool focused = false;
        const QMetaObject::Connection seen = QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, qApp, [&focused, dialog](QWindow *w) {
                focused = focused || w == dialog->form.windowHandle();
            });
        const QString id = QString::number(dialog->form.winId());
        Xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), id});
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        const bool reached = QTest::qWaitFor([&focused] { return focused; }, 20000);
        QObject::disconnect(seen);
        ASSERT_TRUE(reached) << "the ended window never had the focus";
        CheckOpenerWhole(opener, controls, watched);
        if (HasFatalFailure())
            return;
    }
}

}   // namespace

#include "focus_return_test.moc"
