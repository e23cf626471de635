// Plancp: the chart of accounts list and the account picker.
#include "refdata/chart_of_accounts_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "app/ui/screen_growth.h"
#include "platform/db/recordset.h"
#include "platform/forms/form.h"
#include "platform/forms/screen_room.h"
#include "platform/forms/wait_cursor.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "refdata/account_dialog.h"
#include "refdata/account_rules.h"
#include "refdata/chart_options.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace refdata {
namespace {

void SetColour(QWidget *w, const char *css)
{
    w->setStyleSheet(QString::fromLatin1(css));
}

// The window's inside before its growth, in twips.
constexpr int DesignWidth = 15800;
constexpr int DesignHeight = 7200;
// The grid's width before the growth, in twips: its columns and the vertical scroll bar.
constexpr int GridWidth = 10200;
// The grid takes the window's growth with the screen (app::ui::ChartGrowth) whole and gives it
// to the label column, so that the chart's long labels show whole on a wide screen; on a screen
// narrower than the window (1024 pixels) the label column gives up what the window lacks.
constexpr int LabelColumn = 1;
// The label column's width before growth. It must equal the 3000 set in InitAccountGrid, since
// Form_Load overwrites that width with this value plus the growth.
constexpr int LabelColWidth = 3000;

}   // namespace

