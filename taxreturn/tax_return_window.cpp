// V2035: the 2035-A return window.
#include "taxreturn/tax_return_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/tax_return.h"

namespace taxreturn {

bool V2035::builtOnce_ = false;

namespace {

constexpr int LastCol = 4;
// The text colour of the panel's frame, which the rows linked to no line take.
constexpr quint32 PanelColour = 0x000000C0;

}   // namespace

V2035::V2035(QWidget *parent) : GridPanelWindow(parent, 0)
{
    setObjectName(QStringLiteral("V2035"));
    SetCaption(QString::fromUtf8("N° 2035-A"));
    BuildPanel({QStringLiteral("Ligne/Rubrique"), 480, 795, 2520});
    Label2->setWordWrap(true);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &V2035::Timer1_Timer);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &V2035::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &V2035::Mg_EnterCell);
    connect(Command2, &platform::CommandButton::Click, this,
            [] { app::ShowWindow(app::windows::Vbali); });
    connect(Command3, &platform::CommandButton::Click, this, &V2035::Command3_Click);
}

void V2035::Form_Load()
{
    app::St().HelpPage.clear();
    GridReady = builtOnce_;
    HookWheel(*Mg);
    Frame3->setVisible(false);
    app::ui::LoadStep([this] { SetCaption(QString::fromUtf8("N° 2035-A ") + WorkingYearLabel()); });
    app::ui::LoadStep([this] { GrowWithScreen(); });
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

}   // namespace taxreturn
