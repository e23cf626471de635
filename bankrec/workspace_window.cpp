// Frapb2: the reconciliation workspace, its panels, commands and mouse moves.
#include "bankrec/workspace_window.h"

#include "app/bank_flags.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/help.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/grid_wheel.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/dates.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_commands.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/colors.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"

#include <algorithm>
#include <array>

namespace bankrec {
namespace {

using platform::TwipsRect;
using platform::db::Recordset;

QString S(const char *text) { return QString::fromUtf8(text); }

QString ColourStyle(const char *what, quint32 colour)
{
    return QStringLiteral("%1 { color: %2; }")
        .arg(QLatin1String(what), platform::VbColor(colour).name());
}

const QString Grey = QStringLiteral("background-color: rgb(224, 224, 224);");

// Geometry of the grid and of the line panel, in twips.
constexpr int GridLeft = 0, GridTop = 480, GridWidth = 7335, GridHeight = 6375;
constexpr int PanelLeft = 7380;

} // namespace

Frapb2::Frapb2(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frapb2"));
    SetCaption(S("Relevés bancaires"));
    SetDesignSize(11880, 7620);
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(TwipsRect(left, top, width, height));
        return w;
    };
    auto label = [&](QWidget *parent, const char *caption, int l, int t, int w, int h) {
        auto *x = new platform::Label(S(caption), parent);
        place(x, l, t, w, h);
        return x;
    };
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
    Text16->setStyleSheet(Grey + ColourStyle("QLineEdit", Ws.Colours.unseenBack));
    Label19 = label(this, "D", 9780, 480, 255, 255);
    Label15 = label(this, "Double-click inverse la couleur VU / Non Vu", 3540, 6840, 3735, 195);
    Command3 = button(this, "Ajouter un relevé", 240, 7080, 1800, 495);
    Command1 = button(this, "Masquer le détail", 4080, 7080, 2415, 495);
    app::ui::SetBold(Command1);
    Command2 = button(this, "Terminer", 9960, 7080, 1455, 495);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    Command7 = button(this, "?", 11400, 7080, 375, 495);

    // Statement panel.
    Frame1 = new platform::Frame(S("Relevé N°"), this);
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
    label(Frame1, "sur le relevé bancaire", 1020, 2280, 2835, 255)
        ->setAlignment(Qt::AlignCenter);
    Text2 = shown(Frame1, 720, 2580, 1335, 285);
    Text3 = shown(Frame1, 2700, 2580, 1335, 285);
    Label16 = label(Frame1, "Ecart", 540, 3180, 3675, 255);
    Label16->setAlignment(Qt::AlignCenter);
    Label16->setStyleSheet(ColourStyle("QLabel", Ws.Colours.differenceFore));
    app::ui::SetBold(Label16);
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
    Command14 = button(frame4, "Supprimer l'écriture de relevé (Ex-1 / Err)", 300, 3120, 3555,
                       315);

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
    connect(Command7, &B::Click, this, [this] { app::ShowHelp(objectName()); });
    connect(Command8, &B::Click, this, &Frapb2::Command8_Click);
    connect(Command9, &B::Click, this, &Frapb2::Command9_Click);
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
}

Frapb2::~Frapb2()
{
    // The wheel and the view use the grid, which goes with the window's members.
    delete wheel_;
    delete MgView;
}

// --- Load and rebuild --------------------------------------------------------------------------

void Frapb2::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    Ws.ShowDetail = true;
    Command1->SetCaption(S("Masquer le détail"));
    app::ui::LoadStep([this] {
        wheel_ = new app::ui::GridWheel(this, *Mg, [this] { return Ws.GridReady; });
    });
    app::ui::LoadStep([this, &s] {
        if (s.RsDossier)
            SetCaption(Caption() + QStringLiteral(" Exercice ")
                       + s.RsDossier->Field(fields::Lib).toString());
    });
    app::ui::LoadStep([this, &s] {
        Recordset &plan = app::Rs(s.RsPlancpt);
        Label8->SetCaption(plan.Text(fields::numcp) + QLatin1Char(' ')
                           + plan.Field(fields::pclib).toString());
        Ws.BankAccount = plan.Text(fields::numcp);
        Ws.AccountBookmark = plan.Bookmark();
    });
    Command5->SetEnabled(false);
    Frame1->setVisible(false);
    Frame3->setVisible(false);
    Ws.PreviousRow = 0;
    {
        app::ui::GridBusy busy(Ws.GridReady);
        SetUpGrid();
    }
    RebuildGrid();
}

