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
#include "app/ui/screen_growth.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/forms/screen_room.h"
#include "platform/system/twips.h"
#include "taxreturn/account_totals.h"
#include "refdata/account_rules.h"


namespace taxreturn {

using platform::TwipsRect;

namespace {

constexpr int LastCol = 5;

} // namespace

QString WorkingYearLabel()
{
    return app::Rs(app::St().RsExo).Field(fields::Lib).toString();
}

BalanceWindow::BalanceWindow(QWidget *parent) : GridWindow(parent)
{
    SetDesignSize(11745 + BalanceWidening, 5955);
    Pgb = new platform::ProgressBar(this);
    Pgb->setGeometry(TwipsRect(7920 + BalanceWidening, 120, 3675, 135));
    Pgb->setTextVisible(false);
    Pgb->setVisible(false);
    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setGeometry(TwipsRect(0, 420, 9015 + BalanceWidening, 5415));
    Mg->SetGridColor(0x00C0C0C0);
    Mg->SetGridColorFixed(0x00000000);
    Mg->SetBackColorBkg(0x00FFC0C0);

    Frame2 = new platform::Frame(QStringLiteral("Atteindre"), this);
    Frame2->setGeometry(TwipsRect(9060 + BalanceWidening, 420, 2655, 975));
    Text1 = new platform::TextBox(Frame2);
    Text1->setGeometry(TwipsRect(1020, 420, 915, 315));

    Frame3 = new platform::Frame(QStringLiteral("Compte"), this);
    Frame3->setGeometry(TwipsRect(9060 + BalanceWidening, 1440, 2655, 2955));
    app::ui::SetBold(Frame3);
    Frame3->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 0, 0); }"));
    Label1 = new platform::Label(QString(), Frame3);
    Label1->setGeometry(TwipsRect(300, 540, 2055, 195));
    app::ui::SetBold(Label1);
    Label2 = new platform::Label(QString(), Frame3);
    Label2->setGeometry(TwipsRect(60, 1200, 2535, 255));
    QFont calibri = Label2->font();
    calibri.setFamily(QStringLiteral("Carlito"));
    calibri.setPointSizeF(8.25);
    Label2->setFont(calibri);
    for (auto *label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: black;"));
    }
    Command2 = new platform::CommandButton(QString::fromUtf8("Voir le détail"), Frame3);
    Command2->setGeometry(TwipsRect(300, 2160, 2115, 255));

    Frame1 = new platform::Frame(QString(), this);
    Frame1->setGeometry(TwipsRect(9060 + BalanceWidening, 4380, 2655, 1515));
    Command3 = new platform::CommandButton(QStringLiteral("Imprimer"), Frame1);
    Command3->setGeometry(TwipsRect(420, 360, 1755, 435));
    Command1 = new platform::CommandButton(QStringLiteral("Fermer"), Frame1);
    Command1->setGeometry(TwipsRect(420, 960, 1755, 375));
    app::ui::SetBold(Command3);
    app::ui::SetBold(Command1);

    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 3, 0);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &BalanceWindow::Timer1_Timer);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &BalanceWindow::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &BalanceWindow::Mg_EnterCell);
    connect(Text1, &platform::TextBox::Change, this, &BalanceWindow::Text1_Change);
    connect(Command2, &platform::CommandButton::Click, this, &BalanceWindow::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &BalanceWindow::Command3_Click);
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

void BalanceWindow::Form_Load()
{
    app::St().HelpPage.clear();
    GridReady = WheelReadyAtLoad();
    HookWheel(*Mg);
    Frame3->setVisible(false);
    app::ui::LoadStep([this] { SetCaption(LoadCaption()); });
    app::ui::LoadStep([this] {
        const int growth = app::ui::ReturnGrowth(platform::ScreenRoom()).height;
        if (growth <= 0)
            return;
        const int step = platform::TwipsToPixels(growth);
        Grow(0, growth);
        MgView->resize(MgView->width(), MgView->height() + step);
        Frame3->resize(Frame3->width(), Frame3->height() + step);
        Frame1->move(Frame1->x(), Frame1->y() + step);
    });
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

} // namespace taxreturn
