// The mouse-wheel component: one event per notch over a hooked window, for the window and the
// widgets inside it, nothing elsewhere, and no event for a destroyed window.
#include "platform/system/component.h"
#include "wheel/mouse_wheel.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

extern "C" platform::Component *tavrin_create_object(const char *className);

// Delivers an event the way the platform delivers a real wheel turn (spontaneous), so that Qt
// hands it on to the parents of a widget that ignores it.
bool qt_sendSpontaneousEvent(QObject *receiver, QEvent *event);
bool qt_sendSpontaneousEvent(QObject *receiver, QEvent *event)
{
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace {

struct Recorder {
    int ups = 0;
    int downs = 0;
    QPoint last;
    void listen(wheel::MouseWheel &w)
    {
        QObject::connect(&w, &wheel::MouseWheel::MouseUp, [this](int x, int y) {
            ++ups;
            last = {x, y};
        });
        QObject::connect(&w, &wheel::MouseWheel::MouseDown, [this](int x, int y) {
            ++downs;
            last = {x, y};
        });
    }
};

// Counts the wheel events that reach the window's own handler.
class WheelWindow : public QWidget {
    Q_OBJECT

public:
    int received = 0;

protected:
    void wheelEvent(QWheelEvent *e) override
    {
        ++received;
        e->ignore();
    }
};

void sendWheel(QWidget *target, int angle, QPoint global = {300, 200}, bool spontaneous = false,
               quint64 timestamp = 0)
{
    QWheelEvent e(QPointF(5, 5), QPointF(global), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setTimestamp(timestamp);
    if (spontaneous)
        qt_sendSpontaneousEvent(target, &e);
    else
        QCoreApplication::sendEvent(target, &e);
}

struct Fixture {
    WheelWindow window;
    QWidget *child = new QWidget(&window);
    QListWidget *list = new QListWidget(&window);
    wheel::MouseWheel wheel;
    Recorder rec;
    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(child);
        layout->addWidget(list);
        for (int i = 0; i < 100; ++i)
            list->addItem(QString::number(i));
        window.resize(200, 300);
        window.show();
        rec.listen(wheel);
        wheel.Hook(&window);
    }
};

}   // namespace

TEST(MouseWheel, OneEventPerNotchOverTheWindowAndItsChildren)
{
    struct Case {
        std::vector<int> angles;
        int ups;
        int downs;
    };
    const std::vector<Case> cases = {
        {{120}, 1, 0},  {{240}, 2, 0},  {{60, 60}, 1, 0},       {{30, 30, 30}, 0, 0},
        {{-120}, 0, 1}, {{-360}, 0, 3}, {{60, -60, -60}, 0, 1},   // turning back starts the notch again
        {{0}, 0, 0},
    };
    for (const char *where : {"window", "child", "list"}) {
        for (const Case &c : cases) {
            Fixture f;
            QWidget *target = QString(where) == "window"  ? static_cast<QWidget *>(&f.window)
                              : QString(where) == "child" ? f.child
                                                          : f.list->viewport();
            for (int a : c.angles)
                sendWheel(target, a, {-40, 700});
            SCOPED_TRACE(std::string(where) + " first angle " + std::to_string(c.angles[0]));
            EXPECT_EQ(f.rec.ups, c.ups);
            EXPECT_EQ(f.rec.downs, c.downs);
            if (c.ups + c.downs > 0) {
                EXPECT_EQ(f.rec.last, QPoint(-40, 700));
            }
        }
    }
}

TEST(MouseWheel, ARealTurnCountsOnceAndStillReachesTheWindow)
{
    Fixture f;
    // A plain child ignores the wheel, so Qt hands the same turn on to the window.
    sendWheel(f.child, -120, {10, 10}, true, 1000);
    EXPECT_EQ(f.rec.downs, 1);
    EXPECT_EQ(f.window.received, 1);
    // The list passes the turn on to its scroll bar, and scrolls.
    sendWheel(f.list->viewport(), -120, {10, 10}, true, 1001);
    EXPECT_EQ(f.rec.downs, 2);
    EXPECT_GT(f.list->verticalScrollBar()->value(), 0);
    // The same values a moment later are another turn.
    sendWheel(f.child, -120, {10, 10}, true, 1002);
    EXPECT_EQ(f.rec.downs, 3);
    EXPECT_EQ(f.rec.ups, 0);
}

TEST(MouseWheel, WindowsNotHookedRaiseNothingAndEachWindowHasItsOwnEvents)
{
    Fixture a;
    Fixture b;
    QWidget stranger;
    stranger.show();
    sendWheel(&stranger, 120);
    sendWheel(b.child, 120);
    EXPECT_EQ(a.rec.ups, 0);
    EXPECT_EQ(b.rec.ups, 1);

    // A second object on a window already hooked leaves it with the first one.
    wheel::MouseWheel late;
    Recorder lateRec;
    lateRec.listen(late);
    late.Hook(&a.window);
    sendWheel(&a.window, 120);
    EXPECT_EQ(a.rec.ups, 1);
    EXPECT_EQ(lateRec.ups, 0);
}

TEST(MouseWheel, DestroyedWindowIsDropped)
{
    wheel::MouseWheel first;
    Recorder firstRec;
    firstRec.listen(first);
    auto *old = new QWidget;
    first.Hook(old);
    delete old;
    EXPECT_EQ(first.WindowHandle(), nullptr);

    // A new window, quite possibly at the old one's address, belongs to its own object.
    auto fresh = std::make_unique<QWidget>();
    wheel::MouseWheel second;
    Recorder secondRec;
    secondRec.listen(second);
    second.Hook(fresh.get());
    sendWheel(fresh.get(), 120);
    EXPECT_EQ(firstRec.ups, 0);
    EXPECT_EQ(secondRec.ups, 1);
}

TEST(MouseWheel, AHandlerMayDestroyTheObject)
{
    QWidget window;
    auto *w = new wheel::MouseWheel;
    int downs = 0;
    QObject::connect(w, &wheel::MouseWheel::MouseDown, [&downs, &w](int, int) {
        ++downs;
        delete w;
        w = nullptr;
    });
    w->Hook(&window);
    sendWheel(&window, -240);
    EXPECT_EQ(downs, 1);
    sendWheel(&window, -120);   // nobody is listening any more
    EXPECT_EQ(downs, 1);
}

TEST(MouseWheel, FactoryMakesTheClassByNameWhateverTheCase)
{
    std::unique_ptr<platform::Component> made(tavrin_create_object("pemlor.MOUSEWHEEL"));
    EXPECT_NE(dynamic_cast<wheel::MouseWheel *>(made.get()), nullptr);
    EXPECT_EQ(tavrin_create_object("TAVMorvex.gen"), nullptr);
    EXPECT_EQ(tavrin_create_object(nullptr), nullptr);
}

// The way a window reaches the component: by class name, then by member and event names.
TEST(MouseWheel, WindowReachesTheComponentByName)
{
    std::unique_ptr<platform::Component> made = platform::CreateObject("Pemlor.MouseWheel");
    auto *object = dynamic_cast<QObject *>(made.get());
    ASSERT_NE(object, nullptr);
    QWidget window;
    ASSERT_TRUE(QMetaObject::invokeMethod(object, "Hook", Q_ARG(QWidget *, &window)));
    // Any receiver's slot will do: this one ends the receiver, which is easy to see.
    auto *receiver = new QObject;
    int downs = 0;
    QObject::connect(object, SIGNAL(MouseDown(int, int)), receiver, SLOT(deleteLater()));
    QObject::connect(receiver, &QObject::destroyed, [&downs] { ++downs; });
    sendWheel(&window, -120);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(downs, 1);
}

#include "mouse_wheel_test.moc"