void Frapb2::SetUpGrid()
{
    app::ui::LoadStep([this] { Ws.SetUpGrid(); });
    // The bar's boxes over columns 0 to 4.
    int left = GridLeft + 50;
    const int height = Mg->RowHeight(1);
    for (int c = 0; c < 5; ++c) {
        platform::TextBox *box = std::array{Text8, Text9, Text10, Text11, Text12}[c];
        const int width = Mg->ColWidth(c);
        box->setGeometry(TwipsRect(left, GridTop, width, height));
        left += width;
    }
    Text8->SetText(S("Avant :"));
    HideBar();
}

void Frapb2::RebuildGrid()
{
    {
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::RedrawOff frozen(*Mg);
        app::ui::LoadStep([this] { Ws.RebuildGrid(); });
        ShowBankLineTotals();
    }
    ShowRebuiltGrid();
}

void Frapb2::ShowRebuiltGrid()
{
    if (Ws.SelectRow < 1 || Ws.SelectRow >= Mg->Rows()) {
        Mg->SetRow(1);
    } else {
        Mg->SetRow(Ws.SelectRow);
        Mg->SetTopRow(Ws.SelectRow);
    }
    Mg->SetCol(0);
    Mg->SetColSel(4);
    Mg_Click();
}

void Frapb2::ShowBankLineTotals()
{
    const Workspace::BalanceText prior = Ws.PriorYearBalance(), error = Ws.BankErrorBalance();
    Text15->SetText(prior.amount);
    Label18->SetCaption(prior.side);
    Text16->SetText(error.amount);
    Label19->SetCaption(error.side);
}

// --- Selection ---------------------------------------------------------------------------------

void Frapb2::Mg_Click()
{
    Mg_EnterCell();
}

void Frapb2::Mg_EnterCell()
{
    if (!Ws.GridReady)
        return;
    int row = Mg->Row();
    {
        app::ui::GridBusy busy(Ws.GridReady);
        const int rows = Mg->Rows();
        if (row >= 2 && row < rows && Ws.RowAt(row).kind == RowKind::Compta
            && Ws.RowAt(row - 1).kind == RowKind::Statement) {
            --row;
            Mg->SetRow(row);
        }
        app::ui::LoadStep([&] {
            if (Ws.PreviousRow != 0 && Ws.PreviousRow != row)
                RestoreRowLook(Ws.PreviousRow);
            Ws.PreviousRow = row;
            HighlightRow(row);
        });
    }
    Ws.CurrentRow = row;
    Frame1->setVisible(false);
    Frame3->setVisible(false);
    Command14->SetEnabled(false);
    app::AppState &s = app::St();
    app::ui::LoadStep([&] {
        if (const qint64 b = Ws.StatementBookmark(row)) {
            app::Rs(s.RsCrabr).SetBookmark(b);
            ShowStatementPanel();
        } else if (const qint64 e = Ws.EntryBookmark(row)) {
            app::Rs(s.RsEcr).SetBookmark(e);
            ShowEntryPanel();
        } else if (const qint64 a = Ws.BankLineBookmark(row)) {
            app::Rs(s.RsAjb).SetBookmark(a);
            ShowBankOnlyPanel();
        }
    });
}

namespace {

// Paints columns 1 to 4 of a row; the current row is put back and the column left at 4.
void PaintRow(platform::FlexGrid &g, int row, quint32 back, quint32 fore)
{
    if (row < 1 || row >= g.Rows())
        return;
    const int current = g.Row();
    g.SetRow(row);
    g.SetCol(1);
    g.SetColSel(4);
    g.SetFillStyle(platform::FlexGrid::FillRepeat);
    g.SetCellBackColor(back);
    g.SetCellForeColor(fore);
    g.SetFillStyle(platform::FlexGrid::FillSingle);
    g.SetCol(4);
    g.SetRow(current);
}

} // namespace

void Frapb2::HighlightRow(int row)
{
    platform::FlexGrid &g = *Mg;
    PaintRow(g, row, g.BackColorSel(), g.ForeColorSel());
    const RowKind kind = Ws.RowAt(row).kind;
    if (kind == RowKind::Statement && Ws.RowAt(row + 1).kind == RowKind::Compta)
        PaintRow(g, row + 1, g.BackColorSel(), g.ForeColorSel());
    if (kind == RowKind::Compta && Ws.RowAt(row - 1).kind == RowKind::Statement)
        PaintRow(g, row - 1, g.BackColorSel(), g.ForeColorSel());
}

