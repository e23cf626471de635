// Lexo: the fiscal-year list and the choice of the working year.
#include "refdata/fiscal_year_list_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/definitions.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/write_back.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_grid.h"
#include "refdata/fiscal_years.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace refdata {
namespace {

// The index of the grid's seventh and last column; it is used to stretch the selection over a
// whole year row.
constexpr int LastColumn = 6;

// The window's inside, in twips.
constexpr int DesignWidth = 12000;
constexpr int DesignHeight = 6900;

}   // namespace

// Builds the grid beside the "Exercice" detail panel, which holds read-only period boxes, the
// counts and the FEC frame, with the button row underneath.
Lexo::Lexo(QWidget *parent) : app::ui::GridWindow(parent)
{
    setObjectName(QStringLiteral("Lexo"));
    SetCaption(QStringLiteral("Exercices"));
    SetDesignSize(DesignWidth, DesignHeight);

    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setMinimumSize(440, 240);

    Frame1 = new platform::Frame(QStringLiteral("Exercice"), this);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Label2 = new platform::Label(QString(), Frame1);
    Label2->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label2, 12);
    Label1 = new platform::Label(QStringLiteral("DE"), Frame1);
    Label3 = new platform::Label(QStringLiteral("A"), Frame1);
    auto shown = [this] {
        auto *box = new platform::TextBox(Frame1);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
        box->setMaximumWidth(60);
        // Shown, never edited: the focus passes it by (Tab goes on to the panel's button).
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    adeb = shown();
    mdeb = shown();
    afin = shown();
    mfin = shown();
    Label16 = new platform::Label(QStringLiteral("Exercice clôturé"), Frame1);
    Label16->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    app::ui::SetBold(Label16);
    Label5 = new platform::Label(QString(), Frame1);
    Label6 = new platform::Label(QString(), Frame1);
    Label7 = new platform::Label(QString(), Frame1);
    Frame3 = new platform::Frame(QStringLiteral("F.E.C."), Frame1);
    Label8 = new platform::Label(
        QStringLiteral("Cet exercice n'a pas fait l'objet d'une génération de FEC"), Frame3);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setWordWrap(true);
    app::ui::SetBold(Label8);
    // The FEC line takes up to three lines: a file's full name, then what was done with it.
    Label8->setMinimumHeight(3 * Label8->fontMetrics().lineSpacing() + 2);
    Command6 = new platform::CommandButton(QStringLiteral("Générer le FEC (arrêté 31/07/2013)"),
                                           Frame3);
    // The FEC button is usable only when the Fecgen window is registered in this program.
    Command6->SetEnabled(app::HasWindow(app::windows::Fecgen));

    Command3 = new platform::CommandButton(QStringLiteral("Nouveau"), this);
    Command4 = new platform::CommandButton(QStringLiteral("Modifier"), this);
    Command5 = new platform::CommandButton(QStringLiteral("Supprimer"), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command7 = new platform::CommandButton(QStringLiteral("?"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    Command1->SetDefault(true);   // Enter on the grid chooses the year
    SetCloseCommand(Command2);
    Label4 = new platform::Label(QStringLiteral("Vous avez deux exercices ouverts"), this);
    Label4->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));

    auto *fec = new QVBoxLayout(Frame3);
    fec->addWidget(Label8);
    fec->addWidget(Command6);
    auto *period = new QGridLayout;
    period->addWidget(Label1, 0, 0);
    period->addWidget(adeb, 0, 1);
    period->addWidget(mdeb, 0, 2);
    period->addWidget(Label3, 1, 0);
    period->addWidget(afin, 1, 1);
    period->addWidget(mfin, 1, 2);
    auto *detail = new QVBoxLayout(Frame1);
    detail->addWidget(Label2);
    detail->addLayout(period);
    detail->addWidget(Label16);
    detail->addWidget(Label5);
    detail->addWidget(Label6);
    detail->addWidget(Label7);
    detail->addWidget(Frame3);
    detail->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(MgView, 1);
    top->addWidget(Frame1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(Command3), static_cast<QWidget *>(Command4),
                       static_cast<QWidget *>(Command5), static_cast<QWidget *>(Label4)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(Command7);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The detail panel, the closed mark and the two-open-years warning come and go; the window
    // keeps its size and place meanwhile.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Label16),
                       static_cast<QWidget *>(Label4)})
        app::ui::KeepPlace(w);

    // Both entering a cell and clicking go through GridClick, so keyboard moves update the detail
    // panel just as mouse clicks do.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Lexo::GridClick);
    connect(Mg, &platform::FlexGrid::Click, this, &Lexo::GridClick);
    connect(Mg, &platform::FlexGrid::DblClick, this, &Lexo::Mg_DblClick);
    connect(Command1, &platform::CommandButton::Click, this, &Lexo::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Lexo::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Lexo::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Lexo::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Lexo::Command5_Click);
    connect(Command6, &platform::CommandButton::Click, this, &Lexo::Command6_Click);
    connect(Command7, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void Lexo::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("exercice-comptable.htm");
    HookWheel(*Mg);
    app::ui::LoadStep([this, &s] {
        if (s.RsDossier)
            SetCaption(Caption() + QLatin1Char(' ') + s.RsDossier->Field(fields::Lib).toString());
    });
    // Every year button starts disabled and the panel starts hidden until a year row is selected.
    // Meanwhile busy holds GridReady, so EnterCell events fired while the grid is shaped do
    // nothing in GridClick.
    Command4->SetEnabled(false);
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    Frame1->setVisible(false);
    Label16->setVisible(false);
    app::ui::GridBusy busy(GridReady);
    app::ui::LoadStep([this] { InitYearGrid(*Mg); });
    app::ui::LoadStep([this] { FillYearList(); });
}

void Lexo::FillYearList()
{
    // The members are cleared before the rebuild, so a throw from FillYearGrid leaves no earlier
    // bookmarks for GridClick to use. FollowOpenYears and GridClick run only after busy is done,
    // so the panel follows the row that FillYearGrid selected.
    app::ui::GridBusy busy(GridReady);
    YearBookmarks.clear();
    YearRowCount = 0;
    const YearList list = FillYearGrid(*Mg, app::Rs(app::St().RsExo), LastCreatedYear);
    YearBookmarks = list.bookmarks;
    YearRowCount = list.yearRowCount;
    OpenYearCount = list.openYearCount;
    busy.Done();
    FollowOpenYears();
    GridClick();
}

// "Nouveau" only while fewer than two years are open.
void Lexo::FollowOpenYears()
{
    // For example, two years whose bclot is False give OpenYearCount 2, which disables "Nouveau"
    // and shows the warning label.
    const bool room = OpenYearCount < 2;
    Command3->SetEnabled(room);
    Label4->setVisible(!room);
}

void Lexo::GridClick()
{
    // GridClick first snaps any selection back to column 0 with the whole row selected. It then
    // moves RsExo to the row's year: grid row r uses YearBookmarks[r - 1], so row 1 is the year
    // created last.
    if (!GridReady)
        return;
    if (Mg->Col() != 0) {
        Mg->SetCol(0);
        Mg->SetColSel(LastColumn);
    }
    const int row = Mg->Row();
    // This catches the title row, the empty placeholder row shown when there are no years
    // (YearRowCount 0), and any row beyond the bookmarks. In each of these cases the panel is
    // hidden and the year buttons are disabled.
    if (YearRowCount == 0 || row < 1 || row > YearBookmarks.size()) {
        Frame1->setVisible(false);
        Command1->SetEnabled(false);
        Command4->SetEnabled(false);
        Command5->SetEnabled(false);
        Label16->setVisible(false);
        return;
    }
    app::Rs(app::St().RsExo).SetBookmark(YearBookmarks.at(row - 1));
    ShowYearDetail();
}

void Lexo::ShowYearDetail()
{
    const auto &exo = app::Rs(app::St().RsExo);
    // "Supprimer" is disabled first and enabled again only at the end.
    Command5->SetEnabled(false);
    app::ui::GridBusy busy(GridReady);
    Label16->setVisible(false);
    auto text = [&exo](const QString &field) { return exo.Field(field).toString(); };
    Label2->SetCaption(text(fields::Lib));
    Label16->setVisible(exo.Field(fields::bclot).toBool());
    adeb->SetText(text(fields::And));
    mdeb->SetText(text(fields::moisd));
    afin->SetText(text(fields::anf));
    mfin->SetText(text(fields::moisf));
    Label5->SetCaption(QStringLiteral("nombre d'écritures : ") + text(fields::nbec));
    Label6->SetCaption(QStringLiteral("nombre de pièces (Dépenses) : ") + text(fields::pinumd));
    Label7->SetCaption(QStringLiteral("nombre de pièces (Recettes) : ") + text(fields::pinumr));
    ShowFecLine();
    Frame1->setVisible(true);
    busy.Done();
    Command1->SetEnabled(true);
    Command4->SetEnabled(true);
    const int numex = int(exo.Field(fields::numex).toLongLong());
    // A year can be deleted only when its nbec is 0 and YearHasEntries finds nothing for its
    // numex; a year with entries can still be changed.
    Command5->SetEnabled(exo.Field(fields::nbec).toLongLong() == 0 && !YearHasEntries(numex));
}

void Lexo::Command1_Click()
{
    app::AppState &s = app::St();
    // RsExo is already on the selected row here, because GridClick positions it before it enables
    // OK.
    s.CurrentFiscalYear = int(app::Rs(s.RsExo).Int(fields::numex));
    Leave(true);
}

void Lexo::Command2_Click()
{
    Leave(false);
}

void Lexo::Command3_Click()
{
    app::AppState &s = app::St();
    // On success the dialog leaves RsExo on the new row. Its numex becomes LastCreatedYear, so the
    // rebuilt list selects that year and scrolls it to the top.
    s.AddMode = true;
    {
        Lexon dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    LastCreatedYear = int(app::Rs(s.RsExo).Int(fields::numex));
    FillYearList();
    if (Mg->Row() > 0)
        Mg->SetTopRow(Mg->Row());
    GridClick();
}

void Lexo::Command4_Click()
{
    app::AppState &s = app::St();
    // The row and the closed flag are taken before the dialog. On success only that grid row is
    // rewritten and OpenYearCount moves by one. For example, closing one of two open years leaves
    // 1 and enables "Nouveau" again.
    const int row = Mg->Row();
    const bool wasClosed = app::Rs(s.RsExo).Field(fields::bclot).toBool();
    s.AddMode = false;
    {
        Lexon dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (s.DialogResult) {
        const auto &exo = app::Rs(s.RsExo);
        {
            // WriteYearRow moves the current cell, which fires EnterCell; the guard keeps
            // GridClick from running halfway through.
            app::ui::GridBusy busy(GridReady);
            WriteYearRow(*Mg, row, exo);
            Mg->SetColSel(LastColumn);
        }
        const bool closed = exo.Field(fields::bclot).toBool();
        if (closed != wasClosed)
            OpenYearCount += closed ? -1 : 1;
        FollowOpenYears();
    }
    // GridClick runs whatever the dialog's result, so the panel shows the row's current values.
    GridClick();
}

void Lexo::Command5_Click()
{
    // After a "Yes", the delete runs under a wait cursor. ProgramEnded is passed on untouched,
    // while any other exception is kept as a write fault and a flag saying whether a refusal was
    // already reported.
    if (platform::MsgBox(QStringLiteral("Supprimer cet Exercice ?"), platform::MsgButtons::YesNo,
                         QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        platform::WaitCursor wait;
        bool deleted = false;
        bool told = false;   // by the dossier, which refuses every write once found damaged
        std::optional<platform::WriteFault> fault;
        try {
            deleted = DeleteFiscalYear();
        } catch (const platform::ProgramEnded &) {
            throw;
        } catch (const std::exception &e) {
            fault = platform::db::WriteFaultOf(e);
            told = platform::db::RefusalTold(e);
        }
        // The list shows what the file holds, the year kept or gone.
        FillYearList();
        wait.Done();
        // The failure message appears only when nothing was deleted and no refusal was reported
        // already; the wait cursor is gone before it shows.
        if (!deleted && !told)
            platform::MsgBox(platform::WithWriteCause(QStringLiteral("Suppression impossible"),
                                                      fault, QLatin1String(" !")));
    }
    GridClick();
}

// A double-click chooses the year, as "OK" does, whenever "OK" is available.
void Lexo::Mg_DblClick()
{
    // GridClick runs first so that the panel and OK follow the double-clicked row before OK's
    // state is tested.
    GridClick();
    if (GridReady && Command1->Enabled())
        Command1_Click();
}

// "Générer le FEC": a SIREN of nine digits first, asked for through the identity window.
void Lexo::Command6_Click()
{
    // The SIREN is asked for only once: if it is still invalid after the identity window,
    // generation is abandoned with a message.
    QString siren = CleanSiren();
    if (!IsValidSiren(siren)) {
        platform::MsgBox(QStringLiteral("Vous devez saisir votre SIREN 9 caractères"));
        app::ShowWindow(app::windows::Frs);
        siren = CleanSiren();
        if (!IsValidSiren(siren)) {
            platform::MsgBox(QStringLiteral("SIREN toujours invalide"));
            return;
        }
    }
    LaunchFecGeneration(siren);
}

void Lexo::LaunchFecGeneration(const QString &siren)
{
    // The year and the two file names reach Fecgen through the shared state. DialogResult is reset
    // first so that a value left by an earlier window cannot count as success.
    app::AppState &s = app::St();
    const auto &exo = app::Rs(s.RsExo);
    s.FecFiscalYear = int(exo.Field(fields::numex).toLongLong());
    s.FecFileName = FecFileNameFor(siren, exo);
    s.RmeFileName = NoticeFileNameFor(siren, exo);
    s.DialogResult = false;
    app::ShowWindow(app::windows::Fecgen);
    if (!s.DialogResult)
        return;
    // On success the FEC line and the closed mark are read again from the RsExo row.
    ShowFecLine();
    Label16->setVisible(exo.Field(fields::bclot).toBool());
}

// The FEC line of the selected year.
void Lexo::ShowFecLine()
{
    // The text comes from FecLine on the current RsExo row, so RsExo must already be on the
    // selected year.
    Label8->SetCaption(FecLine(app::Rs(app::St().RsExo)));
}

}   // namespace refdata