Plancp::Plancp(QWidget *parent) : app::ui::GridWindow(parent)
{
    setObjectName(QStringLiteral("Plancp"));
    SetCaption(QStringLiteral("Plan comptable"));
    SetDesignSize(DesignWidth, DesignHeight);

    MgView = new platform::FlexGridView(this);
    // Mg points into the view's own grid, which the view owns.
    Mg = &MgView->grid();
    MgView->setMinimumHeight(360);
    Label4 = new platform::Label(QStringLiteral("Atteindre"), this);
    Text1 = new platform::TextBox(this);
    Text1->setAlignment(Qt::AlignRight);
    Text1->setMaximumWidth(100);

    Frame1 = new platform::Frame(QStringLiteral("Compte"), this);
    app::ui::SetBold(Frame1);
    SetColour(Frame1, "QGroupBox { color: rgb(128, 0, 0); }");
    Label2 = new platform::Label(QString(), Frame1);
    app::ui::SetBold(Label2, 12);
    Label2->setAlignment(Qt::AlignCenter);
    // A long account label takes a second line rather than widening the window.
    Label2->setWordWrap(true);
    // Keeps room for two lines so that a wrapped label does not make the panel jump.
    Label2->setMinimumHeight(2 * Label2->fontMetrics().lineSpacing() + 2);
    Label1 = new platform::Label(QString(), Frame1);
    app::ui::SetBold(Label1);
    Label1->setAlignment(Qt::AlignCenter);
    SetColour(Label1, "color: rgb(192, 0, 0);");
    Frame2 = new platform::Frame(QStringLiteral("2035"), Frame1);
    Label5 = new platform::Label(QString(), Frame2);
    Label6 = new platform::Label(QString(), Frame2);
    Label6->setWordWrap(true);
    Label6->setMinimumHeight(2 * Label6->fontMetrics().lineSpacing() + 2);
    auto *frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(Label5);
    frame2Layout->addWidget(Label6);
    Label3 = new platform::Label(
        QString::fromUtf8("Seuls les niveaux 9 peuvent faire l'objet d'une saisie. Les niveaux "
                          "inférieurs permettent un récapitulatif des niveaux inférieurs."),
        Frame1);
    Label3->setWordWrap(true);
    auto *frame1Layout = new QVBoxLayout(Frame1);
    frame1Layout->addWidget(Label2);
    frame1Layout->addWidget(Label1);
    frame1Layout->addWidget(Frame2);
    frame1Layout->addWidget(Label3);
    frame1Layout->addStretch();

    Command3 = new platform::CommandButton(QStringLiteral("Ajouter"), this);
    Command4 = new platform::CommandButton(QStringLiteral("Modifier"), this);
    Command5 = new platform::CommandButton(QStringLiteral("Supprimer"), this);
    Command8 = new platform::CommandButton(QStringLiteral("Imprimer"), this);
    Check1 = new platform::CheckBox(QStringLiteral("Masquer les comptes récapitulatifs"), this);
    Check2 = new platform::CheckBox(
        QStringLiteral("Ne voir que les comptes 2035 pour classe 6 et 7"), this);
    Check3 = new platform::CheckBox(QStringLiteral("Trier dans l'ordre de la 2035"), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command6 = new platform::CommandButton(QStringLiteral("Terminer"), this);
    Command7 = new platform::CommandButton(QStringLiteral("?"), this);
    for (auto *b : {Command1, Command2, Command6})
        app::ui::SetBold(b);

    auto *search = new QHBoxLayout;
    search->addWidget(Label4);
    search->addWidget(Text1);
    search->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(MgView, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame1, 1);
    auto *rowButtons = new QHBoxLayout;
    for (auto *b : {Command3, Command4, Command5, Command8})
        rowButtons->addWidget(b);
    right->addLayout(rowButtons);
    for (auto *c : {Check1, Check2, Check3})
        right->addWidget(c);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    // The leave buttons stand between two equal stretches: on a wide screen they move by half
    // the growth.
    auto *endButtons = new QHBoxLayout;
    endButtons->addWidget(Command7);
    endButtons->addStretch();
    for (auto *b : {Command1, Command2, Command6})
        endButtons->addWidget(b);
    endButtons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(endButtons);
    // The detail panel and its 2035 frame come and go with the selected row; the window keeps
    // its size and place meanwhile.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2)})
        app::ui::KeepPlace(w);

    app::EditBox(*Text1, QStringLiteral("N"), nullptr, nullptr, 3);

    Timer1 = new platform::FormTimer(this);
    // Runs once after Form_Load and stops itself first. It gives spare room to the label column,
    // builds the list, and in picker mode puts the key asked for into the search box; that change
    // then moves to the first matching account.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        // The window's places are fixed: the label column takes the grid's room left of its
        // scroll bar rather than leaving it grey.
        const int spare = -platform::ColumnsLack(*MgView);
        // ColumnsLack is negative when the columns leave room. A value of -40 pixels gives 40
        // pixels more, converted to twips, to the label column.
        if (spare > 0)
            Mg->SetColWidth(LabelColumn,
                            Mg->ColWidth(LabelColumn) + platform::PixelsToTwips(spare));
        app::ui::LoadStep([this] { LoadAccountList(); });
        // This runs after the build because FindAccountRow searches Rows, which the build fills.
        if (OpenedAsPicker) {
            Text1->SetText(app::St().PickKey);
        }
    });
    // Both keyboard moves and clicks refresh the detail panel and move the shared cursor.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Plancp::Mg_Click);
    connect(Mg, &platform::FlexGrid::Click, this, &Plancp::Mg_Click);
    connect(Mg, &platform::FlexGrid::DblClick, this, &Plancp::Mg_DblClick);
    connect(Text1, &platform::TextBox::Change, this, &Plancp::Text1_Change);
    for (auto *c : {Check1, Check2, Check3})
        connect(c, &platform::CheckBox::Click, this, &Plancp::OptionClick);
    // Every way out goes through Close, so the display options are saved whichever button leaves.
    connect(Command1, &platform::CommandButton::Click, this, [this] { Close(true); });
    connect(Command2, &platform::CommandButton::Click, this, [this] { Close(false); });
    connect(Command6, &platform::CommandButton::Click, this, [this] { Close(false); });
    connect(Command3, &platform::CommandButton::Click, this, &Plancp::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Plancp::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Plancp::Command5_Click);
    connect(Command8, &platform::CommandButton::Click, this, &Plancp::Command8_Click);
    connect(Command7, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void Plancp::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("plan-comptable.htm");
    HookWheel(*Mg);
    // After TakePickMode, OpenedAsPicker chooses the close command: Annuler when picking and
    // Terminer otherwise.
    TakePickMode(Command1, Command2, Command6);
    SetCloseCommand(OpenedAsPicker ? Command2 : Command6);
    Command4->SetEnabled(false);
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    Frame1->setVisible(false);
    Text1->SetText(QString());
    // The grid is ready once the timer has built the list.
    GridReady = false;
    app::ui::LoadStep([this] {
        // OptionClick returns while GridReady is false, so setting the boxes here rebuilds
        // nothing.
        Check1->SetValue(0);
        Check2->SetValue(0);
        Check3->SetValue(0);
        const ChartOptions stored = StoredChartOptions();
        Check1->SetValue(stored.entryAccountsOnly ? 1 : 0);
        Check2->SetValue(stored.only2035For67 ? 1 : 0);
        Check3->SetValue(stored.by2035Line ? 1 : 0);
    });
    // The third step's lambda copies grown when it is built, which is after the second step has
    // run. Swapping these steps would give the label column none of the growth.
    int grown = 0;
    app::ui::LoadStep([this, &grown] {
        // ChartGrowth gives the width the screen allows beyond DesignWidth. On a screen narrower
        // than the window it can be negative.
        grown = app::ui::ChartGrowth(platform::ScreenRoom(), DesignWidth).width;
        Grow(grown, 0);
        // The grid's width is fixed at its design width plus the growth.
        MgView->setFixedWidth(platform::TwipsToPixels(GridWidth + grown));
    });
    app::ui::LoadStep([this, grown] {
        InitAccountGrid(*Mg);
        // Overwrites the 3000 set by InitAccountGrid with the label width plus the growth.
        Mg->SetColWidth(LabelColumn, LabelColWidth + grown);
    });
    Timer1->SetInterval(5);
}

