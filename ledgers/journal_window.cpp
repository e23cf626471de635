// Vjour: the journal window.
#include "ledgers/journal_window.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "app/ui/screen_growth.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "ledgers/grid_rows.h"
#include "ledgers/journal_panels.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace ledgers {
namespace {

constexpr int DesignWidth = 11745;
constexpr int DesignHeight = 7575;
// Only columns 3 to 5 take the selection colours, in MarkRow, UnmarkRow and the print callback
// alike.
constexpr int MarkFirstCol = 3;
constexpr int MarkLastCol = 5;

}   // namespace

Vjour::Vjour(QWidget *parent) : GridWindow(parent)
{
    setObjectName(QStringLiteral("Vjour"));
    SetCaption(QStringLiteral("Journal"));
    SetDesignSize(DesignWidth, DesignHeight);

    Label6 = new platform::Label(QStringLiteral("Limiter à"), this);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new platform::ComboBox(this);
    Combo1->setMinimumWidth(platform::TwipsToPixels(2415));
    Pgb = NewProgressBar(this);
    MgView = NewGridView(this);
    // Mg is the grid owned by MgView; every grid call in this window goes through this pointer.
    Mg = &MgView->grid();

    Frame2 = new platform::Frame(QStringLiteral("Chercher un montant"), this);
    app::ui::SetBold(Frame2);
    Text1 = new platform::TextBox(Frame2);
    Text1->setAlignment(Qt::AlignRight);
    Combo2 = new platform::ComboBox(Frame2);
    Command2 = new platform::CommandButton(QStringLiteral("rechercher"), Frame2);
    auto *search = new QVBoxLayout(Frame2);
    search->addWidget(Text1);
    search->addWidget(Combo2);
    search->addWidget(Command2, 0, Qt::AlignRight);

    Frame3 = new platform::Frame(QStringLiteral("Pièce"), this);
    app::ui::SetBold(Frame3);
    Label3 = new platform::Label(QString(), Frame3);
    Label3->setAlignment(Qt::AlignCenter);
    Label1 = new platform::Label(QString(), Frame3);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(PanelFont());
    // A piece's label of 30 characters takes two lines of the panel.
    Label1->setMinimumHeight(2 * QFontMetrics(PanelFont()).lineSpacing() + 2);
    Label2 = new platform::Label(QStringLiteral("ERREUR: pièce déséquilibrée"), Frame3);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    app::ui::SetBold(Label2);
    Label2->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    Command3 = new platform::CommandButton(QStringLiteral("Voir détail"), Frame3);
    auto *piece = new QVBoxLayout(Frame3);
    piece->addWidget(Label3);
    piece->addWidget(Label1);
    piece->addWidget(Label2);
    piece->addStretch();
    piece->addWidget(Command3, 0, Qt::AlignCenter);

    Frame4 = new platform::Frame(QStringLiteral("Compte"), this);
    app::ui::SetBold(Frame4);
    Label4 = new platform::Label(QString(), Frame4);
    Label4->setAlignment(Qt::AlignCenter);
    Label5 = new platform::Label(QString(), Frame4);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    Label5->setFont(PanelFont());
    // A label of the chart may take two lines of the panel.
    Label5->setMinimumHeight(2 * QFontMetrics(PanelFont()).lineSpacing() + 2);
    Command4 = new platform::CommandButton(QStringLiteral("Voir détail"), Frame4);
    auto *account = new QVBoxLayout(Frame4);
    account->addWidget(Label4);
    account->addWidget(Label5);
    account->addStretch();
    account->addWidget(Command4, 0, Qt::AlignCenter);

    // Command5 and Command1 are handed to NewPrintCloseFrame here, before the connects below use
    // them.
    platform::Frame *frame1 = NewPrintCloseFrame(this, Command5, Command1);

    auto *head = new QHBoxLayout;
    head->addWidget(Label6);
    head->addWidget(Combo1);
    head->addSpacing(platform::TwipsToPixels(285));
    head->addWidget(Pgb);
    head->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(MgView, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(Frame3, 1);
    right->addWidget(Frame4, 1);
    right->addWidget(frame1);
    const int panelWidth = platform::TwipsToPixels(2655);
    // The four right-hand panels get one fixed width, so any growth of the window goes to the
    // grid's column, which has stretch 1.
    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3),
                       static_cast<QWidget *>(Frame4), static_cast<QWidget *>(frame1)})
        w->setFixedWidth(panelWidth);
    auto *layout = new QHBoxLayout(this);
    SetWindowMargins(layout);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    Timer1 = new platform::FormTimer(this);
    // Runs at the timer's first tick and sets the interval to 0. Form_Load left both lists at -1
    // under signal blockers, so this choice of the first entries is the one that can reach
    // Combo1_Click and FillGrid.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        Combo1->SetListIndex(0);
        Combo2->SetListIndex(0);
    });
    connect(Combo1, &platform::ComboBox::Click, this, &Vjour::Combo1_Click);
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Vjour::Mg_EnterCell);
    // Click is routed to the same handler as EnterCell, so clicking the cell already current also
    // refreshes the panels.
    connect(Mg, &platform::FlexGrid::Click, this, &Vjour::Mg_EnterCell);
    connect(Text1, &platform::TextBox::Change, this, &Vjour::Text1_Change);
    connect(Command2, &platform::CommandButton::Click, this, &Vjour::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Vjour::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Vjour::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Vjour::Command5_Click);
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

