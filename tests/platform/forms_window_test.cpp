// Windows of the program: shown modally through the hook, left only by their own buttons, loaded
// once, placed on the screen, and their one-shot timer.
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/system/twips.h"
#include "support/scripted_ui.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class OkForm : public platform::Form {
    Q_OBJECT

public:
    platform::CommandButton *ok = new platform::CommandButton("OK", this);
    platform::FormTimer *Timer1 = new platform::FormTimer(this);
    int loads = 0;
    int ticks = 0;
    int loadInterval = 0;   // what Form_Load gives Timer1
    bool tickSwitchesOff = true;

    OkForm()
    {
        setObjectName("OkForm");
        ok->setGeometry(10, 10, 80, 25);
        connect(ok, &platform::CommandButton::Click, this, &platform::Form::Hide);
        connect(Timer1, &platform::FormTimer::Timer, this, [this] {
            ++ticks;
            if (tickSwitchesOff)
                Timer1->SetInterval(0);
        });
    }

protected:
    void Form_Load() override
    {
        ++loads;
        if (loadInterval > 0)
            Timer1->SetInterval(loadInterval);
    }
};

}   // namespace

TEST(Form, ModalShowReturnsOnlyWhenItsOwnButtonHidesIt)
{
    OkForm f;
    bool openAfterCloseAndEscape = false;
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_FALSE(f.close());   // the title bar's close box
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    QTimer::singleShot(50, &f, [&] {
        openAfterCloseAndEscape = f.isVisible();
        QTest::mouseClick(f.ok, Qt::LeftButton);
    });
    QTimer::singleShot(5000, &f, [&f] {
        ADD_FAILURE() << "the window did not leave";
        f.hide();
    });
    f.Show(platform::Form::Modal);   // the program's own hook: a local event loop
    EXPECT_TRUE(openAfterCloseAndEscape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.loads, 1);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Form, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    OkForm f;
    auto *cancel = new platform::CommandButton("Annuler", &f);
    cancel->SetCancel(true);
    f.ok->SetDefault(true);
    int oks = 0;
    int cancels = 0;
    QObject::connect(f.ok, &platform::CommandButton::Click, [&oks] { ++oks; });
    QObject::connect(cancel, &platform::CommandButton::Click, [&cancels] { ++cancels; });
    f.Show(platform::Form::Modeless);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(f.isVisible());

    cancel->SetEnabled(false);   // a disabled cancel button does nothing either
    f.Show(platform::Form::Modeless);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(f.isVisible());
}

TEST(Form, LoadsOnceHidesAndUnloadsForGood)
{
    testsupport::ScriptedUi ui;
    ui.onShow("OkForm", [](QWidget *w) { static_cast<OkForm *>(w)->ok->click(); });
    OkForm f;
    f.Load();
    f.Show();
    f.Show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.IsLoaded());
    f.Unload();
    EXPECT_FALSE(f.IsLoaded());
    f.Show();   // an unloaded window does not come back
    EXPECT_EQ(ui.shown(), QStringList({"OkForm", "OkForm"}));
    EXPECT_FALSE(f.isVisible());
}

TEST(Form, WindowThatUnloadsItselfEndsItsModalShow)
{
    testsupport::ScriptedUi ui;
    OkForm f;
    QObject::connect(f.ok, &platform::CommandButton::Click, &f, &platform::Form::Unload);
    ui.onShow("OkForm",
              [](QWidget *w) { QTest::mouseClick(static_cast<OkForm *>(w)->ok, Qt::LeftButton); });
    f.Show();
    EXPECT_FALSE(f.IsLoaded());
}

TEST(Form, TimerFiresOnceAfterTheWindowIsShown)
{
    OkForm f;
    f.loadInterval = 20;
    f.tickSwitchesOff = false;   // a tick switches the timer off even when the handler does not
    f.Load();
    QTest::qWait(80);
    EXPECT_EQ(f.ticks, 0) << "fired before the window was shown";
    f.Show(platform::Form::Modeless);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.ticks == 1; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(f.ticks, 1);

    f.Timer1->SetInterval(10);   // armed again by the program
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.ticks == 2; }, 2000));

    f.Timer1->SetInterval(20);
    f.Hide();   // the count waits while the window is hidden
    QTest::qWait(80);
    EXPECT_EQ(f.ticks, 2);
    f.Show(platform::Form::Modeless);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.ticks == 3; }, 2000));

    f.Timer1->SetInterval(20);
    f.Timer1->SetEnabled(false);
    QTest::qWait(80);
    EXPECT_EQ(f.ticks, 3);
    f.Timer1->SetEnabled(true);
    f.Unload();   // an unloaded window's timer never fires
    QTest::qWait(80);
    EXPECT_EQ(f.ticks, 3);
}

