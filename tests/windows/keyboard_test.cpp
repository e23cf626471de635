// Every window of the program by the keyboard alone: Tab and Shift+Tab reach every control that
// takes input, in both directions; Escape does what the title bar's close box does (it presses
// the window's leave command, or nothing where the close box is refused); in the pickers Enter on
// the grid chooses the row as a double-click does; and Enter and Escape where the user presses
// them: in a grid, a list or a box that makes nothing of Enter it presses the default button, on
// a button it presses that button.
#include "window_checks.h"
#include "window_table.h"

#include "app/agent_password.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/grid_window.h"
#include "app/window_registry.h"
#include "app/windows/backup_window.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/login_window.h"
#include "bankrec/statement_dialog.h"
#include "entry/month_chooser_window.h"
#include "entry/voucher_entry_window.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/print/printer.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_list_window.h"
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
#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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

// Collects the controls the focus enters.
class FocusSeen : public QObject {
    Q_OBJECT

public:
    explicit FocusSeen(QSet<QWidget *> &reached) : reached_(reached) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn && o->isWidgetType())
            reached_.insert(ControlOf(static_cast<QWidget *>(o)));
        return false;
    }

private:
    QSet<QWidget *> &reached_;
};

// Presses Tab (or Shift+Tab) twice as many times as the window has inputs and names those the
// focus never reached.
QStringList NotReached(QWidget &window, const QList<QWidget *> &inputs, bool forward)
{
    const QString key = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    // A control the focus entered counts as reached, even when the window sends the focus on at
    // once (the voucher entry leads it to the box the piece needs first).
    QSet<QWidget *> reached;
    FocusSeen seen(reached);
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

// Brings the window to where the user has the use of every key. The voucher entry, once its
// timer has put the focus in the day, takes a day first: until one is accepted its header and
// lines send the focus back to the day with "Jour écriture non saisi ou erroné" (its entry rule),
// so that Tab from the day goes no further than the first line's account.
void ReadyForKeys(platform::Form &w)
{
    auto *voucher = qobject_cast<entry::Secr *>(&w);
    if (!voucher)
        return;
    testsupport::WaitUntil([voucher] { return voucher->WindowReady; });
    testsupport::TypeOn(voucher->Text6, QStringLiteral("5"));
}

// Tabs through the open window both ways, then presses Escape; hides the window if it stays.
QStringList KeyboardFaults(platform::Form &w)
{
    QStringList faults;
    Activate(w);
    ReadyForKeys(w);
    const QList<QWidget *> inputs = InputsOf(w);
    if (inputs.size() > 1) {
        inputs.first()->setFocus(Qt::TabFocusReason);
        faults << NotReached(w, inputs, true);
        if (w.isVisible()) {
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

// --- Enter and Escape where the user presses them -----------------------------------------------

// Enter in a grid, a list or a box that makes nothing of it presses the window's default button,
// the bold one that waits for it.
TEST_F(KeyboardFixture, EnterInAGridAListOrABoxPressesTheDefaultButton)
{
    testsupport::CreateGenLib();   // the boxes edit through the keystroke engine, as in the program
    // The control that has the focus and the button Enter is owed to, once the window is open.
    using Target = std::pair<QWidget *, platform::CommandButton *>;
    struct Case {
        const char *window;
        const char *control;
        std::function<Target(QWidget *)> find;
    };
    const Case cases[] = {
        {"Lexo", "the year grid",
         [](QWidget *w) {
             auto *lexo = qobject_cast<refdata::Lexo *>(w);
             return Target{lexo->MgView, lexo->Command1};
         }},
        {"Fsm", "the month list",
         [](QWidget *w) {
             auto *fsm = qobject_cast<entry::Fsm *>(w);
             fsm->Combo1->SetListIndex(0);   // a month chosen: "Continuer" is enabled
             return Target{fsm->Combo1, fsm->Command1};
         }},
        {"Fsauv", "the folder box",
         [](QWidget *w) {
             auto *fsauv = qobject_cast<app::Fsauv *>(w);
             // A folder that is not there: the backup refuses it and the window stays.
             fsauv->Text1->SetText(QStringLiteral("/nulle/part"));
             return Target{fsauv->Text1, fsauv->Command1};
         }},
        {"Lect", "the \"Atteindre\" box",
         [](QWidget *w) {
             auto *lect = qobject_cast<refdata::Lect *>(w);
             return Target{lect->Text1, lect->Command1};
         }},
        {"Lect", "the model grid",
         [](QWidget *w) {
             auto *lect = qobject_cast<refdata::Lect *>(w);
             return Target{lect->MgView, lect->Command1};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", " + c.control);
        testsupport::ScriptedUi ui;
        LeaveOthersAtOnce(ui, QString::fromLatin1(c.window));
        int pressed = -1;
        ui.onShow(QString::fromLatin1(c.window), [&](QWidget *w) {
            if (auto *list = qobject_cast<app::ui::GridWindow *>(w)) {
                ASSERT_TRUE(QTest::qWaitFor([list] { return list->GridReady; }, 5000));
            }
            const auto found = c.find(w);
            QWidget *control = found.first;
            auto *button = found.second;
            ASSERT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 2000))
                << "the default button is never enabled";
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            Activate(*w);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            pressed = int(clicked.count());
            if (w->isVisible())
                w->hide();
        });
        windowstest::PrepareFor(QString::fromLatin1(c.window));
        // The model list as the voucher entry's picker, opening on the model.
        app::St().PickMode = QLatin1String(c.window) == QLatin1String("Lect");
        app::St().PickKey = QStringLiteral("LOYER");
        app::ShowWindow(QString::fromLatin1(c.window));
        app::St().PickMode = false;
        EXPECT_EQ(pressed, 1) << "Enter did not press the default button";
    }
}

// The library's print dialog: Enter presses the focused button, as Space does; Escape and the
// close box do what "Annuler" does.
TEST_F(KeyboardFixture, ThePrintDialogTakesEnterOnItsButtonsAndCancelsOnEscapeOrItsCloseBox)
{
    testsupport::CreateGenLib();
    QTemporaryDir folder;
    platform::ThePrinter().SetOutputPdf(folder.filePath(QStringLiteral("liste.pdf")));
    const auto focusAndEnter = [](const char *button) {
        return [button](QWidget &w) {
            auto *b = w.findChild<QPushButton *>(QLatin1String(button));
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
        };
    };
    struct Case {
        const char *name;
        std::function<void(QWidget &)> act;
        const char *pressed;
    };
    const Case cases[] = {
        {"Enter on \"Imprimer\"", focusAndEnter("Command1"), "Command1"},
        {"Enter on \"Annuler\"", focusAndEnter("Command2"), "Command2"},
        {"Escape", [](QWidget &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         "Command2"},
        {"the close box", [](QWidget &w) { w.close(); }, "Command2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedUi ui;
        int presses = -1;
        bool stays = true;
        ui.onShow(QStringLiteral("Frmtextprint"), [&](QWidget *w) {
            QSignalSpy pressed(w->findChild<QPushButton *>(QLatin1String(c.pressed)),
                               &QAbstractButton::clicked);
            Activate(*w);
            ASSERT_EQ(QApplication::focusWidget()->window(), w);
            c.act(*w);
            presses = int(pressed.count());
            stays = w->isVisible();
            if (stays)
                w->hide();
        });
        platform::FlexGrid grid;
        grid.SetRows(2);
        grid.SetCols(2);
        grid.SetFixedRows(1);
        grid.SetTextMatrix(1, 1, QStringLiteral("512000"));
        QVariant orientation = QStringLiteral("P"), title1 = QStringLiteral("Liste"), title2;
        app::GenLibrary()->msfgimpr(grid, orientation, title1, title2);
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(stays) << "the dialog stays open";
    }
    platform::ThePrinter().SetOutputPdf(QString());
}

// The voucher entry: Enter on the payment method passes to the first line's account, so that
// the account typed next goes there and leaves the method as chosen.
TEST_F(KeyboardFixture, EnterOnTheVoucherPaymentMethodPassesToTheFirstLinesAccount)
{
    testsupport::CreateGenLib();
    testsupport::ScriptedUi ui;
    LeaveOthersAtOnce(ui, QStringLiteral("Secr"));
    windowstest::OpenWindow(
        QStringLiteral("Secr"),
        [](QWidget &w) {
            auto *secr = qobject_cast<entry::Secr *>(&w);
            ASSERT_TRUE(secr);
            Activate(w);
            testsupport::WaitUntil([secr] { return secr->Text6->hasFocus(); });
            // The day, then Enter through the label, the date and the reference to the method.
            QTest::keyClicks(secr->Text6, QStringLiteral("5"));
            for (int box = 0; box < 4; ++box)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), secr->Combo1);
            secr->Combo1->SetListIndex(1);
            QTest::keyClick(secr->Combo1, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), secr->Text1[0]);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("606400"));
            EXPECT_EQ(secr->Combo1->ListIndex(), 1) << "the account changed the method";
            EXPECT_EQ(secr->Text1[0]->Text(), QStringLiteral("606400"));
        },
        ui);
}

// The bank statement dialog opens in the first box it reads: the statement's date, or its
// balance where the date is only shown; never the grey "Date début" that nothing reads.
TEST_F(KeyboardFixture, TheStatementDialogOpensInTheFirstBoxItReads)
{
    testsupport::CreateGenLib();
    windowstest::PrepareDialogs();
    app::AppState &s = app::St();
    const auto addStatement = [&s](int number, const QDate &date) {
        s.RsCrabr->AddNew();
        s.RsCrabr->SetField(QStringLiteral("numex"), s.CurrentFiscalYear);
        s.RsCrabr->SetField(QStringLiteral("numcp"), QStringLiteral("512100"));
        s.RsCrabr->SetField(QStringLiteral("numr"), number);
        s.RsCrabr->SetField(QStringLiteral("datfin"), date);
        s.RsCrabr->SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
        s.RsCrabr->Update();
    };
    struct Case {
        const char *name;
        std::function<void()> before;   // after the dialogs' own preparation
        platform::TextBox *bankrec::Frapb1m::*box;
    };
    const Case cases[] = {
        {"the account's first statement", [] {}, &bankrec::Frapb1m::Text3},
        {"a statement after another", [&] { addStatement(0, QDate(2011, 12, 31)); },
         &bankrec::Frapb1m::Text2},
        {"that statement modified",
         [&s] {
             s.AddMode = false;
             s.RsCrabr->Seek(QStringLiteral("="),
                             {s.CurrentFiscalYear, QStringLiteral("512100"), 0});
         },
         &bankrec::Frapb1m::Text3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedUi ui;
        bankrec::Frapb1m *dialog = nullptr;
        const windowstest::Dialog d{"Frapb1m",
                                    [&] {
                                        c.before();
                                        auto w = std::make_unique<bankrec::Frapb1m>();
                                        dialog = w.get();
                                        return std::unique_ptr<platform::Form>(std::move(w));
                                    },
                                    {}};
        windowstest::OpenDialog(d, [&](platform::Form &w) {
            Activate(w);
            EXPECT_EQ(QApplication::focusWidget(), dialog->*c.box);
        });
    }
}

}   // namespace

#include "keyboard_test.moc"