void Vjour::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    HookWheel(*Mg);
    // No row is marked yet; UnmarkRow ignores 0.
    MarkedRow = 0;
    app::ui::LoadStep([this, &s] {
        const QString label = app::Rs(s.RsExo).Field(fields::Lib).toString();
        // Any journal code other than "DP" is captioned as receipts.
        SetCaption((s.JournalCode == QLatin1String("DP") ? QStringLiteral("Dépenses : Exercice ")
                                                         : QStringLiteral("Recettes : Exercice "))
                   + label);
    });
    app::ui::LoadStep([this] { app::ui::GrowGridWindow(*this, app::ui::JournalGrowth, *MgView); });
    Text1->SetText(QStringLiteral("0.00"));
    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 9, 3);
    // The starting text "0.00" reads as 0 cents, so the button stays off until Text1_Change sees a
    // positive amount.
    Command2->SetEnabled(false);
    app::ui::LoadStep([this, &s] {
        const platform::db::Recordset &exo = app::Rs(s.RsExo);
        Periods = JournalPeriods(exo.Field(fields::And).toInt(), exo.Field(fields::moisd).toInt(),
                                 exo.Field(fields::anf).toInt(), exo.Field(fields::moisf).toInt());
    });
    // With no period from the fiscal year, one entry with month 0 remains. That entry fills the
    // whole year and lets the search compare every row.
    if (Periods.isEmpty())
        Periods.append({QStringLiteral("Tout l'exercice"), 0, 0});
    {
        // The blockers keep AddItem and SetListIndex(-1) from reaching Combo1_Click before
        // InitJournalGrid has shaped the grid.
        const QSignalBlocker quiet(Combo1);
        for (const JournalPeriod &period : Periods)
            Combo1->AddItem(period.text);
        Combo1->SetListIndex(-1);
    }
    {
        const QSignalBlocker quiet(Combo2);
        Combo2->AddItem(QStringLiteral(" Débit ou Crédit"));
        Combo2->AddItem(QStringLiteral("Débit"));
        Combo2->AddItem(QStringLiteral("Crédit"));
        Combo2->SetListIndex(-1);
    }
    // The panels stay hidden until a row with a piece is entered.
    Frame3->setVisible(false);
    Frame4->setVisible(false);
    SelectedMonth = 0;
    SelectedYear = 0;
    InitJournalGrid(*Mg);
    // Started last, so the first fill happens after Form_Load has set everything above.
    Timer1->SetInterval(5);
}

