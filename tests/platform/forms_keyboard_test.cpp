// The keyboard and the windows: Escape does what the close box does, Enter reaches the default
// button or the grid's handler, and a modal window is kept with the window that opened it, which
// gets the focus back when it ends.
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/hooks.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A form with a text box and three buttons, each counting its own Clicks. Each test decides which
// button is the default, the cancel button or the close command.
class KeyForm : public platform::Form {
    Q_OBJECT

public:
    platform::TextBox *box = new platform::TextBox(this);
    platform::CommandButton *ok = new platform::CommandButton(QStringLiteral("OK"), this);
    platform::CommandButton *leave = new platform::CommandButton(QStringLiteral("Fermer"), this);
    platform::CommandButton *cancel = new platform::CommandButton(QStringLiteral("Annuler"), this);
    int oks = 0;
    int leaves = 0;
    int cancels = 0;

    KeyForm()
    {
        box->setGeometry(10, 10, 80, 25);
        ok->setGeometry(10, 40, 80, 25);
        leave->setGeometry(100, 40, 80, 25);
        cancel->setGeometry(190, 40, 80, 25);
        connect(ok, &platform::CommandButton::Click, this, [this] { ++oks; });
        connect(leave, &platform::CommandButton::Click, this, [this] { ++leaves; });
        connect(cancel, &platform::CommandButton::Click, this, [this] { ++cancels; });
    }
};

// Shows the window, makes it active and waits until the window system reports it active. The
// ASSERT returns only from this helper.
void Activate(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}   // namespace

