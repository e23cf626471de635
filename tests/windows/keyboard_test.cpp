// Every window of the program by the keyboard alone: Tab and Shift+Tab reach every control that
// takes input, in both directions; Escape does what the title bar's close box does (it presses
// the window's leave command, or nothing where the close box is refused); and in the pickers
// Enter on the grid chooses the row as a double-click does.
#include "window_checks.h"
#include "window_table.h"

#include "app/agent_password.h"
#include "app/state.h"
#include "app/ui/grid_window.h"
#include "app/window_registry.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/login_window.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_list_window.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"
#include "taxreturn/tax_line_dialog.h"
#include "taxreturn/tax_line_list_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using testsupport::Activate;

class KeyboardFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        testsupport::AddPiece({1,
                               QStringLiteral("DP"),
                               1000,
                               {2012, 3, 5},
                               QStringLiteral("LOYER"),
                               QString(),
                               1,
                               false,
                               {{QStringLiteral("614000"), QStringLiteral("D"), 12000},
                                {QStringLiteral("512000"), QStringLiteral("C"), 12000}}});
        testsupport::ModelSpec model;
        model.typec = QStringLiteral("LOYER");
        model.lines = {{QStringLiteral("614000"), QStringLiteral("D"), 12000},
                       {QStringLiteral("512000"), QStringLiteral("C"), 12000}};
        testsupport::AddModel(*app::St().RsTypecr, model);
    }
};

QString NameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// The control of the window that `w` is part of: a combo box's own box counts as the combo box,
// and the options of one frame as one control (Tab reaches the chosen one, the arrows the others).
QWidget *ControlOf(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
    }
    auto *option = qobject_cast<QRadioButton *>(w);
    if (option && option->autoExclusive() && w->parentWidget())
        return w->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).first();
    return w;
}

// The window's controls that take input from the keyboard: shown, enabled, reached by Tab.
QList<QWidget *> InputsOf(QWidget &window)
{
    QList<QWidget *> inputs;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(&window)
            || !w->isEnabled() || w->focusProxy() || w->isWindow())
            continue;
        if (!inputs.contains(ControlOf(w)))
            inputs << ControlOf(w);
    }
    return inputs;
}

// Presses Tab (or Shift+Tab) twice as many times as the window has inputs and names those the
// focus never reached.
QStringList NotReached(QWidget &window, const QList<QWidget *> &inputs, bool forward)
{
    const QString key = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    // A control the focus entered counts as reached, even when the window sends the focus on at
    // once (the voucher entry leads it to the box the piece needs first).
    QSet<QWidget *> reached;
    struct FocusSeen : QObject {
        QSet<QWidget *> *reached = nullptr;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn && o->isWidgetType())
                reached->insert(ControlOf(static_cast<QWidget *>(o)));
            return false;
        }
    } seen;
    seen.reached = &reached;
    qApp->installEventFilter(&seen);
    // Only the controls that take input all along are owed: the voucher entry locks and unlocks
    // its lines as the focus comes and goes.
    QList<QWidget *> owed = inputs;
    QString left;
    for (int i = 0; i < 2 * inputs.size() + 2 && window.isVisible(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != &window) {
            Activate(window);   // a message box the key raised has just gone
            focus = QApplication::focusWidget();
        }
        if (!focus || focus->window() != &window) {
            left = QStringLiteral("%1: the focus left the window").arg(key);
            break;
        }
        reached.insert(ControlOf(focus));
        owed.removeIf(
            [&window](QWidget *w) { return !w->isVisibleTo(&window) || !w->isEnabled(); });
        if (forward)
            QTest::keyClick(focus, Qt::Key_Tab);
        else
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    qApp->removeEventFilter(&seen);
    if (!left.isEmpty())
        return {left};
    QStringList faults;
    for (QWidget *input : owed) {
        if (!reached.contains(input) && window.isVisible())
            faults << QStringLiteral("%1 never reaches %2").arg(key, NameOf(input));
    }
    return faults;
}

