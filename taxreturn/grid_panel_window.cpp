// The frame of the 2035-A return and the balance windows.
#include "taxreturn/grid_panel_window.h"

#include "app/ui/controls.h"
#include "app/ui/screen_growth.h"
#include "platform/forms/screen_room.h"
#include "platform/system/twips.h"

namespace taxreturn {

using platform::TwipsRect;

namespace {

// The design, in twips.
constexpr int DesignWidth = 11745, DesignHeight = 5955;
constexpr int GridWidth = 9015;
constexpr int SideLeft = 9060, SideWidth = 2655;   // the panel and the buttons' frame
constexpr int ButtonsTop = 4380;

}   // namespace

GridPanelWindow::GridPanelWindow(QWidget *parent, int widening)
    : GridWindow(parent), widening_(widening)
{
    SetDesignSize(DesignWidth + widening, DesignHeight);
    Pgb = new platform::ProgressBar(this);
    Pgb->setGeometry(TwipsRect(7920 + widening, 120, 3675, 135));
    Pgb->setTextVisible(false);
    Pgb->setVisible(false);
    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setGeometry(TwipsRect(0, 420, GridWidth + widening, 5415));
    Mg->SetGridColor(0x00C0C0C0);
    Mg->SetGridColorFixed(0x00000000);
    Mg->SetBackColorBkg(0x00FFC0C0);
}

void GridPanelWindow::BuildPanel(const PanelDesign &design)
{
    const int left = SideLeft + widening_;
    // The panel ends 15 twips below the buttons' frame's top, as designed.
    Frame3 = new platform::Frame(design.caption, this);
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
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

void GridPanelWindow::GrowWithScreen()
{
    const int growth = app::ui::ReturnGrowth(platform::ScreenRoom()).height;
    if (growth <= 0)
        return;
    const int step = platform::TwipsToPixels(growth);
    Grow(0, growth);
    MgView->resize(MgView->width(), MgView->height() + step);
    Frame3->resize(Frame3->width(), Frame3->height() + step);
    Frame1->move(Frame1->x(), Frame1->y() + step);
}

}   // namespace taxreturn
