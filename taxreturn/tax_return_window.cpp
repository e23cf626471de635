// V2035: the 2035-A return window.
#include "taxreturn/tax_return_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "taxreturn/tax_return.h"

namespace taxreturn {

namespace {

// Index of the fifth and last grid column, matching the five columns InitTaxReturnGrid sets.
constexpr int LastCol = 4;
// The text colour of the panel's frame, which the rows linked to no line take.
constexpr quint32 PanelColour = 0x000000C0;

}   // namespace

V2035::V2035(QWidget *parent) : GridPanelWindow(parent, 0, LastCol)
{
    setObjectName(QStringLiteral("V2035"));
    SetCaption(QString::fromUtf8("N° 2035-A"));
    BuildPanel({QStringLiteral("Ligne/Rubrique"), 480, 795, 2520});
    Label2->setWordWrap(true);

    // Command2 opens the accounts window Vbali.
    connect(Command2, &platform::CommandButton::Click, this,
            [] { app::ShowWindow(app::windows::Vbali); });
}

QString V2035::LoadCaption()
{
    return QString::fromUtf8("N° 2035-A ") + WorkingYearLabel();
}

void V2035::InitGrid()
{
    InitTaxReturnGrid(*Mg);
}

std::vector<qint64> V2035::Fill(app::ui::BuildProgress *progress)
{
    // Computes the return of the current fiscal year and hands back the per-row a2035 bookmarks
    // the grid fill produced.
    return FillTaxReturnGrid(*Mg, ComputeTaxReturn(app::St().CurrentFiscalYear, progress),
                             PanelColour);
}

void V2035::ShowRow(int row, qint64 bookmark)
{
    app::AppState &s = app::St();
    // A nonzero bookmark is an a2035 line. The recordset is positioned on it to show its code and
    // label, and PickKey is cleared.
    if (bookmark != 0) {
        platform::db::Recordset &line = app::Rs(s.RsA2035);
        line.SetBookmark(bookmark);
        Label1->SetCaption(line.Field(fields::code).toString());
        Label2->SetCaption(line.Field(fields::Lib).toString());
        s.PickKey.clear();
        Frame3->setVisible(true);
        return;
    }
    // Rows without a bookmark hide the panel. Only "///" and "//" bring it back, with PickKey "7"
    // or "6" for the class; totals and the result leave it hidden.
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

}   // namespace taxreturn