// Tabs through the open window both ways, then presses Escape; hides the window if it stays.
QStringList KeyboardFaults(platform::Form &w)
{
    QStringList faults;
    Activate(w);
    const QList<QWidget *> inputs = InputsOf(w);
    if (inputs.size() > 1) {
        inputs.first()->setFocus(Qt::TabFocusReason);
        faults << NotReached(w, inputs, true);
        // The voucher entry of a new piece leads the focus that comes back into its lines to the
        // day, the box the piece needs first (its own entry rule): its lines go forward only.
        const bool leadsBack = w.objectName() == QLatin1String("Secr");
        if (w.isVisible() && !leadsBack) {
            Activate(w);
            inputs.last()->setFocus(Qt::BacktabFocusReason);
            faults << NotReached(w, inputs, false);
        }
    }
    if (!w.isVisible())
        return faults << QStringLiteral("Tab left the window");

    QAbstractButton *leave = w.CloseCommand();
    const bool leaves = leave && leave->isEnabled();
    std::unique_ptr<QSignalSpy> pressed;
    if (leave)
        pressed = std::make_unique<QSignalSpy>(leave, &QAbstractButton::clicked);
    QTest::keyClick(&w, Qt::Key_Escape);
    if (leaves && pressed->count() != 1)
        faults
            << QStringLiteral("Escape does not press %1, as the close box does").arg(NameOf(leave));
    if (!leave && !w.isVisible())
        faults << QStringLiteral("Escape leaves a window whose close box is refused");
    if (w.isVisible())
        w.Hide();
    return faults;
}

// Windows that the window under check may open on its way out: each is left at once.
void LeaveOthersAtOnce(testsupport::ScriptedUi &ui, const QString &checked)
{
    for (const QString &name : windowstest::WindowsToCheck()) {
        if (name != checked)
            ui.onShow(name, [](QWidget *w) { w->hide(); });
    }
}

TEST_F(KeyboardFixture, EveryWindowTabsBothWaysAndLeavesOnEscapeAsByItsCloseBox)
{
    for (const QString &name : windowstest::WindowsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        testsupport::ScriptedUi ui;
        LeaveOthersAtOnce(ui, name);
        QStringList faults;
        windowstest::OpenWindow(
            name,
            [&faults](QWidget &w) {
                if (auto *form = qobject_cast<platform::Form *>(&w))
                    faults << KeyboardFaults(*form);
            },
            ui);
        EXPECT_EQ(faults, QStringList());
    }
}

TEST_F(KeyboardFixture, EveryDialogTabsBothWaysAndLeavesOnEscapeAsByItsCloseBox)
{
    using windowstest::Make;
    QList<windowstest::Dialog> dialogs = {
        {"frmLogin",
         [] {
             // A password is defined, so the login's first tick finds nothing to do whenever it
             // fires: it never opens Frmmp in the middle of the keys.
             if (!app::AgentPasswordDefined())
                 app::SaveNewPassword(QStringLiteral("BON"));
             return std::make_unique<app::frmLogin>();
         },
         {}},
        {"Frmmp", Make<app::Frmmp>(), {}},
        {"frmdosm", Make<app::frmdosm>(), {}},
        {"F2035m", Make<taxreturn::F2035m>(), {}},
    };
    // The dialogs of the table, but for the reconciliation workspace, not checked here so far.
    for (const windowstest::Dialog &d : windowstest::Dialogs()) {
        if (QLatin1String(d.name) != QLatin1String("Frapb2"))
            dialogs << d;
    }
    dialogs << windowstest::Dialog{"Lects modifying a model",
                                   [] {
                                       app::St().AddMode = false;
                                       app::St().RsTypecr->MoveFirst();
                                       return std::make_unique<refdata::Lects>();
                                   },
                                   {}};
    for (const windowstest::Dialog &d : dialogs) {
        SCOPED_TRACE(d.name);
        testsupport::ScriptedUi ui;
        LeaveOthersAtOnce(ui, QString());
        windowstest::OpenDialog(d, [&d](platform::Form &w) {
            QStringList faults = KeyboardFaults(w);
            // The login has no close box; Escape presses its "Annuler", the cancel button.
            if (QLatin1String(d.name) == QLatin1String("frmLogin"))
                faults.removeAll(
                    QStringLiteral("Escape leaves a window whose close box is refused"));
            EXPECT_EQ(faults, QStringList());
        });
    }
}