void Vjour::Combo1_Click()
{
    const int index = Combo1->ListIndex();
    // ListIndex -1 (nothing chosen) or an index past Periods leaves the grid as it is.
    if (index < 0 || index >= Periods.size())
        return;
    platform::WaitCursor wait;
    Command1->setFocus();
    // The rows are rebuilt, so an old marked row number would point at some other line.
    MarkedRow = 0;
    SelectedMonth = Periods[index].month;
    SelectedYear = Periods[index].year;
    FillGrid();
}

void Vjour::FillGrid()
{
    app::ui::GridBusy busy(GridReady);
    // Mg_EnterCell acts only when CellTracking is true. The GridBusy guards here, in MarkRow and
    // in Command5_Click hold that flag while this code itself moves the grid.
    app::ui::GridBusy tracking(CellTracking);
    app::ui::RedrawOff frozen(*Mg);
    const app::AppState &s = app::St();
    // Rows is emptied first, so no lookup during the fill uses the old pieces. It is then replaced
    // by what FillJournal returns.
    Rows = JournalRows();
    app::ui::BarProgress progress(Pgb);
    OverWorkingYear(*progress.get());
    Rows = FillJournal(*Mg, s.JournalCode, s.CurrentFiscalYear, SelectedMonth, SelectedYear,
                       progress.get());
}

void Vjour::Mg_EnterCell()
{
    if (!CellTracking)
        return;
    const int row = Mg->Row();
    // The marking is redone only when the row changes; the panels are refreshed on every enter or
    // click.
    if (row != MarkedRow)
        MarkRow(row);
    ShowPanels(row);
}

// Takes the selection colours off the marked row: a total row gets its shading back.
void Vjour::UnmarkRow()
{
    // 0 means no marked row. A row at or past Rows() can remain from before a refill.
    if (MarkedRow <= 0 || MarkedRow >= Mg->Rows())
        return;
    const int row = Mg->Row(), col = Mg->Col();
    // Rows whose column 0 begins with 'M' are restored shaded; any other row is restored plain.
    if (Mg->TextMatrix(MarkedRow, 0).startsWith(QLatin1Char('M')))
        ShadedCells(*Mg, MarkedRow, MarkFirstCol, MarkLastCol);
    else
        NormalCells(*Mg, MarkedRow, MarkFirstCol, MarkLastCol);
    // The current cell is put back after the colouring helpers have run.
    Mg->SetRow(row);
    Mg->SetCol(col);
}

void Vjour::MarkRow(int row)
{
    app::ui::GridBusy tracking(CellTracking);
    const int col = Mg->Col();
    // The old row is unmarked before MarkedRow is replaced; afterwards, its number would be lost.
    UnmarkRow();
    MarkedRow = row;
    SelectedCells(*Mg, row, MarkFirstCol, MarkLastCol);
    Mg->SetRow(row);
    Mg->SetCol(col);
}

void Vjour::ShowPanels(int row)
{
    const int piece = Rows.PieceAt(row);
    // Piece 0 marks a row with no journal line, such as a separator or a total, so both panels are
    // hidden.
    if (piece == 0) {
        Frame3->setVisible(false);
        Frame4->setVisible(false);
        return;
    }
    const app::AppState &s = app::St();
    Frame3->SetCaption(QStringLiteral("Pièce ") + QString::number(piece));
    // The date and the warning are hidden first, so a piece that is not found leaves neither from
    // the previous row.
    Label2->setVisible(false);
    Label3->setVisible(false);
    const LineAccount line = ReadLineAccount(s.CurrentFiscalYear, s.JournalCode, piece,
                                             Rows.LineAt(row));
    if (line.found) {
        Label4->SetCaption(line.account);
        Label5->SetCaption(line.label);
    }
    Frame4->setVisible(line.found);
    const PieceSummary summary = ReadPiece(s.CurrentFiscalYear, s.JournalCode, piece);
    if (summary.found) {
        Label3->SetCaption(summary.dateText);
        Label3->setVisible(true);
        Label1->SetCaption(summary.label);
        // The warning shows only when the piece's debit and credit sums in cents differ.
        Label2->setVisible(!summary.Balanced());
    }
    Frame3->setVisible(summary.found);
}

