// The frame of the 2035-A return and the balance windows.
#include "taxreturn/grid_panel_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "app/ui/controls.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/ui/screen_growth.h"
#include "platform/db/recordset.h"
#include "platform/forms/screen_room.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/twips.h"

namespace taxreturn {

using platform::TwipsRect;

namespace {

// The design, in twips.
constexpr int DesignWidth = 11745, DesignHeight = 5955;
// 9015 plus the widening; the side column starts at 9060, leaving a 45-twip gap between the grid
// and the panel.
constexpr int GridWidth = 9015;
constexpr int SideDesignLeft = 9060;   // the panel and the buttons' frame
// The buttons' frame is 1515 twips high from here, ending at 5895, inside the design height of
// 5955.
constexpr int ButtonsTop = 4380;

}   // namespace

// Shared by every window deriving from this frame and keyed by objectName, which is why Vbal and
// Vbali set distinct names.
QSet<QString> GridPanelWindow::builtOnce_;

QString WorkingYearLabel()
{
    return app::Rs(app::St().RsExo).Field(fields::Lib).toString();
}

GridPanelWindow::GridPanelWindow(QWidget *parent, int widening, int lastCol)
    : GridWindow(parent), widening_(widening), lastCol_(lastCol)
{
    SetDesignSize(DesignWidth + widening, DesignHeight);
    Pgb = new platform::ProgressBar(this);
    // Left at 7920 and 3675 wide, the bar ends at 11595, inside the design width of 11745 when
    // both are shifted by the same widening.
    Pgb->setGeometry(TwipsRect(7920 + widening, 120, 3675, 135));
    Pgb->setTextVisible(false);
    Pgb->setVisible(false);
    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setGeometry(TwipsRect(0, 420, GridWidth + widening, 5415));
    Mg->SetGridColor(0x00C0C0C0);
    Mg->SetGridColorFixed(0x00000000);
    Mg->SetBackColorBkg(0x00FFC0C0);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &GridPanelWindow::Timer1_Timer);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &GridPanelWindow::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &GridPanelWindow::Mg_EnterCell);
}

int GridPanelWindow::SideLeft() const
{
    return SideDesignLeft + widening_;
}

void GridPanelWindow::BuildPanel(const PanelDesign &design)
{
    const int left = SideLeft();
    // The panel ends 15 twips below the buttons' frame's top, as designed.
    Frame3 = new platform::Frame(design.caption, this);
    // The height is measured from the panel's own top. With top 1440 it is 2955 twips, so the
    // panel ends at 4395, 15 twips inside the buttons' frame at 4380.
    Frame3->setGeometry(TwipsRect(left, design.top, SideWidth, ButtonsTop + 15 - design.top));
    app::ui::SetBold(Frame3);
    Frame3->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 0, 0); }"));
    Label1 = new platform::Label(QString(), Frame3);
    Label1->setGeometry(TwipsRect(300, 540, 2055, 195));
    app::ui::SetBold(Label1);
    Label2 = new platform::Label(QString(), Frame3);
    Label2->setGeometry(TwipsRect(60, 1200, 2535, design.labelHeight));
    for (auto *label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: black;"));
    }
    Command2 = new platform::CommandButton(QString::fromUtf8("Voir le détail"), Frame3);
    Command2->setGeometry(TwipsRect(300, design.detailTop, 2115, 255));

    Frame1 = new platform::Frame(QString(), this);
    Frame1->setGeometry(TwipsRect(left, ButtonsTop, SideWidth, 1515));
    Command3 = new platform::CommandButton(QStringLiteral("Imprimer"), Frame1);
    Command3->setGeometry(TwipsRect(420, 360, 1755, 435));
    Command1 = new platform::CommandButton(QStringLiteral("Fermer"), Frame1);
    Command1->setGeometry(TwipsRect(420, 960, 1755, 375));
    app::ui::SetBold(Command3);
    app::ui::SetBold(Command1);
    // Fermer only hides the window; the built grid and RowBookmarks stay in the object.
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    connect(Command3, &platform::CommandButton::Click, this, &GridPanelWindow::Command3_Click);
    SetCloseCommand(Command1);
}

void GridPanelWindow::GrowWithScreen()
{
    const int growth = app::ui::ReturnGrowth(platform::ScreenRoom()).height;
    // Only extra height is used, and width never changes; a screen with no room to spare leaves
    // the design size.
    if (growth <= 0)
        return;
    // Grow takes twips, while the child widgets are resized in pixels. The grid and the panel
    // lengthen by the same step the buttons' frame moves down, so the frame stays under the panel.
    const int step = platform::TwipsToPixels(growth);
    Grow(0, growth);
    MgView->resize(MgView->width(), MgView->height() + step);
    Frame3->resize(Frame3->width(), Frame3->height() + step);
    Frame1->move(Frame1->x(), Frame1->y() + step);
}

bool GridPanelWindow::BuiltOnce() const
{
    return builtOnce_.contains(objectName());
}

void GridPanelWindow::Form_Load()
{
    app::St().HelpPage.clear();
    // Set before the wheel is hooked. Vbal answers true, and the other windows answer true only
    // once built in this run; otherwise the wheel waits for the timer's build.
    GridReady = WheelReadyAtLoad();
    HookWheel(*Mg);
    Frame3->setVisible(false);
    app::ui::LoadStep([this] { SetCaption(LoadCaption()); });
    app::ui::LoadStep([this] { GrowWithScreen(); });
    // Entering cells while InitGrid lays out the grid and until the build ends must not drive the
    // panel.
    CellTracking = false;
    app::ui::LoadStep([this] { InitGrid(); });
    // The build is deferred to the timer so that Form_Load returns and the window can show first.
    Timer1->SetInterval(5);
}

void GridPanelWindow::Timer1_Timer()
{
    // Stops the timer before building, so the build runs once per load.
    Timer1->SetInterval(0);
    platform::WaitCursor wait;
    try {
        app::ui::BarProgress progress(Pgb);
        RowBookmarks = Fill(progress.get());
    } catch (...) {
        CellTracking = true;
        BuildFailed();
        throw;
    }
    CellTracking = true;
    GridReady = true;
    // Recorded only after a successful build; the next load of a window with this name gets the
    // wheel working from the start.
    builtOnce_.insert(objectName());
}

void GridPanelWindow::Mg_EnterCell()
{
    if (!CellTracking)
        return;
    const int row = Mg->Row();
    // The row handed on raises its own cell entry, if any, so nothing is selected or shown for
    // this row.
    if (HandsRowOn(row))
        return;
    // Tracking is off while the whole row is selected, so the selection's own cell events do not
    // run this method again.
    CellTracking = false;
    app::ui::SelectWholeRow(*Mg, lastCol_);
    CellTracking = true;
    // Rows beyond RowBookmarks (the fixed row 0 included, when the vector is empty) are shown with
    // bookmark 0.
    ShowRow(row, row < int(RowBookmarks.size()) ? RowBookmarks[row] : 0);
}

void GridPanelWindow::PrintGrid()
{
    PrintList(*Mg, Caption(), QString());
}

void GridPanelWindow::Command3_Click()
{
    // Tracking stays off through the narrowing, the print and the reselection, so the panel keeps
    // showing the row it showed before.
    CellTracking = false;
    if (NarrowSelectionForPrint())
        Mg->SetColSel(0);
    PrintGrid();
    // Whatever the print changed, the current row ends selected up to lastCol_ again.
    app::ui::SelectWholeRow(*Mg, lastCol_);
    CellTracking = true;
}

}   // namespace taxreturn
