// Vgl and Vglm: the general ledger windows.
#include "ledgers/ledger_window.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/screen_growth.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledgers {
namespace {

constexpr int DesignWidth = 11745;
constexpr int DesignHeight = 6195;
constexpr int MarkFrom = 1;

}   // namespace

// Widgets are created in dependency order. LineWindow's constructor has already made Pgb and
// Timer1, and MakePiecePanel must set Frame3 before the right-hand column adds it to the layout.
// Nothing is built here: the grid is filled later, on the timer tick started in Form_Load.
LedgerWindow::LedgerWindow(QWidget *parent) : LineWindow(parent, MarkFrom)
{
    SetCaption(QStringLiteral("Grand livre"));
    SetDesignSize(DesignWidth, DesignHeight);
    Label1 = NewTitleLabel(this);
    MgView = NewGridView(this);
    // Mg points into the view's own grid. LineWindow's build, cell entry and print all work
    // through this pointer, so it must be set before any of them runs.
    Mg = &MgView->grid();
    Frame2 = new platform::Frame(QStringLiteral("Atteindre"), this);
    Text1 = new platform::TextBox(Frame2);
    Text1->setFixedWidth(platform::TwipsToPixels(915));
    (new QHBoxLayout(Frame2))->addWidget(Text1, 0, Qt::AlignCenter);
    // Sets Frame3, Label2 and Label3 and returns the "Voir le détail" button. Frame3 is used a few
    // lines below, so this call has to come first.
    Command2 = MakePiecePanel();
    platform::Frame *frame1 = NewPrintCloseFrame(this, Command3, Command1);

    auto *head = new QHBoxLayout;
    head->addWidget(Label1, 1);
    head->addWidget(Pgb, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(Frame3, 1);
    right->addWidget(frame1);
    // The three right-hand frames share one fixed width, so the column stays the same width
    // whatever the window size.
    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3),
                       static_cast<QWidget *>(frame1)})
        w->setFixedWidth(platform::TwipsToPixels(2475));
    auto *body = new QHBoxLayout;
    body->addWidget(MgView, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    SetWindowMargins(layout);
    layout->addLayout(head);
    layout->addLayout(body, 1);

    // A click and a cell entry both run the same handler. While CellTracking is false, during load
    // and during the build, EnterLine ignores both.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &LedgerWindow::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &LedgerWindow::Mg_EnterCell);
    connect(Text1, &platform::TextBox::Change, this, &LedgerWindow::Text1_Change);
    // ShowPiece(false) leaves JournalCode set to the viewed line's journal after the viewer
    // closes.
    connect(Command2, &platform::CommandButton::Click, this, [this] { ShowPiece(false); });
    connect(Command3, &platform::CommandButton::Click, this, &LedgerWindow::Command3_Click);
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

// Resets the mark and turns cell tracking off so nothing reacts until the build has run. The panel
// stays hidden until a line row is entered, and the grid gets only its titles here. The 5 interval
// starts Timer1, whose handler sets the interval to 0 and then runs the build.
void LedgerWindow::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    HookWheel(*Mg);
    app::ui::LoadStep([this, &s] {
        const QString label = app::Rs(s.RsExo).Field(fields::Lib).toString();
        SetCaption(QStringLiteral("Détail des comptes : Exercice ") + label);
        Label1->SetCaption(QStringLiteral("Grand Livre : Exercice ") + label);
    });
    MarkedRow = 0;
    CellTracking = false;
    app::ui::LoadStep([this] { app::ui::GrowGridWindow(*this, app::ui::LedgerGrowth, *MgView); });
    Text1->SetText(QString());
    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 3);
    Frame3->setVisible(false);
    InitLedgerGrid(*Mg);
    Timer1->SetInterval(5);
}

// After EnterLine returns true, RsEcr stands on the entered row's line, so pinum is that line's
// piece number. On false the panel has already been hidden, or tracking is off.
void LedgerWindow::Mg_EnterCell()
{
    if (!EnterLine())
        return;
    Label2->SetCaption(QString::number(IntField(app::Rs(app::St().RsEcr), fields::pinum)));
}

// DialogResult is cleared first, so closing the print dialog without confirming leaves it false
// and nothing is printed. The unmarked row given is Mg->FixedRows(), the first row below the
// titles.
void LedgerWindow::Command3_Click()
{
    app::AppState &s = app::St();
    s.DialogResult = false;
    app::ShowWindow(app::windows::Fpl);
    if (!s.DialogResult)
        return;
    const bool portrait = s.PrintPortrait;
    PrintGrid(
        Label1->Caption(), QString(), portrait ? QStringLiteral("P") : QStringLiteral("L"),
        [this, portrait] { SetLedgerPrintWidths(*Mg, portrait); },
        [this] { SetLedgerScreenWidths(*Mg); }, Mg->FixedRows());
}

// FindLedgerRow returns 0 for a blank text or no match, and the current row is then left alone. A
// match becomes both the current row and the top row, so it shows first.
void LedgerWindow::Text1_Change()
{
    const int row = FindLedgerRow(*Mg, Text1->Text());
    if (row <= 0)
        return;
    Mg->SetRow(row);
    Mg->SetTopRow(row);
}

Vgl::Vgl(QWidget *parent) : LedgerWindow(parent)
{
    setObjectName(QStringLiteral("Vgl"));
}

LedgerRows Vgl::Build(BuildProgress *progress)
{
    return BuildLedger(*Mg, app::St().CurrentFiscalYear, progress);
}

Vglm::Vglm(QWidget *parent) : LedgerWindow(parent)
{
    setObjectName(QStringLiteral("Vglm"));
    app::ui::SetBold(Frame2);
}

LedgerRows Vglm::Build(BuildProgress *progress)
{
    return BuildMonthlyLedger(*Mg, app::St().CurrentFiscalYear, progress);
}

}   // namespace ledgers