void Frapb2::RestoreRowLook(int row)
{
    platform::FlexGrid &g = *Mg;
    if (row >= g.Rows())
        return;
    auto difference = [&g](int r) {
        const int current = g.Row();
        g.SetRow(r);
        g.SetCol(4);
        g.SetCellForeColor(0x0000C0);
        g.SetRow(current);
    };
    const RowKind kind = Ws.RowAt(row).kind;
    if (kind == RowKind::Statement) {
        PaintRow(g, row, g.BackColorFixed(), g.ForeColor());
        if (Ws.RowAt(row + 1).kind == RowKind::Compta) {
            PaintRow(g, row + 1, g.BackColorFixed(), g.ForeColor());
            difference(row + 1);
        }
    } else if (kind == RowKind::Compta || kind == RowKind::Closing) {
        PaintRow(g, row, g.BackColorFixed(), g.ForeColor());
        difference(row);
        if (Ws.RowAt(row - 1).kind == RowKind::Statement)
            PaintRow(g, row - 1, g.BackColorFixed(), g.ForeColor());
    } else if (kind == RowKind::Separator) {
        PaintRow(g, row, g.BackColorFixed(), g.ForeColor());
    } else {
        PaintRow(g, row, g.BackColor(), g.ForeColor());
    }
}

void Frapb2::ShowStatementPanel()
{
    Recordset &crabr = app::Rs(app::St().RsCrabr);
    Ws.DragAllowed = false;
    Command5->SetEnabled(false);
    app::ui::GridBusy busy(Ws.GridReady);
    Label16->setVisible(false);
    int r = Ws.CurrentRow;
    const int number = int(crabr.Int(fields::numr));
    Ws.SelectStatement = number;
    Frame1->SetCaption(S("Relevé N° ") + SignedNumber(number));
    afin->SetText(Dtoc(crabr.Field(fields::datfin).toDate()));
    if (Ws.RowAt(r).kind == RowKind::Compta)
        --r;
    Text2->SetText(Mg->TextMatrix(r, 2));
    Text3->SetText(Mg->TextMatrix(r, 3));
    if (number == 0) {
        Text4->SetText(Mg->TextMatrix(r, 2));
        Text5->SetText(Mg->TextMatrix(r, 3));
    } else {
        Text4->SetText(Mg->TextMatrix(r + 1, 2));
        Text5->SetText(Mg->TextMatrix(r + 1, 3));
        const QString difference = Mg->TextMatrix(r + 1, 4);
        if (!difference.isEmpty()) {
            Label16->SetCaption(S("Ecart Cpt-Banq = ") + difference);
            Label16->setVisible(true);
        }
        if (number == Ws.LastStatement)
            Command5->SetEnabled(true);
    }
    Frame1->setVisible(true);
}

void Frapb2::ShowLineAmount(bool debit, const Recordset &line)
{
    // What the amount is to the statement of the row's block, or to the statements to come.
    const QString block = Mg->TextMatrix(Ws.CurrentRow, 0);
    if (block == QLatin1String("//"))
        Label9->SetCaption(debit ? S("Montant futur au débit des relevés")
                                 : S("Montant futur au crédit des relevés"));
    else
        Label9->SetCaption((debit ? S("Montant passé au débit du relevé ")
                                  : S("Montant passé au crédit du relevé "))
                           + block);
    Text1->SetText(app::AmountTextCents(line.Field(fields::ecmon).isValid()
                                            ? line.Cents(fields::ecmon)
                                            : 0));
}

