// Vbali: the accounts of one 2035-A line.
#include "taxreturn/line_accounts_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/load_step.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"

namespace taxreturn {

// Shares the balance frame. Its own objectName gives it a separate entry in the built-once set, so
// its wheel follows its own builds, not Vbal's.
Vbali::Vbali(QWidget *parent) : BalanceWindow(parent)
{
    setObjectName(QStringLiteral("Vbali"));
    SetCaption(QString::fromUtf8("Comptes totalisés en 2035 dans la rubrique :"));
    Label3 = new platform::Label(QString(), this);
    // The heading spans the top of the grid's width, up to 8835 twips.
    Label3->setGeometry(platform::TwipsRect(0, 60, 8835, 315));
    Label3->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label3);
    // Moved into the side column; at its frame position, 7920 plus the widening, it would overlap
    // the heading, which runs to 8835.
    Pgb->setGeometry(platform::TwipsRect(SideLeft(), 120, 2535, 135));
}

QString Vbali::LoadCaption()
{
    const app::AppState &s = app::St();
    // What the window lists is chosen first: the year's label may fail to read.
    choice_ = LineAccountsChoice();
    LineCode.clear();
    // PickKey "6" or "7" selects class mode; any other value, empty included, lists the current
    // line of RsA2035.
    if (s.PickKey == QLatin1String("6") || s.PickKey == QLatin1String("7")) {
        choice_.classMode = true;
        choice_.accountClass = s.PickKey;
        Label3->SetCaption(s.PickKey == QLatin1String("6")
                               ? QString::fromUtf8("Comptes de charges non imputés en 2035")
                               : QString::fromUtf8("Comptes de recettes non imputés en 2035"));
    } else {
        const platform::db::Recordset &line = app::Rs(s.RsA2035);
        LineCode = line.Field(fields::code).toString();
        choice_.lineCode = LineCode;
        Label3->SetCaption(LineCode + QLatin1Char(' ') + line.Field(fields::Lib).toString());
    }
    // Reads the year's label after the choice is settled, as the note above requires.
    return QStringLiteral("Exercice ") + WorkingYearLabel() + QLatin1Char(' ')
           + QString::fromUtf8("Comptes totalisés en 2035 dans la rubrique :");
}

std::vector<BalanceRow> Vbali::BuildRows(app::ui::BuildProgress *progress)
{
    // The choice fixed by LoadCaption decides which accounts the build walks.
    return BuildLineAccounts(app::St().CurrentFiscalYear, choice_, progress);
}

}   // namespace taxreturn