TEST_F(KeyboardFixture, EnterInTheNewFiscalYearPressesOk)
{
    testsupport::ScriptedUi ui;
    app::St().AddMode = true;
    refdata::Lexon w;
    w.Show(platform::Form::Modeless);
    QSignalSpy ok(w.Command1, &QAbstractButton::clicked);
    Activate(w);
    w.Text5->setFocus();
    QTest::keyClick(w.Text5, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    w.Unload();
}

// A picker opened from a window: Enter on its grid, on a row that can be chosen, chooses it.
TEST_F(KeyboardFixture, EnterOnAPickersGridChoosesTheRowAsADoubleClick)
{
    struct Picker {
        const char *name;
        std::function<platform::CommandButton *(QWidget *)> ok;
    };
    const Picker pickers[] = {
        {"Plancp", [](QWidget *w) { return qobject_cast<refdata::Plancp *>(w)->Command1; }},
        {"Lect", [](QWidget *w) { return qobject_cast<refdata::Lect *>(w)->Command1; }},
        {"L2035", [](QWidget *w) { return qobject_cast<taxreturn::L2035 *>(w)->Command1; }},
    };
    for (const Picker &p : pickers) {
        SCOPED_TRACE(p.name);
        testsupport::ScriptedUi ui;
        bool chosen = false;
        int choosableRow = -1;
        ui.onShow(QString::fromLatin1(p.name), [&](QWidget *w) {
            auto *list = qobject_cast<app::ui::GridWindow *>(w);
            ASSERT_TRUE(QTest::qWaitFor([list] { return list->GridReady; }, 5000));
            auto *view = w->findChild<platform::FlexGridView *>();
            ASSERT_TRUE(view);
            platform::FlexGrid &grid = view->grid();
            platform::CommandButton *ok = p.ok(w);
            for (int row = grid.FixedRows(); row < grid.Rows() && choosableRow < 0; ++row) {
                grid.SetRow(row);
                emit grid.Click();
                if (ok->isEnabled())
                    choosableRow = row;
            }
            ASSERT_GE(choosableRow, 0) << "no row can be chosen";
            Activate(*w);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return);
            chosen = !w->isVisible();
            if (w->isVisible())
                w->hide();
        });
        windowstest::PrepareFor(QString::fromLatin1(p.name));
        app::St().PickMode = true;
        app::ShowWindow(QString::fromLatin1(p.name));
        app::St().PickMode = false;
        EXPECT_TRUE(chosen) << "Enter left the picker open";
        EXPECT_TRUE(app::St().DialogResult);
    }
}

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

TEST(WindowManagerFocus, ADialogStaysWithItsOpenerWhichGetsTheFocusBack)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display with a window manager";
    struct ProgramHooks {   // the program's own modal show and message box
        const platform::Hooks saved = platform::hooks();
        ProgramHooks() { platform::resetHooks(); }
        ~ProgramHooks() { platform::hooks() = saved; }
    } programHooks;
    platform::Form opener;
    opener.resize(300, 200);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    const QString openerId = QStringLiteral("0x") + QString::number(opener.winId(), 16);

    platform::Form dialog;
    dialog.resize(200, 100);
    QString dialogFor;
    QTimer::singleShot(500, &dialog, [&dialog, &dialogFor] {
        dialogFor = TransientFor(dialog);
        dialog.Hide();
    });
    dialog.Show(platform::Form::Modal);
    EXPECT_EQ(dialogFor, openerId);
    EXPECT_TRUE(OpenerActive(opener)) << "no focus back after a modal window";

    QString boxFor;
    QTimer::singleShot(500, [&boxFor] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        boxFor = TransientFor(*box);
        box->hide();
    });
    platform::MsgBox(QStringLiteral("Enregistré."));
    EXPECT_EQ(boxFor, openerId);
    EXPECT_TRUE(OpenerActive(opener)) << "no focus back after a message box";
}

}   // namespace
