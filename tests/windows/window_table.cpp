// The windows checked, and the shared state each opens on.
#include "window_table.h"

#include "app/state.h"
#include "app/ui/grid_window.h"
#include "app/window_registry.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "platform/db/recordset.h"
#include "platform/forms/form.h"
#include "platform/system/hooks.h"
#include "refdata/account_dialog.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/voucher_model_dialog.h"
#include "support/scripted_ui.h"

#include <QDate>
#include <QTest>
#include <gtest/gtest.h>

namespace windowstest {
namespace {

// Every window opens on the open dossier's row (DossierFixture's "D1"), which the dossier choice
// walks away from.
void SeatOpenDossier()
{
    platform::db::Recordset &dossier = *app::St().RsDossier;
    dossier.SetIndex(QStringLiteral("dossier01"));
    dossier.Seek(QStringLiteral("="), {QStringLiteral("D1")});
    // ASSERT_FALSE returns from this helper only, so the caller still opens the window after the
    // failure is recorded.
    ASSERT_FALSE(dossier.NoMatch());
}

// The month the entry windows and the bank dialogs open on (OpenOnMonth).
QDate openMonth(2012, 3, 1);

}   // namespace

void OpenOnMonth(int month, int year)
{
    // The day is always 1, so PrepareForDialog can derive the month's last day: OpenOnMonth(2,
    // 2012) gives 2012-02-01, and the dialog date 2012-02-29.
    openMonth = QDate(year, month, 1);
}

QStringList WindowsToCheck()
{
    return app::RegisteredWindows();
}

void PrepareFor(const QString &window)
{
    app::AppState &s = app::St();
    // Every mode is set again on each opening, so a mode left by the window or dialog opened
    // before (PrepareForDialog sets AddMode) does not carry over.
    s.JournalCode = QStringLiteral("DP");
    s.EntryMonth = openMonth.month();
    s.EntryYear = openMonth.year();
    s.ShowValidated = true;
    s.AddMode = false;
    s.PickMode = false;
    s.DialogResult = false;
    // Secr is the one window here opened in adding mode.
    if (window == QStringLiteral("Secr"))
        s.AddMode = true;
    // The accounts of a 2035-A line open on the line the return's panel stands on.
    if (window == QStringLiteral("Vbali")) {
        // The first line in a203501 order is the one the accounts open on.
        platform::db::Recordset &lines = app::Rs(s.RsA2035);
        lines.SetIndex(QStringLiteral("a203501"));
        lines.MoveFirst();
    }
}

QList<Dialog> Dialogs()
{
    // A non-empty size is the dialog's size in twips, such as Frapb2's 11880 x 7620; the others
    // keep their own.
    return {
        {"Lexon", Make<refdata::Lexon>(), {}},
        {"plancpm", Make<refdata::plancpm>(), {}},
        {"Lects", Make<refdata::Lects>(), {}},
        {"Frapb1i", Make<bankrec::Frapb1i>(), {}},
        {"Frapb1m", Make<bankrec::Frapb1m>(), {}},
        {"Frapb2m", Make<bankrec::Frapb2m>(), {7905, 4380}},
        {"Sdate", Make<bankrec::Sdate>(), {4680, 3780}},
        {"Frapb2", Make<bankrec::Frapb2>(), {11880, 7620}},
    };
}

void PrepareDialogs()
{
    app::AppState &s = app::St();
    // Each call adds one more row (year 1, account 512100), committed by Update; hence only once,
    // before the first dialog.
    s.RsCrab->AddNew();
    s.RsCrab->SetField(QStringLiteral("numex"), 1);
    s.RsCrab->SetField(QStringLiteral("numcp"), QStringLiteral("512100"));
    s.RsCrab->Update();
}

namespace {

// The state each dialog opens on: the delivered chart's bank account, adding mode.
void PrepareForDialog()
{
    app::AppState &s = app::St();
    s.RsCrabr->SetIndex(QStringLiteral("crabr01"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    // The two key values must find the chart's bank account row, or the helper stops here with a
    // failure.
    s.RsPlancpt->Seek(QStringLiteral("="), {QStringLiteral("512100"), QStringLiteral("9")});
    ASSERT_FALSE(s.RsPlancpt->NoMatch());
    s.AddMode = true;
    // The last day of the open month: March 2012 gives 2012-04-01 minus one day, 31 March 2012.
    s.DialogDate = openMonth.addMonths(1).addDays(-1);
}

}   // namespace

void OpenWindow(const QString &name, const std::function<void(QWidget &)> &check)
{
    // This scripted user lives only for this one opening.
    testsupport::ScriptedUi ui;
    OpenWindow(name, check, ui);
}

void OpenWindow(const QString &name, const std::function<void(QWidget &)> &check,
                testsupport::ScriptedUi &ui)
{
    // The handler is set before ShowWindow so it is in place when the window appears; grid windows
    // first wait up to 5 seconds for GridReady.
    ui.onShow(name, [check](QWidget *w) {
        if (auto *list = qobject_cast<app::ui::GridWindow *>(w)) {
            EXPECT_TRUE(QTest::qWaitFor([list] { return list->GridReady; }, 5000))
                << "its grid is never ready";
        }
        check(*w);
        w->hide();
    });
    // The dossier row and the state PrepareFor writes must both be in place before ShowWindow
    // loads the window.
    SeatOpenDossier();
    PrepareFor(name);
    app::ShowWindow(name);
}

void OpenDialog(const Dialog &dialog, const std::function<void(platform::Form &)> &check)
{
    SeatOpenDossier();
    PrepareForDialog();
    std::unique_ptr<platform::Form> w = dialog.make();
    // Modeless, so Show returns and the check runs at once; the unique_ptr then deletes the dialog
    // after Unload.
    w->Show(platform::Form::Modeless);
    check(*w);
    w->Unload();
}

void UseScreen(const QSize &pixels)
{
    // The area starts at 0,0 and spans the whole size, with nothing kept back from it.
    platform::hooks().screenArea = [pixels] { return QRect(QPoint(0, 0), pixels); };
}

}   // namespace windowstest
