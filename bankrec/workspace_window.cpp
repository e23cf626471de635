// Frapb2: the reconciliation workspace built and loaded, and its grid rebuilt.
#include "bankrec/workspace_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/grid_wheel.h"
#include "app/ui/load_step.h"
#include "bankrec/workspace_window_layout.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"

namespace bankrec {
namespace {

using namespace workspace_layout;
using platform::TwipsRect;
using platform::db::Recordset;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

}   // namespace

Frapb2::Frapb2(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frapb2"));
    SetCaption(S("Relevés bancaires"));
    SetDesignSize(11880, 7620);
    // Returns the widget, so the helpers below can place a control and hand it back in one
    // expression.
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(TwipsRect(left, top, width, height));
        return w;
    };
    auto label = [&](QWidget *parent, const char *caption, int l, int t, int w, int h) {
        auto *x = new platform::Label(S(caption), parent);
        place(x, l, t, w, h);
        return x;
    };
    // Amount boxes: read-only, right-aligned and grey. Focus is sent back to the grid further down
    // for the panels' boxes.
    auto shown = [&](QWidget *parent, int l, int t, int w, int h) {
        auto *box = new platform::TextBox(parent);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setStyleSheet(Grey);
        place(box, l, t, w, h);
        return box;
    };
    auto button = [&](QWidget *parent, const char *caption, int l, int t, int w, int h) {
        auto *b = new platform::CommandButton(S(caption), parent);
        place(b, l, t, w, h);
        return b;
    };

