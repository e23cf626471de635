// The balance windows' frame, and Vbal.
#include "taxreturn/balance_window.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/twips.h"
#include "refdata/account_rules.h"
#include "taxreturn/account_totals.h"

namespace taxreturn {

using platform::TwipsRect;

namespace {

constexpr int LastCol = 5;

}   // namespace

QString WorkingYearLabel()
{
    return app::Rs(app::St().RsExo).Field(fields::Lib).toString();
}

BalanceWindow::BalanceWindow(QWidget *parent) : GridPanelWindow(parent, BalanceWidening)
{
    Frame2 = new platform::Frame(QStringLiteral("Atteindre"), this);
    Frame2->setGeometry(TwipsRect(9060 + BalanceWidening, 420, 2655, 975));
    Text1 = new platform::TextBox(Frame2);
    Text1->setGeometry(TwipsRect(1020, 420, 915, 315));
    BuildPanel({QStringLiteral("Compte"), 1440, 255, 2160});
    QFont calibri = Label2->font();
    calibri.setFamily(QStringLiteral("Carlito"));
    calibri.setPointSizeF(8.25);
    Label2->setFont(calibri);

    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 3, 0);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &BalanceWindow::Timer1_Timer);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &BalanceWindow::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &BalanceWindow::Mg_EnterCell);
    connect(Text1, &platform::TextBox::Change, this, &BalanceWindow::Text1_Change);
    connect(Command2, &platform::CommandButton::Click, this, &BalanceWindow::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &BalanceWindow::Command3_Click);
}

void BalanceWindow::Form_Load()
{
    app::St().HelpPage.clear();
    GridReady = WheelReadyAtLoad();
    HookWheel(*Mg);
    Frame3->setVisible(false);
    app::ui::LoadStep([this] { SetCaption(LoadCaption()); });
    app::ui::LoadStep([this] { GrowWithScreen(); });
    Text1->SetText(QString());
    CellTracking = false;
    app::ui::LoadStep([this] { InitBalanceGrid(*Mg); });
    Timer1->SetInterval(5);
}

void BalanceWindow::Timer1_Timer()
{
    Timer1->SetInterval(0);
    platform::WaitCursor wait;
    try {
        app::ui::BarProgress progress(Pgb);
        const std::vector<BalanceRow> rows = BuildRows(progress.get());
        RowBookmarks = FillBalanceGrid(*Mg, rows);
    } catch (...) {
        CellTracking = true;
        throw;
    }
    Built();
    CellTracking = true;
}

void BalanceWindow::Mg_EnterCell()
{
    if (!CellTracking)
        return;
    const int row = Mg->Row();
    if (IsSeparatorRow(*Mg, row)) {
        // A separator hands the current row to the row below it.
        if (row < Mg->Rows() - 1)
            Mg->SetRow(row + 1);
        return;
    }
    CellTracking = false;
    app::ui::SelectWholeRow(*Mg, LastCol);
    CellTracking = true;
    const qint64 bookmark = row < int(RowBookmarks.size()) ? RowBookmarks[row] : 0;
    if (bookmark == 0) {
        Frame3->setVisible(false);
        return;
    }
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    plan.SetBookmark(bookmark);
    Label1->SetCaption(plan.Field(fields::numcp).toString());
    Label2->SetCaption(plan.Field(fields::pclib).toString().toLower());
    Command2->SetEnabled(refdata::IsEntryLevel(plan.Field(fields::pcniv).toString()));
    Frame3->setVisible(true);
}

void BalanceWindow::Command2_Click()
{
    app::ShowWindow(app::windows::Vcomptd);
}

void BalanceWindow::Command3_Click()
{
    CellTracking = false;
    if (NarrowSelectionForPrint())
        Mg->SetColSel(0);
    // The print widths are never painted: drawing stays off until the screen widths are back.
    app::ui::RedrawOff frozen(*Mg);
    SetBalancePrintWidths(*Mg);
    PrintList(*Mg, Caption(), PrintSubtitle(), [this] { SetBalanceScreenWidths(*Mg); });
    frozen.Done();
    app::ui::SelectWholeRow(*Mg, LastCol);
    CellTracking = true;
}

void BalanceWindow::Text1_Change()
{
    const int row = FindBalanceRow(*Mg, Text1->Text());
    if (row <= 0)
        return;
    Mg->SetRow(row);
    Mg->SetTopRow(row);
}

Vbal::Vbal(QWidget *parent) : BalanceWindow(parent)
{
    setObjectName(QStringLiteral("Vbal"));
    SetCaption(QStringLiteral("Balance des comptes"));
}

QString Vbal::LoadCaption()
{
    return QStringLiteral("Balance des Comptes : Exercice ") + WorkingYearLabel();
}

std::vector<BalanceRow> Vbal::BuildRows(app::ui::BuildProgress *progress)
{
    return BuildBalance(app::St().CurrentFiscalYear, progress);
}

}   // namespace taxreturn