ChartOptions Plancp::Options() const
{
    // The order of the values follows the fields of ChartOptions: Check1, Check2, Check3.
    return {Check1->Value() != 0, Check2->Value() != 0, Check3->Value() != 0};
}

// GridReady is held by GridBusy for the build's block, and Mg_Click does nothing while it is
// false. Rows is emptied first, so a build that throws leaves no stale bookmarks behind.
// Afterwards the account's row is selected and the panel refreshed.
void Plancp::LoadAccountList()
{
    {
        app::ui::GridBusy busy(GridReady);
        Rows = ChartList();
        Rows = refdata::LoadAccountList(*Mg, Options(), CurrentAccount);
    }
    app::ui::SelectRebuiltRow(*Mg, Rows.selectedRow);
    Mg_Click();
}

void Plancp::Mg_Click()
{
    if (!GridReady)
        return;
    // A nested call, such as a cell event raised while this one selects the row, returns at once.
    app::ui::ReentryGuard guard(clicking_);
    if (guard.Reentered())
        return;
    // Column 3 is the last column, so the whole row is selected.
    app::ui::SelectWholeRow(*Mg, 3);
    CurrentRow = Mg->Row();
    // The title row, the blank row 1 of an empty list and any row beyond the list all hide the
    // panel and disable OK, Modifier and Supprimer.
    if (Rows.rowCount <= 0 || CurrentRow < 1 || CurrentRow >= int(Rows.bookmarks.size())) {
        Frame1->setVisible(false);
        Command1->SetEnabled(false);
        Command4->SetEnabled(false);
        Command5->SetEnabled(false);
        return;
    }
    // ShowAccount reads the shared cursor, so the cursor is placed on the row's plancpt record
    // first.
    app::Rs(app::St().RsPlancpt).SetBookmark(Rows.bookmarks[CurrentRow]);
    ShowAccount();
}

void Plancp::ShowAccount()
{
    app::AppState &s = app::St();
    platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
    app::ui::GridBusy busy(GridReady);
    const QString number = plancpt.Field(fields::numcp).toString();
    const QString level = plancpt.Field(fields::pcniv).toString();
    const QString link = plancpt.Field(fields::a2035).toString();
    CurrentAccount = number;
    const QString label = plancpt.Field(fields::pclib).toString();
    Label2->SetCaption(number + QLatin1Char(' ') + label);
    const bool entry = IsEntryLevel(level);
    if (entry) {
        Label1->SetCaption(QStringLiteral("Compte de saisie (9)"));
        // Supprimer is enabled only when no entry line names the account. The check moves RsEcr to
        // index ecr04 on every selection of an entry account.
        Command5->SetEnabled(!AccountInUse(number));
        // OK is enabled on entry accounts only, so the picker can only return a level-9 account.
        Command1->SetEnabled(true);
        bool lineFound = false;
        if (!link.isEmpty()) {
            platform::db::Recordset &a2035 = app::Rs(s.RsA2035);
            a2035.SetIndex(QStringLiteral("a203501"));
            a2035.Seek(QStringLiteral("="), {link});
            lineFound = !a2035.NoMatch();
        }
        // The code and label are taken from the grid row, which was built from the same link. When
        // the line is missing, a class 6 or 7 account shows the warning and any other class hides
        // the frame.
        if (lineFound) {
            Label5->SetCaption(Mg->TextMatrix(CurrentRow, 2));
            Label6->SetCaption(Mg->TextMatrix(CurrentRow, 3));
            Frame2->setVisible(true);
        } else if (FeedsTaxReturn(number)) {
            Label5->SetCaption(QString());
            Label6->SetCaption(QStringLiteral("Pb: ce compte n'alimente pas la 2035!"));
            Frame2->setVisible(true);
        } else {
            Frame2->setVisible(false);
        }
    } else {
        // A level of " 3" shows "Récapitulatif (3)".
        Label1->SetCaption(QStringLiteral("Récapitulatif (") + level.trimmed() + QLatin1Char(')'));
        Command5->SetEnabled(false);
        Command1->SetEnabled(false);
        Frame2->setVisible(false);
    }
    Frame1->setVisible(true);
    busy.Done();
    // Modifier stays enabled on heading rows too, so their labels can be changed.
    Command4->SetEnabled(true);
}

