// V2035: the 2035-A return window.
#include "taxreturn/tax_return_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "app/ui/controls.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "app/ui/screen_growth.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/twips.h"
#include "platform/forms/screen_room.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/tax_return.h"

namespace taxreturn {

using platform::TwipsRect;

bool V2035::builtOnce_ = false;

namespace {

constexpr int LastCol = 4;
// The text colour of the panel's frame, which the rows linked to no line take.
constexpr quint32 PanelColour = 0x000000C0;

} // namespace

V2035::V2035(QWidget *parent) : GridWindow(parent)
{
    setObjectName(QStringLiteral("V2035"));
    SetCaption(QString::fromUtf8("N° 2035-A"));
    SetDesignSize(11745, 5955);
    Pgb = new platform::ProgressBar(this);
    Pgb->setGeometry(TwipsRect(7920, 120, 3675, 135));
    Pgb->setTextVisible(false);
    Pgb->setVisible(false);
    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setGeometry(TwipsRect(0, 420, 9015, 5415));
    Mg->SetGridColor(0x00C0C0C0);
    Mg->SetGridColorFixed(0x00000000);
    Mg->SetBackColorBkg(0x00FFC0C0);

    Frame3 = new platform::Frame(QStringLiteral("Ligne/Rubrique"), this);
    Frame3->setGeometry(TwipsRect(9060, 480, 2655, 3915));
    app::ui::SetBold(Frame3);
    Frame3->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 0, 0); }"));
    Label1 = new platform::Label(QString(), Frame3);
    Label1->setGeometry(TwipsRect(300, 540, 2055, 195));
    app::ui::SetBold(Label1);
    Label2 = new platform::Label(QString(), Frame3);
    Label2->setGeometry(TwipsRect(60, 1200, 2535, 795));
    Label2->setWordWrap(true);
    for (auto *label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: black;"));
    }
    Command2 = new platform::CommandButton(QString::fromUtf8("Voir le détail"), Frame3);
    Command2->setGeometry(TwipsRect(300, 2520, 2115, 255));

    Frame1 = new platform::Frame(QString(), this);
    Frame1->setGeometry(TwipsRect(9060, 4380, 2655, 1515));
    Command3 = new platform::CommandButton(QStringLiteral("Imprimer"), Frame1);
    Command3->setGeometry(TwipsRect(420, 360, 1755, 435));
    Command1 = new platform::CommandButton(QStringLiteral("Fermer"), Frame1);
    Command1->setGeometry(TwipsRect(420, 960, 1755, 375));
    app::ui::SetBold(Command3);
    app::ui::SetBold(Command1);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &V2035::Timer1_Timer);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &V2035::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &V2035::Mg_EnterCell);
    connect(Command2, &platform::CommandButton::Click, this,
            [] { app::ShowWindow(app::windows::Vbali); });
    connect(Command3, &platform::CommandButton::Click, this, &V2035::Command3_Click);
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

void V2035::Form_Load()
{
    app::St().HelpPage.clear();
    GridReady = builtOnce_;
    HookWheel(*Mg);
    Frame3->setVisible(false);
    app::ui::LoadStep([this] {
        SetCaption(QString::fromUtf8("N° 2035-A ") + WorkingYearLabel());
    });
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
    CellTracking = false;
    app::ui::LoadStep([this] { InitTaxReturnGrid(*Mg); });
    Timer1->SetInterval(5);
}

void V2035::Timer1_Timer()
{
    Timer1->SetInterval(0);
    platform::WaitCursor wait;
    try {
        app::ui::BarProgress progress(Pgb);
        RowBookmarks = FillTaxReturnGrid(
            *Mg, ComputeTaxReturn(app::St().CurrentFiscalYear, progress.get()), PanelColour);
    } catch (...) {
        CellTracking = true;
        GridReady = true;
        throw;
    }
    CellTracking = true;
    GridReady = true;
    builtOnce_ = true;
}

void V2035::Mg_EnterCell()
{
    if (!CellTracking)
        return;
    CellTracking = false;
    app::ui::SelectWholeRow(*Mg, LastCol);
    CellTracking = true;
    app::AppState &s = app::St();
    const int row = Mg->Row();
    const qint64 bookmark = row < int(RowBookmarks.size()) ? RowBookmarks[row] : 0;
    if (bookmark != 0) {
        platform::db::Recordset &line = app::Rs(s.RsA2035);
        line.SetBookmark(bookmark);
        Label1->SetCaption(line.Field(fields::code).toString());
        Label2->SetCaption(line.Field(fields::Lib).toString());
        s.PickKey.clear();
        Frame3->setVisible(true);
        return;
    }
    Frame3->setVisible(false);
    const QString code = Mg->TextMatrix(row, 0);
    if (code == QLatin1String("///")) {
        Label1->SetCaption(QString());
        Label2->SetCaption(QString::fromUtf8("Recettes non imputées"));
        s.PickKey = QStringLiteral("7");
        Frame3->setVisible(true);
    } else if (code == QLatin1String("//")) {
        Label1->SetCaption(QString());
        Label2->SetCaption(QString::fromUtf8("Charges non imputées"));
        s.PickKey = QStringLiteral("6");
        Frame3->setVisible(true);
    }
}

void V2035::Command3_Click()
{
    CellTracking = false;
    Mg->SetColSel(0);
    PrintList(*Mg, Caption(), QString(), [this] {
        app::ui::SelectWholeRow(*Mg, LastCol);
        CellTracking = true;
    });
}

} // namespace taxreturn