void Frapb2::ShowEntryPanel()
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    Ws.DragAllowed = true;
    Label10->setVisible(true);
    Label12->setVisible(true);
    Label12->SetCaption(Dtoc(ecr.Field(fields::ecdat).toDate()));
    Label13->SetCaption(Dtoc(ecr.Field(fields::banqd).toDate()));
    const bool expense = ecr.Field(fields::jocod).toString() == QLatin1String("DP");
    Label7->SetCaption((expense ? S("Journal: Dép. P.N°:") : S("Journal: Rec. P.N°:"))
                       + SignedNumber(ecr.Field(fields::pinum).toLongLong())
                       + S(" [") + SignedNumber(ecr.Field(fields::brnum).toLongLong())
                       + S(" ]"));
    // The bank sees the line on the other side.
    const bool debit =
        ecr.Field(fields::ecsdc).toString() == app::SideText(app::EntrySide::Credit);
    Label14->SetCaption(app::SideText(debit ? app::EntrySide::Debit : app::EntrySide::Credit));
    ShowLineAmount(debit, ecr);
    const int state = int(app::ReadBankState(ecr));
    const bool seen = app::IsSeen(app::BankState(state));
    Frame3->setStyleSheet(
        ColourStyle("QGroupBox", seen ? Ws.Colours.seenBack : Ws.Colours.unseenBack));
    static const char *const states[] = {"non vu", "vu ", "non - vu-dépl.", "vu - dépl.",
                                         "Ex. + 1 ", "Err Bque"};
    Frame3->SetCaption(S("Ecriture  [") + (state >= 0 && state <= 5 ? S(states[state]) : QString())
                       + S("]"));
    Frame3->setVisible(true);
    Command13->SetEnabled(true);
}

void Frapb2::ShowBankOnlyPanel()
{
    Recordset &ajb = app::Rs(app::St().RsAjb);
    Ws.DragAllowed = true;
    Label12->setVisible(false);
    Label10->setVisible(false);
    Label13->SetCaption(Dtoc(ajb.Field(fields::ecdat).toDate()));
    const app::BankState kind = app::ReadBankState(ajb);
    Label7->SetCaption(kind == app::BankState::BankError ? S("ERREUR DE LA BANQUE")
                                                         : S("COMPTABILISE EN EX - 1"));
    const bool debit = app::IsDebitSide(ajb.Field(fields::ecsdc));
    Label14->SetCaption(app::SideText(debit ? app::EntrySide::Debit : app::EntrySide::Credit));
    ShowLineAmount(debit, ajb);
    Frame3->setStyleSheet(ColourStyle("QGroupBox", Ws.Colours.bankLineBack));
    Frame3->SetCaption(S("Ecriture  [hors compta]"));
    Frame3->setVisible(true);
    Command14->SetEnabled(true);
    Command13->SetEnabled(false);
}

void Frapb2::Mg_DblClick()
{
    Mg_Click();
    if (Command13->Enabled())
        Command13_Click();
}

// --- Moving rows with the mouse ----------------------------------------------------------------

void Frapb2::HideBar()
{
    for (platform::TextBox *box : {Text8, Text9, Text10, Text11, Text12})
        box->setVisible(false);
}

void Frapb2::Mg_MouseDown(int button, int, int, int)
{
    const int row = Mg->Row();
    if (button != 1 || !Ws.DragAllowed
        || (Ws.EntryBookmark(row) == 0 && Ws.BankLineBookmark(row) == 0))
        return;
    Ws.Dragging = true;
    Ws.GridReady = false;
    Ws.DragSourceRow = row;
    Ws.DragTargetRow = row;
    Mg->SetMousePointer(4);
}

void Frapb2::Mg_MouseMove(int, int, int x, int)
{
    // The drop band: over the grid's columns, left of the panels. Past the grid's top or bottom
    // edge the grid scrolls and its selection stays on a row in view.
    const int bandEnd = std::min(PanelLeft, platform::PixelsToTwips(MgView->width()));
    if (!Ws.Dragging || x < 0 || x >= bandEnd)
        return;
    const int r = Mg->RowSel();
    if (r == Ws.DragSourceRow || r < 1 || r >= Mg->Rows()) {
        Ws.DragTargetRow = Ws.DragSourceRow;
        HideBar();
        return;
    }
    Ws.DragTargetRow = r;
    const QList<platform::TextBox *> bar{Text9, Text10, Text11, Text12};
    for (int c = 1; c <= 4; ++c)
        bar[c - 1]->SetText(Mg->TextMatrix(r, c));
    const QPoint rowTop = MgView->viewport()->mapTo(
        this, QPoint(0, platform::TwipsToPixels(Mg->RowPos(r))));
    for (platform::TextBox *box : {Text8, Text9, Text10, Text11, Text12}) {
        box->move(box->x(), rowTop.y());
        box->resize(box->width(), Mg->RowHeightPx(r));
        box->setVisible(true);
        box->raise();
    }
}

void Frapb2::EndDrag()
{
    Ws.Dragging = false;
    Ws.GridReady = true;   // held False from the button's press, across the mouse's events
    HideBar();
    Mg->SetMousePointer(0);
}