// A double click closes the picker with OK only when the row is an entry account.
void Plancp::Mg_DblClick()
{
    Mg_Click();
    if (OpenedAsPicker && Command1->Enabled())
        Close(true);
}

void Plancp::Text1_Change()
{
    const int row = FindAccountRow(Rows, Mg->Rows(), Text1->Text());
    if (row <= 0)
        return;
    Mg->SetRow(row);
    // Scrolls so that the found row stands at the top of the grid.
    Mg->SetTopRow(row);
    Mg_Click();
}

void Plancp::OptionClick()
{
    if (!GridReady)
        return;
    // OptionsChanged makes SaveDisplayOptions write only when a box was clicked.
    OptionsChanged = true;
    LoadAccountList();
}

// AddMode is set for the dialog's Form_Load. The dialog lives in its own block, so it is gone
// before the result is read. On OK it leaves plancpt on the new row, whose number becomes
// CurrentAccount, so the rebuild selects that row.
void Plancp::Command3_Click()
{
    app::AppState &s = app::St();
    s.AddMode = true;
    {
        plancpm dialog(this);
        dialog.Show(platform::Form::Modal);
    }
    if (s.DialogResult) {
        CurrentAccount = app::Rs(s.RsPlancpt).Field(fields::numcp).toString();
        LoadAccountList();
    }
    // CheckNewAccount may have moved the shared cursor by seeking, even when the dialog was
    // cancelled. Mg_Click puts it back on the selected row's bookmark.
    Mg_Click();
}

void Plancp::Command4_Click()
{
    app::AppState &s = app::St();
    platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
    // Does nothing unless a listed row is selected.
    if (CurrentRow < 1 || CurrentRow >= int(Rows.bookmarks.size()))
        return;
    plancpt.SetBookmark(Rows.bookmarks[CurrentRow]);
    s.AddMode = false;
    {
        plancpm dialog(this);
        dialog.Show(platform::Form::Modal);
    }
    // Only this row is updated, with no rebuild. Order and filters are not applied again: with
    // Check2 on, a class 6 account whose link was removed stays listed until the next build.
    if (s.DialogResult) {
        Mg->SetTextMatrix(CurrentRow, 1, plancpt.Field(fields::pclib).toString());
        const QString link = plancpt.Field(fields::a2035).toString();
        if (link.isEmpty()) {
            Mg->SetTextMatrix(CurrentRow, 2, QString());
            Mg->SetTextMatrix(CurrentRow, 3, QString());
        } else {
            // Shows the same code and label as a build would.
            Mg->SetTextMatrix(CurrentRow, 2, A2035CodeText(link));
            platform::db::Recordset &a2035 = app::Rs(s.RsA2035);
            a2035.SetIndex(QStringLiteral("a203501"));
            a2035.Seek(QStringLiteral("="), {link});
            Mg->SetTextMatrix(CurrentRow, 3,
                              a2035.NoMatch() ? QString() : a2035.Field(fields::Lib).toString());
        }
    }
    Mg_Click();
}

void Plancp::Command5_Click()
{
    using platform::MsgAnswer;
    if (platform::MsgBox(QStringLiteral("Supprimer ce Compte ?"), platform::MsgButtons::YesNo,
                         QStringLiteral("TAVRIN"))
        == MsgAnswer::Yes) {
        bool deleted = false;
        // A refused deletion leaves the account listed, as the file keeps it.
        app::ui::WriteOrTell(QStringLiteral("Suppression impossible"), [&deleted] {
            platform::WaitCursor wait;
            deleted = DeleteEntryAccount();
        });
        if (deleted) {
            platform::WaitCursor wait;
            // CurrentAccount is replaced by "0" so that the rebuild does not look for the deleted
            // number.
            CurrentAccount = QStringLiteral("0");
            LoadAccountList();
        }
    }
    // Reads the selected row again from its bookmark, whether or not anything was deleted.
    if (Mg->Row() > 0)
        Mg_Click();
}

void Plancp::Command8_Click()
{
    PrintList(*Mg, QStringLiteral("Plan comptable"), QString());
}

// The flag is cleared only after a successful write, so refused options are tried again at the
// next Close.
void Plancp::SaveDisplayOptions()
{
    if (!OptionsChanged)
        return;
    // Options the disk refused are told; the window leaves all the same.
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                             [this] { SaveChartOptions(Options()); }))
        OptionsChanged = false;
}

// The options are saved before leaving, whether the result is OK or not.
void Plancp::Close(bool result)
{
    SaveDisplayOptions();
    Leave(result);
}

}   // namespace refdata