TEST(FormKeys, EscapeDoesWhatTheCloseBoxDoes)
{
    struct Case {
        const char *name;
        bool closeCommand;
        bool closeEnabled;
        bool cancelButton;
        int leaves;
        int cancels;
    };
    // Expected leaves are doubled in the check below, because both Escape and f.close() must press
    // the leave command.
    const Case cases[] = {
        {"the close box presses the leave command", true, true, false, 1, 0},
        {"the leave command wins over a cancel button", true, true, true, 1, 0},
        {"a disabled leave command: nothing", true, false, true, 0, 0},
        {"no close box: refused", false, true, false, 0, 0},
        {"no close box, a cancel button (the login)", false, true, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyForm f;
        if (c.closeCommand)
            f.SetCloseCommand(f.leave);
        f.leave->SetEnabled(c.closeEnabled);
        f.cancel->SetCancel(c.cancelButton);
        Activate(f);
        f.box->SetFocus();
        QTest::keyClick(f.box, Qt::Key_Escape);   // a plain box hands Escape to its window
        f.close();
        EXPECT_EQ(f.leaves, c.leaves * 2) << "Escape and the close box do the same";
        EXPECT_EQ(f.cancels, c.cancels);
    }
}

TEST(FormKeys, AnEnterTheBoxMakesNothingOfPressesTheDefaultButton)
{
    // Whether or not the box's KeyPress handler sets key 13 to 0, the default OK button gets
    // exactly one Click.
    for (const bool swallowed : {false, true}) {
        KeyForm f;
        f.ok->SetDefault(true);
        if (swallowed)   // as the editing engine does for a box with no next control
            QObject::connect(f.box, &platform::TextBox::KeyPress, &f, [](short &key) {
                if (key == 13)
                    key = 0;
            });
        Activate(f);
        f.box->SetFocus();
        QTest::keyClick(f.box, Qt::Key_Return);
        EXPECT_EQ(f.oks, 1) << (swallowed ? "swallowed" : "plain box");
    }
    // An Enter that moved the focus on is done.
    KeyForm f;
    f.ok->SetDefault(true);
    // Here the handler both sets the key to 0 and moves the focus to leave. Because the focus has
    // moved, the default button must not be pressed, so oks stays 0.
    QObject::connect(f.box, &platform::TextBox::KeyPress, &f, [&f](short &key) {
        if (key == 13) {
            key = 0;
            f.leave->setFocus();
        }
    });
    Activate(f);
    f.box->SetFocus();
    QTest::keyClick(f.box, Qt::Key_Return);
    EXPECT_EQ(f.oks, 0);
}

// The button drawn as the default is the one Enter presses: a button with the focus, else the
// window's default button.
TEST(FormKeys, TheButtonEnterPressesIsTheOneDrawnAsDefault)
{
    // Reads whether the button's style option carries the DefaultButton feature, that is, whether
    // it is drawn as the default.
    const auto drawnDefault = [](const platform::CommandButton *b) {
        return bool(b->StyleOption().features & QStyleOptionButton::DefaultButton);
    };
    KeyForm f;
    auto *go = new platform::CommandButton(QStringLiteral("Go !"), &f);
    auto *close = new platform::CommandButton(QStringLiteral("Fermer"), &f);
    go->setGeometry(10, 70, 80, 25);
    close->setGeometry(100, 70, 80, 25);
    go->SetDefault(true);
    Activate(f);
    f.box->SetFocus();
    EXPECT_TRUE(drawnDefault(go));
    EXPECT_FALSE(drawnDefault(close));

    // A button with the focus takes the default look from go, and Return on it clicks it once.
    // Putting the focus back in the box gives the look back to go.
    close->setFocus();
    EXPECT_FALSE(drawnDefault(go));
    EXPECT_TRUE(drawnDefault(close));
    int closes = 0;
    QObject::connect(close, &platform::CommandButton::Click, &f, [&closes] { ++closes; });
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_EQ(closes, 1);

    f.box->SetFocus();
    EXPECT_TRUE(drawnDefault(go));
    EXPECT_FALSE(drawnDefault(close));
}

TEST(FormKeys, AnEscapeWithNothingToRestoreLeavesAsTheCloseBox)
{
    for (const bool restores : {false, true}) {
        SCOPED_TRACE(restores ? "restores the text" : "nothing to restore");
        KeyForm f;
        f.SetCloseCommand(f.leave);
        f.box->SetText(QStringLiteral("typed"));
        // As the editing engine does: Escape puts back the text the box had when entered.
        QObject::connect(f.box, &platform::TextBox::KeyPress, &f, [&f, restores](short &key) {
            // Key 27 is Escape. Setting it to 0 while changing the text counts as handled. Setting
            // it to 0 with nothing to restore lets the close command run, so leaves becomes 1.
            if (key != 27)
                return;
            key = 0;
            if (restores)
                f.box->SetText(QStringLiteral("saved"));
        });
        Activate(f);
        f.box->SetFocus();
        QTest::keyClick(f.box, Qt::Key_Escape);
        EXPECT_EQ(f.leaves, restores ? 0 : 1);
    }
}

TEST(FormKeys, EnterOnAGridRaisesKeyPressAndGoesOnUnlessSwallowed)
{
    for (const bool swallow : {false, true}) {
        KeyForm f;
        f.ok->SetDefault(true);
        auto *view = new platform::FlexGridView(&f);
        platform::FlexGrid &grid = view->grid();
        grid.SetRows(3);
        grid.SetCols(2);
        view->setGeometry(10, 70, 200, 100);
        int pressed = 0;
        // The grid's KeyPress must see key 13 exactly once. Setting it to 0 keeps the Enter from
        // reaching the default OK button.
        QObject::connect(&grid, &platform::FlexGrid::KeyPress, &f, [&](short &key) {
            ++pressed;
            EXPECT_EQ(key, 13);
            if (swallow)
                key = 0;
        });
        Activate(f);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(f.oks, swallow ? 0 : 1);
    }
}

namespace {

// A modal window that, while shown, lets the focus go to another window (as a window manager
// may), then hides.
class Modal : public platform::Form {
    Q_OBJECT

public:
    // The window given focus before hiding. When null, the window only hides.
    QWidget *elsewhere = nullptr;
    Modal() { resize(100, 50); }

protected:
    void showEvent(QShowEvent *event) override
    {
        platform::Form::showEvent(event);
        // 20 ms after being shown, it activates elsewhere (if set) and hides itself, the way a
        // window manager may move the focus away.
        QTimer::singleShot(20, this, [this] {
            if (elsewhere)
                Activate(*elsewhere);
            Hide();
        });
    }
};

}   // namespace

TEST(ModalShow, TheOpenerKeepsTheModalWindowAndGetsTheFocusBack)
{
    // The program's own modal show and message box.
    const testsupport::ProgramHooks programHooks;   // the real modal show and message box
    KeyForm opener;
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    Activate(opener);

    Modal modal;
    modal.elsewhere = &elsewhere;
    modal.Show(platform::Form::Modal);
    ASSERT_TRUE(modal.windowHandle());
    // The opener must be the transient parent, and must be active again even though the focus last
    // went to elsewhere. qWaitFor polls until that holds.
    EXPECT_EQ(modal.windowHandle()->transientParent(), opener.windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&opener] { return QApplication::activeWindow() == &opener; }))
        << "the focus is on "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                         : "no window");

    // A message box as well.
    Activate(opener);
    QWindow *boxParent = nullptr;
    // Fires while MsgBox runs. It records the box's transient parent, moves the focus elsewhere,
    // then hides the box so MsgBox can return. The ASSERT returns only from this lambda.
    QTimer::singleShot(20, [&] {
        auto *box = qobject_cast<QWidget *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        boxParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        Activate(elsewhere);
        box->hide();
    });
    platform::MsgBox(QStringLiteral("Enregistré."));
    EXPECT_EQ(boxParent, opener.windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&opener] { return QApplication::activeWindow() == &opener; }));
}

#include "forms_keyboard_test.moc"