TEST(Form, OpensCentredUnlessPlacedAndMeasuresInTwips)
{
    OkForm centred;
    centred.SetClientSize(6000, 3000);
    EXPECT_EQ(centred.size(), QSize(400, 200));
    EXPECT_EQ(centred.ScaleWidth(), 6000);
    centred.Show(platform::Form::Modeless);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offCentre = centred.frameGeometry().center() - screen.center();
    // Centred on its inside: the frame the window manager adds is not known before the show.
    EXPECT_LE(qAbs(offCentre.x()), 4);
    EXPECT_LE(qAbs(offCentre.y()), 4);

    OkForm placed;
    placed.Move(1500, 750);
    placed.Show(platform::Form::Modeless);
    EXPECT_EQ(placed.pos(), QPoint(100, 50));
    EXPECT_EQ(placed.Left(), 1500);
    EXPECT_EQ(placed.Top(), 750);
    EXPECT_EQ(placed.StartUp(), platform::Form::StartUpPosition::Manual);
}

namespace {

// A window that notes its own mouse events.
class MouseForm : public platform::Form {
    Q_OBJECT

public:
    QStringList seen;

protected:
    void Form_MouseDown(int button, int, int x, int y) override
    {
        seen << QStringLiteral("down %1 %2 %3").arg(button).arg(x).arg(y);
    }
    void Form_MouseUp(int button, int shift, int x, int y) override
    {
        seen << QStringLiteral("up %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
    }
};

}   // namespace

TEST(Form, RaisesItsOwnMouseEventsInTwips)
{
    MouseForm form;
    form.resize(200, 100);
    form.Show(platform::Form::Modeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(&form, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    EXPECT_EQ(form.seen, (QStringList{"down 2 150 300", "up 2 1 150 300"}));
    form.Unload();
}

namespace {

// A window laid out by layouts: a caption, a panel hidden at load and a button under it, with a
// design size and a growth given at load.
class PanelForm : public platform::Form {
    Q_OBJECT

public:
    platform::Label *caption = new platform::Label("Compte", this);
    platform::Frame *panel = new platform::Frame("Pièce", this);
    platform::Label *inPanel = new platform::Label("pièce déséquilibrée", panel);
    platform::CommandButton *leave = new platform::CommandButton("Fermer", this);
    int growth = 0;

    PanelForm()
    {
        SetDesignSize(6000, 3000);
        (new QVBoxLayout(panel))->addWidget(inPanel);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(caption);
        layout->addWidget(panel, 1);
        layout->addWidget(leave);
        connect(leave, &platform::CommandButton::Click, this, &platform::Form::Hide);
    }

    // Every control's place in the window.
    QList<QRect> Places() const
    {
        QList<QRect> places;
        for (const QWidget *w : findChildren<QWidget *>())
            places << QRect(w->mapTo(this, QPoint(0, 0)), w->size());
        return places;
    }

protected:
    void Form_Load() override
    {
        panel->setVisible(false);
        Grow(growth, growth);
    }
};

}   // namespace

TEST(Form, ControlsKeepTheirPlacesWhateverTheWindowShows)
{
    PanelForm w;
    w.growth = 1500;
    w.Show(platform::Form::Modeless);
    EXPECT_TRUE(w.PlacesFixed());
    EXPECT_EQ(w.size(), QSize(500, 300));
    EXPECT_EQ(w.FixedSize(), QSize(7500, 4500));
    const QList<QRect> places = w.Places();
    // The hidden panel keeps its room: the button stays under it, at the window's foot.
    EXPECT_GT(w.panel->height(), 100);
    EXPECT_GT(w.leave->y(), w.panel->geometry().bottom());
    EXPECT_GT(w.leave->geometry().bottom(), 280);

    w.panel->setVisible(true);
    w.caption->SetCaption(QString(200, QLatin1Char('W')));
    w.inPanel->SetCaption(QString(300, QLatin1Char('x')));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.Places(), places);
    w.panel->setVisible(false);
    w.leave->setVisible(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.Places(), places);
    EXPECT_EQ(w.size(), QSize(500, 300));

    // The next opening has the same size, whatever the last one showed.
    PanelForm again;
    again.growth = 1500;
    again.Show(platform::Form::Modeless);
    EXPECT_EQ(again.size(), w.size());
}

TEST(Form, TitleBarOffersOnlyWhatTheWindowDoes)
{
    PanelForm plain;
    const Qt::WindowFlags shown = plain.windowFlags();
    EXPECT_FALSE(shown & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(shown & Qt::WindowCloseButtonHint);
    plain.Show(platform::Form::Modeless);
    EXPECT_FALSE(plain.close());   // no leave command: the close request is refused
    EXPECT_TRUE(plain.isVisible());

    PanelForm closable;
    closable.SetCloseCommand(closable.leave);
    EXPECT_TRUE(closable.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(closable.windowFlags()
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    int clicks = 0;
    QObject::connect(closable.leave, &platform::CommandButton::Click, [&clicks] { ++clicks; });
    closable.Show(platform::Form::Modeless);
    // The close box presses the leave command, and only while the command can be pressed.
    closable.leave->SetEnabled(false);
    closable.close();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(closable.isVisible());
    closable.leave->SetEnabled(true);
    closable.close();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(closable.isVisible());
}

#include "forms_window_test.moc"