void Frapb2::Mg_MouseUp(int, int, int, int)
{
    if (!Ws.Dragging)
        return;
    EndDrag();
    int row = Ws.DragSourceRow;
    const int target = Ws.DropTarget(Ws.DragSourceRow, Ws.DragTargetRow);
    if (target != 0) {
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::LoadStep([&] {
            row = Ws.MoveRow(Ws.DragSourceRow, target);
            ShowBankLineTotals();
        });
    }
    Mg->SetRow(row);
    Mg_Click();
}

void Frapb2::Form_MouseUp(int, int, int, int)
{
    // A release anywhere ends the drag and gives the grid back.
    if (!Ws.Dragging)
        return;
    EndDrag();
}

// --- Commands ----------------------------------------------------------------------------------

void Frapb2::PutAccountBack()
{
    app::ui::LoadStep([this] {
        Recordset &plan = app::Rs(app::St().RsPlancpt);
        plan.SetBookmark(Ws.AccountBookmark);
        Ws.BankAccount = plan.Text(fields::numcp);
    });
}

void Frapb2::EnterNewPiece()
{
    app::AppState &s = app::St();
    const QString account = Ws.BankAccount;
    int row = Mg->Row();
    // The month proposed: that of the selected line, else of the selected row's date.
    QDate month = Ws.RowAt(row).date;
    if (const qint64 e = Ws.EntryBookmark(row)) {
        Recordset &ecr = app::Rs(s.RsEcr);
        ecr.SetBookmark(e);
        month = ecr.Field(fields::ecdat).toDate();
    }
    if (!month.isValid())
        month = platform::Today();
    s.EntryMonth = month.month();
    s.EntryYear = month.year();
    s.DialogResult = false;
    app::ShowWindow(app::windows::Fsmb);
    s.AddMode = true;
    if (s.DialogResult) {
        s.DialogResult = false;
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::RedrawOff frozen(*Mg);
        app::ShowWindow(app::windows::Secr);
        Ws.BankAccount = account;
        if (s.DialogResult) {
            s.DialogResult = false;
            app::ui::LoadStep([&] {
                Recordset &ecr = app::Rs(s.RsEcr);
                const QString journal = ecr.Text(fields::jocod);
                const int piece = int(ecr.Int(fields::pinum));
                const std::vector<int> rows = PlaceNewPiece(Ws, journal, piece);
                if (!rows.empty()) {
                    row = rows.front();
                    s.DialogResult = true;
                }
            });
            ShowBankLineTotals();
        }
        PutAccountBack();
        frozen.Done();
        busy.Done();
        if (row > 0 && row < Mg->Rows()) {
            Mg->SetRow(row);
            Mg->SetTopRow(row);
        }
    }
    Mg_Click();
}

void Frapb2::Command9_Click()
{
    // Only the piece of an entry row can be corrected.
    const qint64 line = Ws.EntryBookmark(Ws.CurrentRow);
    if (line == 0)
        return;
    app::AppState &s = app::St();
    Recordset &ecr = app::Rs(s.RsEcr);
    ecr.SetBookmark(line);
    s.JournalCode = ecr.Text(fields::jocod);
    const QDate date = ecr.Date(fields::ecdat);
    s.EntryMonth = date.month();
    s.EntryYear = date.year();
    Ws.SelectJournal = s.JournalCode;
    Ws.SelectPiece = int(ecr.Int(fields::pinum));
    Ws.SelectLine = int(ecr.Int(fields::brnum));
    Ws.SelectBankLine = 0;
    s.AddMode = false;
    s.DialogResult = false;
    const QString account = Ws.BankAccount;
    app::ShowWindow(app::windows::Secr);
    Ws.BankAccount = account;
    PutAccountBack();
    if (s.DialogResult)
        RebuildGrid();
    Mg_Click();
}