    // The view is built over the grid_ member, which is created before any other part of the
    // window.
    MgView = new platform::FlexGridView(Mg, this);
    place(MgView, GridLeft, GridTop, GridWidth, GridHeight);
    Label8 = label(this, "", 0, 120, 6795, 315);
    Label8->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label8);
    Label6 = label(this, "Solde EX-1", 7620, 120, 1500, 255);
    Text15 = shown(this, 7860, 420, 1200, 285);
    Label18 = label(this, "D", 7560, 480, 255, 255);
    Label17 = label(this, "Solde Err. Bque", 9720, 120, 1500, 255);
    Text16 = shown(this, 10080, 420, 1200, 285);
    // The bank-error box takes the background of unseen entry statuses.
    Text16->setStyleSheet(Grey + ColourStyle("QLineEdit", Colours.unseenBack));
    Label19 = label(this, "D", 9780, 480, 255, 255);
    Label15 = label(this, "Double-click inverse la couleur VU / Non Vu", 3540, 6840, 3735, 195);
    Command3 = button(this, "Ajouter un relevé", 240, 7080, 1800, 495);
    Command1 = button(this, "Masquer le détail", 4080, 7080, 2415, 495);
    app::ui::SetBold(Command1);
    Command2 = button(this, "Terminer", 9960, 7080, 1455, 495);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    // At 11460 rather than 11400, where "Terminer" covered its left edge.
    Command7 = button(this, "?", 11460, 7080, 375, 495);

    // Statement panel.
    Frame1 = new platform::Frame(S("Relevé N°"), this);
    // Frame1 and Frame3 share one rectangle. Form_Load hides both, so a panel shows only once a
    // row has been chosen.
    place(Frame1, PanelLeft, 840, 4455, 5955);
    Frame1->setStyleSheet(ColourStyle("QGroupBox", 0x000080));
    app::ui::SetBold(Frame1);
    label(Frame1, "AU", 240, 540, 315, 255)->setAlignment(Qt::AlignRight);
    afin = shown(Frame1, 780, 480, 1125, 285);
    label(Frame1, "Débit", 1020, 1020, 1095, 195)->setAlignment(Qt::AlignCenter);
    label(Frame1, "Crédit", 2940, 1020, 855, 195)->setAlignment(Qt::AlignCenter);
    label(Frame1, "A partir des comptes (DC inversé)", 900, 1440, 3195, 195)
        ->setAlignment(Qt::AlignCenter);
    Text4 = shown(Frame1, 720, 1740, 1335, 285);
    Text5 = shown(Frame1, 2700, 1740, 1335, 285);
    label(Frame1, "sur le relevé bancaire", 1020, 2280, 2835, 255)->setAlignment(Qt::AlignCenter);
    Text2 = shown(Frame1, 720, 2580, 1335, 285);
    Text3 = shown(Frame1, 2700, 2580, 1335, 285);
    Label16 = label(Frame1, "Ecart", 540, 3180, 3675, 255);
    Label16->setAlignment(Qt::AlignCenter);
    Label16->setStyleSheet(ColourStyle("QLabel", Colours.differenceFore));
    app::ui::SetBold(Label16);
    // An untitled frame that groups "Modifier" and "Supprimer" inside the statement panel.
    auto *frame2 = new platform::Frame(QString(), Frame1);
    place(frame2, 180, 4260, 4155, 1035);
    Command4 = button(frame2, "Modifier", 720, 420, 1155, 375);
    Command5 = button(frame2, "Supprimer", 2400, 420, 1155, 375);

    // Line panel.
    Frame3 = new platform::Frame(S("Ecriture"), this);
    place(Frame3, PanelLeft, 840, 4455, 5955);
    app::ui::SetBold(Frame3);
    Label10 = label(Frame3, "En compta au", 480, 360, 1455, 255);
    Label11 = label(Frame3, "En banque au", 2580, 360, 1455, 255);
    Label11->setAlignment(Qt::AlignCenter);
    Label12 = label(Frame3, "", 360, 660, 1575, 195);
    Label12->setAlignment(Qt::AlignCenter);
    Label13 = label(Frame3, "", 2400, 660, 1635, 195);
    Label13->setAlignment(Qt::AlignCenter);
    Label7 = label(Frame3, "", 120, 1080, 4095, 255);
    Label7->setAlignment(Qt::AlignCenter);
    Label9 = label(Frame3, "", 480, 1440, 3315, 255);
    Label9->setAlignment(Qt::AlignCenter);
    Label14 = label(Frame3, "D", 1200, 1920, 195, 255);
    app::ui::SetBold(Label14);
    Text1 = shown(Frame3, 1500, 1860, 1515, 315);
    auto *frame4 = new platform::Frame(QString(), Frame3);
    place(frame4, 180, 2280, 4095, 3615);
    Command13 = button(frame4, "Vu / Non vu", 1140, 240, 1755, 315);
    Command6 = button(frame4, "placer l'écriture à une autre date de relevé", 300, 660, 3555, 315);
    Command8 = button(frame4, "Ecriture relevé sur exercice - 1", 300, 1080, 3555, 315);
    Command11 = button(frame4, "Erreur de banque", 300, 1500, 3555, 315);
    Command9 = button(frame4, "Corriger la pièce comptable", 300, 1860, 3555, 315);
    Command12 = button(frame4, "DEPENSES : saisir une pièce", 300, 2280, 3555, 315);
    Command10 = button(frame4, "RECETTES : saisir une pièce", 300, 2700, 3555, 315);
    Command14 = button(frame4, "Supprimer l'écriture de relevé (Ex-1 / Err)", 300, 3120, 3555, 315);

    // The drop bar, over the grid.
    for (platform::TextBox **box : {&Text8, &Text9, &Text10, &Text11, &Text12}) {
        *box = new platform::TextBox(this);
        (*box)->setReadOnly(true);
        (*box)->setStyleSheet(Grey);
        (*box)->setFocusPolicy(Qt::NoFocus);
        (*box)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*box)->setVisible(false);
    }

    // The panels' boxes show values and never keep the focus.
    for (platform::TextBox *box : {Text1, Text2, Text3, Text4, Text5})
        connect(box, &platform::TextBox::GotFocus, this, [this] { MgView->setFocus(); });
    // The grid's events reach the window's handlers; cell entry, clicks and the mouse drive the
    // panels and the dragging.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Frapb2::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &Frapb2::Mg_Click);
    connect(Mg, &platform::FlexGrid::DblClick, this, &Frapb2::Mg_DblClick);
    connect(Mg, &platform::FlexGrid::MouseDown, this, &Frapb2::Mg_MouseDown);
    connect(Mg, &platform::FlexGrid::MouseMove, this, &Frapb2::Mg_MouseMove);
    connect(Mg, &platform::FlexGrid::MouseUp, this, &Frapb2::Mg_MouseUp);
    using B = platform::CommandButton;
    connect(Command1, &B::Click, this, &Frapb2::Command1_Click);
    connect(Command2, &B::Click, this, &Frapb2::Command2_Click);
    connect(Command3, &B::Click, this, &Frapb2::Command3_Click);
    connect(Command4, &B::Click, this, &Frapb2::Command4_Click);
    connect(Command5, &B::Click, this, &Frapb2::Command5_Click);
    connect(Command6, &B::Click, this, &Frapb2::Command6_Click);
    connect(Command7, &B::Click, this, [] { app::ShowHelp(); });
    connect(Command8, &B::Click, this, &Frapb2::Command8_Click);
    connect(Command9, &B::Click, this, &Frapb2::Command9_Click);
    // The journal code goes into the shared application state before the piece entry opens: "RC"
    // for receipts here, "DP" for expenses below, which PieceLabel later shows as "Rec." and
    // "Dép.".
    connect(Command10, &B::Click, this, [this] {
        app::St().JournalCode = QStringLiteral("RC");
        EnterNewPiece();
    });
    connect(Command11, &B::Click, this, &Frapb2::Command11_Click);
    connect(Command12, &B::Click, this, [this] {
        app::St().JournalCode = QStringLiteral("DP");
        EnterNewPiece();
    });
    connect(Command13, &B::Click, this, &Frapb2::Command13_Click);
    connect(Command14, &B::Click, this, &Frapb2::Command14_Click);
    // The highlighted row follows the rows the workspace inserts or removes above it.
    Ws.RowsShifted = [this](int index, int change) {
        // An insertion at the highlighted row pushes it down, but a removal moves it only when it
        // lies after the index. For example, with PreviousRow 10: 2 rows inserted at 10 give 12, 1
        // row removed at 8 gives 9, and 1 row removed at 10 leaves 10.
        if (change > 0 ? PreviousRow >= index : PreviousRow > index)
            PreviousRow += change;
    };
}

