// The balance windows' frame, and Vbal.
#include "taxreturn/balance_window.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"
#include "refdata/account_rules.h"

namespace taxreturn {

using platform::TwipsRect;

namespace {

// The grid's last column, the hidden one holding each account number as stored; a row entered is
// selected from column 0 up to it, and FindBalanceRow searches it.
constexpr int LastCol = 5;

}   // namespace

// BalanceWidening moves the go-to frame, the panel and the buttons 195 twips right of their design
// place, as far as the grid widens.
BalanceWindow::BalanceWindow(QWidget *parent) : GridPanelWindow(parent, BalanceWidening, LastCol)
{
    // Built before BuildPanel, so the go-to box comes between the grid and the panel in the Tab
    // order. Its 975 twips from top 420 end at 1395, just above the panel's top at 1440.
    Frame2 = new platform::Frame(QStringLiteral("Atteindre"), this);
    Frame2->setGeometry(TwipsRect(SideLeft(), 420, SideWidth, 975));
    Text1 = new platform::TextBox(Frame2);
    Text1->setGeometry(TwipsRect(1020, 420, 915, 315));
    // The panel's height follows from its top: 4380 + 15 - 1440 = 2955 twips, ending 15 twips
    // below the top of the buttons' frame.
    BuildPanel({QStringLiteral("Compte"), 1440, 255, 2160});
    QFont calibri = Label2->font();
    calibri.setFamily(QStringLiteral("Carlito"));
    calibri.setPointSizeF(8.25);
    Label2->setFont(calibri);

    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 3, 0);

    // Every keystroke searches again, so the grid follows the typed prefix as it lengthens.
    connect(Text1, &platform::TextBox::Change, this, &BalanceWindow::Text1_Change);
    connect(Command2, &platform::CommandButton::Click, this, &BalanceWindow::Command2_Click);
}

void BalanceWindow::InitGrid()
{
    Text1->SetText(QString());
    InitBalanceGrid(*Mg);
}

std::vector<qint64> BalanceWindow::Fill(app::ui::BuildProgress *progress)
{
    const std::vector<BalanceRow> rows = BuildRows(progress);
    return FillBalanceGrid(*Mg, rows);
}

bool BalanceWindow::HandsRowOn(int row)
{
    // A separator takes no part in the panel: true stops Mg_EnterCell from selecting it or showing
    // it. On the last row there is no row below, so the current row stays on the separator.
    if (!IsSeparatorRow(*Mg, row))
        return false;
    if (row < Mg->Rows() - 1)
        Mg->SetRow(row + 1);
    return true;
}

void BalanceWindow::ShowRow(int row, qint64 bookmark)
{
    Q_UNUSED(row);
    // Bookmark 0 stands for a separator or a row past the build, so the panel is hidden rather
    // than left showing the previous account.
    if (bookmark == 0) {
        Frame3->setVisible(false);
        return;
    }
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    // Moves the current row of the shared RsPlancpt, and leaves it on this account after the call.
    plan.SetBookmark(bookmark);
    Label1->SetCaption(plan.Field(fields::numcp).toString());
    Label2->SetCaption(plan.Field(fields::pclib).toString().toLower());
    // "Voir le détail" is enabled only for the levels refdata::IsEntryLevel accepts; for other
    // accounts the panel shows but the button stays disabled.
    Command2->SetEnabled(refdata::IsEntryLevel(plan.Field(fields::pcniv).toString()));
    Frame3->setVisible(true);
}

void BalanceWindow::PrintGrid()
{
    // The print widths are never painted: drawing stays off until the screen widths are back.
    app::ui::RedrawOff frozen(*Mg);
    // PrintList gets the restoring callback, and Done turns drawing back on only after it has run,
    // so the print widths never reach the screen.
    SetBalancePrintWidths(*Mg);
    PrintList(*Mg, Caption(), PrintSubtitle(), [this] { SetBalanceScreenWidths(*Mg); });
    frozen.Done();
}

void BalanceWindow::Command2_Click()
{
    app::ShowWindow(app::windows::Vcomptd);
}

void BalanceWindow::Text1_Change()
{
    const int row = FindBalanceRow(*Mg, Text1->Text());
    // FindBalanceRow gives 0 for a blank box or no match; the current row then stays where it was.
    if (row <= 0)
        return;
    Mg->SetRow(row);
    // Scrolls the matching row to the top of the grid as well as making it current.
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