void Frapb2::Command6_Click()
{
    app::AppState &s = app::St();
    const int row = Ws.CurrentRow;
    if (const qint64 e = Ws.EntryBookmark(row)) {
        Recordset &ecr = app::Rs(s.RsEcr);
        ecr.SetBookmark(e);
        s.DialogDate = ecr.Date(fields::ecdat);
    } else if (const qint64 a = Ws.BankLineBookmark(row)) {
        Recordset &ajb = app::Rs(s.RsAjb);
        ajb.SetBookmark(a);
        s.DialogDate = ajb.Date(fields::ecdat);
    } else {
        return;
    }
    {
        Sdate dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    {
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::RedrawOff frozen(*Mg);
        app::ui::LoadStep([&] { MoveLineToDate(Ws, row, s.DialogDate); });
        ShowBankLineTotals();
    }
    ShowRebuiltGrid();
    Mg_EnterCell();
}

void Frapb2::AddBankLine(const QString &caption, int kind)
{
    app::AppState &s = app::St();
    s.BankLineCaption = caption;
    s.BankLineType = kind;
    const QDate date = Ws.RowAt(Ws.CurrentRow).date;
    s.DialogDate = date.isValid() ? date : Ws.YearFirstDay();
    {
        Frapb2m dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    platform::WaitCursor wait;
    Ws.SelectBankLine = app::Rs(s.RsAjb).Bookmark();
    Ws.SelectJournal.clear();
    Ws.SelectPiece = int(app::Rs(s.RsAjb).Int(fields::numpi));
    Ws.SelectLine = 0;
    Ws.SelectStatement = 0;
    RebuildGrid();
}

void Frapb2::Command8_Click()
{
    AddBankLine(S("Ecriture du relevé sur EX -1"), 4);
}

void Frapb2::Command11_Click()
{
    AddBankLine(S("Erreur de banque"), 5);
}

void Frapb2::Command14_Click()
{
    const int row = Ws.CurrentRow;
    if (Ws.BankLineBookmark(row) == 0)
        return;
    if (platform::MsgBox(S("Supprimer l'écriture (hors compta) du relevé ?"),
                         platform::MsgButtons::YesNo)
        == platform::MsgAnswer::Yes) {
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::LoadStep([&] {
            DeleteBankLine(Ws, row);
            ShowBankLineTotals();
        });
    }
    Mg_Click();
}

void Frapb2::Command13_Click()
{
    const int row = Ws.CurrentRow;
    if (Ws.EntryBookmark(row) == 0)
        return;
    bool changed = false;
    {
        app::ui::GridBusy busy(Ws.GridReady);
        app::ui::LoadStep([&] { changed = ToggleSeen(Ws, row); });
    }
    if (changed)
        Mg->SetRow(row);
    Mg_Click();
}

void Frapb2::OpenStatementDialog(bool adding)
{
    app::AppState &s = app::St();
    s.AddMode = adding;
    s.DialogResult = false;
    {
        Frapb1m dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    Ws.SelectStatement = int(app::Rs(s.RsCrabr).Int(fields::numr));
    Ws.SelectJournal.clear();
    Ws.SelectBankLine = 0;
    RebuildGrid();
    if (Mg->Row() > 0)
        Mg->SetTopRow(Mg->Row());
    Mg_Click();
}

void Frapb2::Command3_Click()
{
    OpenStatementDialog(true);
}

void Frapb2::Command4_Click()
{
    if (Ws.StatementBookmark(Ws.CurrentRow) == 0)
        return;
    OpenStatementDialog(false);
}

void Frapb2::Command5_Click()
{
    app::AppState &s = app::St();
    Recordset &crabr = app::Rs(s.RsCrabr);
    const qint64 statement = Ws.StatementBookmark(Ws.CurrentRow);
    if (statement == 0)
        return;
    crabr.SetBookmark(statement);
    const int number = int(crabr.Int(fields::numr));
    // Only the last statement goes, never the opening balance.
    if (number != Ws.LastStatement || number == 0)
        return;
    if (platform::MsgBox(S("Supprimer ce dernier relevé?"), platform::MsgButtons::YesNo,
                         QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        platform::WaitCursor wait;
        Ws.SelectStatement = number - 1;
        Ws.SelectJournal.clear();
        Ws.SelectBankLine = 0;
        app::WaitDelete(crabr);
        RebuildGrid();
    }
    if (Mg->Row() <= 0)
        Frame1->setVisible(false);
    else
        Mg_Click();
}

void Frapb2::Command1_Click()
{
    app::St().HelpPage.clear();
    Ws.ShowDetail = !Ws.ShowDetail;
    Command1->SetCaption(Ws.ShowDetail ? S("Masquer le détail") : S("Accèder au détail"));
    RebuildGrid();
}

void Frapb2::Command2_Click()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    StoreGridRows(Ws);
    s.DialogResult = false;
    Hide();
}

} // namespace bankrec