void Vjour::Command2_Click()
{
    platform::WaitCursor wait;
    const qint64 cents = app::LeadingAmountCents(Text1->Text());
    // A list index of -1 falls back to the first period, whose month and year then filter the
    // search.
    const int index = std::max(0, Combo1->ListIndex());
    if (index < Periods.size()) {
        SelectedMonth = Periods[index].month;
        SelectedYear = Periods[index].year;
    }
    // The list entries are in the enum's order: " Débit ou Crédit" 0, "Débit" 1, "Crédit" 2. The
    // clamp turns -1 into Both.
    const auto side = static_cast<SearchSide>(std::clamp(Combo2->ListIndex(), 0, 2));
    const int row = FindAmountRow(*Mg, Mg->Row(), cents, side, SelectedMonth, SelectedYear);
    if (row > 0) {
        Mg->SetRow(row);
        // The found row is scrolled to the top of the view.
        Mg->SetTopRow(row);
        return;
    }
    // The wait cursor is ended before the message box, which would otherwise show under it.
    wait.Done();
    platform::MsgBox(QStringLiteral("non trouvée !"));
}

void Vjour::Text1_Change()
{
    // A search for nothing would match the empty cells: the button waits for an amount.
    if (Text1->Text().trimmed().isEmpty())
        Command2->SetEnabled(false);
    else if (app::LeadingAmountCents(Text1->Text()) > 0)
        Command2->SetEnabled(true);
}

void Vjour::Command3_Click()
{
    // The piece of the row pressed, found again from its numbers.
    const app::AppState &s = app::St();
    const int row = Mg->Row();
    const int piece = Rows.PieceAt(row);
    if (piece == 0)
        return;
    platform::db::Recordset &lines = app::Rs(s.RsEcr);
    lines.SetIndex(QStringLiteral("ecr01"));
    // The viewer is opened only when this seek finds the row's line, leaving RsEcr on it.
    lines.Seek(QStringLiteral("="), {s.CurrentFiscalYear, s.JournalCode, piece, Rows.LineAt(row)});
    if (lines.NoMatch())
        return;
    Vjourd viewer(this);
    // Modal: this handler returns only once the viewer is closed.
    viewer.Show(platform::Form::Modal);
}

void Vjour::Command4_Click()
{
    // The account of the row pressed: the account detail takes it from RsPlancpt.
    const app::AppState &s = app::St();
    const int row = Mg->Row();
    const int piece = Rows.PieceAt(row);
    if (piece == 0)
        return;
    // A found line also leaves RsPlancpt on its account, which the account detail reads.
    const LineAccount line = ReadLineAccount(s.CurrentFiscalYear, s.JournalCode, piece,
                                             Rows.LineAt(row));
    if (!line.found)
        return;
    const QString journal = s.JournalCode;
    app::ShowWindow(app::windows::Vcomptd);
    // JournalCode is copied before Vcomptd is shown and written back after it, so this window
    // keeps its own journal code whatever the detail window sets.
    app::St().JournalCode = journal;
}

void Vjour::Command5_Click()
{
    // The caption from Form_Load gives, for example, "Journal des Dépenses : Exercice " followed
    // by the year's label.
    const QString title = QStringLiteral("Journal des ") + Caption();
    app::ui::GridBusy tracking(CellTracking);
    // The selection colours are taken off so they do not print; the callback puts them back on the
    // same row, if it is still in the grid.
    UnmarkRow();
    PrintList(*Mg, title, QString(), [this] {
        if (MarkedRow > 0 && MarkedRow < Mg->Rows()) {
            const int row = Mg->Row(), col = Mg->Col();
            SelectedCells(*Mg, MarkedRow, MarkFirstCol, MarkLastCol);
            Mg->SetRow(row);
            Mg->SetCol(col);
        }
    });
}

}   // namespace ledgers