Frapb2::~Frapb2()
{
    // The wheel and the view use the grid, which goes with the window's members.
    delete wheel_;
    delete MgView;
}

// --- Load and rebuild ------------------------------------------------------------------------

void Frapb2::Form_Load()
{
    // The order matters. The account must be read from RsPlancpt and the grid set up before
    // RebuildGrid fills it; both panels are hidden until a row is selected.
    app::AppState &s = app::St();
    s.HelpPage.clear();
    Ws.ShowDetail = true;
    Command1->SetCaption(S("Masquer le détail"));
    app::ui::LoadStep(
        [this] { wheel_ = new app::ui::GridWheel(this, *Mg, [this] { return GridReady; }); });
    app::ui::LoadStep([this, &s] {
        // Without a RsDossier record, the caption stays as set in the constructor.
        if (s.RsDossier)
            SetCaption(Caption() + QStringLiteral(" Exercice ")
                       + s.RsDossier->Field(fields::Lib).toString());
    });
    app::ui::LoadStep([this, &s] {
        Recordset &plan = app::Rs(s.RsPlancpt);
        Label8->SetCaption(plan.Text(fields::numcp) + QLatin1Char(' ')
                           + plan.Field(fields::pclib).toString());
        // Account number and bookmark are kept, so PutAccountBack can return RsPlancpt to this
        // account after other windows move it.
        Ws.BankAccount = plan.Text(fields::numcp);
        Ws.AccountBookmark = plan.Bookmark();
    });
    Command5->SetEnabled(false);
    Frame1->setVisible(false);
    Frame3->setVisible(false);
    // No row is highlighted yet; the highlight starts on the header row.
    PreviousRow = 0;
    {
        // GridReady is held false only while the columns are set up. The guard's scope ends before
        // RebuildGrid, which takes its own guard.
        app::ui::GridBusy busy(GridReady);
        SetUpGrid();
    }
    RebuildGrid();
}

void Frapb2::SetUpGrid()
{
    app::ui::LoadStep([this] { Ws.SetUpGrid(); });
    // The drop bar's boxes lie over columns 0 to 4, so they are laid out after the workspace has
    // set the column widths.
    SetUpBar();
}

void Frapb2::RebuildGrid()
{
    {
        // While the rows are rebuilt and the bank-only totals refreshed, clicks are refused and
        // the grid is not redrawn. ShowRebuiltGrid runs after both guards end, so it selects a row
        // on a ready grid.
        app::ui::GridBusy busy(GridReady);
        app::ui::RedrawOff frozen(*Mg);
        app::ui::LoadStep([this] { Ws.RebuildGrid(); });
        ShowBankLineTotals();
    }
    ShowRebuiltGrid();
}

void Frapb2::ShowRebuiltGrid()
{
    // A SelectRow of 0, a negative one, or one past the last row falls back to row 1 without
    // scrolling. A valid one is made current and scrolled to the top.
    if (Ws.SelectRow < 1 || Ws.SelectRow >= Mg->Rows()) {
        Mg->SetRow(1);
    } else {
        Mg->SetRow(Ws.SelectRow);
        Mg->SetTopRow(Ws.SelectRow);
    }
    // The selection runs over columns 0 to 4 and leaves the diagnostic cell out. Mg_Click then
    // shows the panel of the chosen row.
    Mg->SetCol(0);
    Mg->SetColSel(4);
    Mg_Click();
}

void Frapb2::ShowBankLineTotals()
{
    // Each balance comes as an amount text and a side text, shown in a box and in the label beside
    // it.
    const Workspace::BalanceText prior = Ws.PriorYearBalance(), error = Ws.BankErrorBalance();
    Text15->SetText(prior.amount);
    Label18->SetCaption(prior.side);
    Text16->SetText(error.amount);
    Label19->SetCaption(error.side);
}

}   // namespace bankrec
