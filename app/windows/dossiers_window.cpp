/*
 * Implements the dossier list frmdos and the add or rename dialog frmdosm, which share the
 * recordset St().RsDossier. frmdos fills a sorted list from it and finds the selected dossier by
 * seeking the row's code on index dossier01. OK, Modifier and Supprimer are enabled only while
 * that seek finds a record. Ajouter and Modifier set St().AddMode before showing frmdosm; frmdosm
 * reads that flag and the current record, saves through SaveDossier, and frmdos reads
 * St().DialogResult afterwards. One-shot timers select the first row or focus a box once the
 * window is loaded.
 */
#include "app/windows/dossiers_window.h"

#include "app/dossier_code.h"
#include "app/dossiers.h"
#include "app/fields.h"
#include "app/help.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {
namespace {

// Caption of the confirmation and refusal boxes shown by this file.
const QString kTavrin = QStringLiteral("TAVRIN");

// Makes a frame's title bold and dark red. The selector limits the colour rule to group boxes, so
// the text boxes inside are not recoloured.
void darkRedBold(platform::Frame *frame)
{
    QFont f = frame->font();
    f.setBold(true);
    frame->setFont(f);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
}

void bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

}   // namespace

// The code comes first so that it can be read back from the row's first four characters. Example:
// "AB12" and "Test" give "AB12   \tTest", whose left(4) is "AB12". A two-character code "AB" gives
// "AB   \t…", whose left(4) "AB  " trims to "AB".
QString DossierRowText(const QString &code, const QString &lib)
{
    return code + QStringLiteral("   \t") + lib;
}

// ---- frmdos ----

frmdos::frmdos(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("frmdos"));
    // The window's inside, in twips: its controls with every panel shown.
    SetDesignSize(5280, 6210);
    SetCaption(QStringLiteral("Dossier comptable"));
    auto *intro = new platform::Label(
        QStringLiteral("Vous devez avoir au moins un dossier et désigner celui sur lequel vous "
                       "souhaitez travailler."),
        this);
    intro->setWordWrap(true);
    List1 = new platform::ListBox(this);
    // The list sorts on the row text, so rows are ordered by code, and a list index is not a
    // record position.
    List1->setSortingEnabled(true);

    Frame1 = new platform::Frame(QStringLiteral("Dossier"), this);
    darkRedBold(Frame1);
    // The window keeps its size while no dossier is selected and the frame is hidden.
    QSizePolicy keep = Frame1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Frame1->setSizePolicy(keep);
    mcode = new platform::TextBox(Frame1);
    mlibel = new platform::TextBox(Frame1);
    for (auto *box : {mcode, mlibel}) {
        box->SetEnabled(false);
        // Grey and read-only, yet readable.
        box->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192); color: black;"));
    }
    auto *frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(new platform::Label(QStringLiteral("Code  :"), Frame1), 0, 0);
    frameLayout->addWidget(mcode, 0, 1);
    frameLayout->addWidget(new platform::Label(QStringLiteral("Désignation :"), Frame1), 1, 0);
    frameLayout->addWidget(mlibel, 1, 1);
    auto *outro = new platform::Label(
        QStringLiteral("Pour retrouver un dossier supprimé, lui redonner un code identique."),
        this);

    Command3 = new platform::CommandButton(QStringLiteral("Ajouter"), this);
    Command4 = new platform::CommandButton(QStringLiteral("Modifier"), this);
    Command5 = new platform::CommandButton(QStringLiteral("Supprimer"), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command6 = new platform::CommandButton(QStringLiteral("?"), this);
    bold(Command1);
    bold(Command2);
    Command1->SetDefault(true);   // Enter chooses the selected dossier

    auto *rowButtons = new QHBoxLayout;
    for (auto *b : {Command3, Command4, Command5})
        rowButtons->addWidget(b);
    auto *endButtons = new QHBoxLayout;
    endButtons->addWidget(Command6);
    endButtons->addStretch();
    endButtons->addWidget(Command1);
    endButtons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(List1);
    layout->addLayout(rowButtons);
    layout->addWidget(Frame1);
    layout->addWidget(outro);
    layout->addLayout(endButtons);

    Timer1 = new platform::FormTimer(this);
    // The handler sets the interval to 0 first, so it fires only once per start. With an empty
    // list, nothing is selected and the frame stays hidden.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        if (List1->ListCount() > 0) {
            List1->SetListIndex(0);
            SelectionChanged();
        }
    });
    connect(List1, &platform::ListBox::Click, this, &frmdos::SelectionChanged);
    // SelectionChanged runs first, so the buttons reflect the double-clicked row before OK (or
    // Modifier) is pressed for it.
    connect(List1, &platform::ListBox::DblClick, this, [this] {
        SelectionChanged();
        if (Command1->isEnabled())
            Command1_Click();
        else if (Command4->isEnabled())
            Command4_Click();
    });
    connect(Command1, &platform::CommandButton::Click, this, &frmdos::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
    SetCloseCommand(Command2);
    connect(Command3, &platform::CommandButton::Click, this, &frmdos::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &frmdos::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &frmdos::Command5_Click);
    connect(Command6, &platform::CommandButton::Click, this, [] { ShowHelp(); });
}

void frmdos::Form_Load()
{
    // The shared help page is cleared, so the "?" button calls ShowHelp with no page set by an
    // earlier window.
    St().HelpPage.clear();
    // Nothing is selected yet: the frame stays hidden and these buttons stay disabled until
    // SelectionChanged finds a record.
    Command4->SetEnabled(false);
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    Frame1->setVisible(false);
    FillDossierList();
    // Starts the one-shot timer that selects the first row after loading.
    Timer1->SetInterval(1);
}

void frmdos::FillDossierList()
{
    auto &dossier = *St().RsDossier;
    // With no dossier, the list is left untouched rather than cleared.
    if (dossier.RecordCount() == 0)
        return;
    List1->Clear();
    for (platform::db::Recordset &row : dossier.Rows())
        List1->AddItem(DossierRowText(row.Text(fields::code), row.Field(fields::Lib).toString()));
}

void frmdos::SelectionChanged()
{
    auto &dossier = *St().RsDossier;
    bool found = false;
    // ListIndex -1 (no selection) skips the seek, hides the frame and disables the buttons.
    if (List1->ListIndex() >= 0) {
        // The code is recovered from the row text built by DossierRowText, which allows for codes
        // of up to four characters, as the dialog's label says.
        const QString code = List1->Text().left(4).trimmed();
        // Seek moves the shared recordset's current record. OK, Modifier, Supprimer and frmdosm
        // all read that record, so this seek must come before them.
        dossier.SetIndex(QStringLiteral("dossier01"));
        dossier.Seek(QStringLiteral("="), {code});
        found = !dossier.NoMatch();
    }
    if (found) {
        ShowSelectedDossier();
    } else {
        Frame1->setVisible(false);
        Command1->SetEnabled(false);
        Command4->SetEnabled(false);
        Command5->SetEnabled(false);
    }
}

void frmdos::ShowSelectedDossier()
{
    auto &dossier = *St().RsDossier;
    // The current record is the one SelectionChanged's seek just found.
    mcode->SetText(dossier.Field(fields::code).toString());
    mlibel->SetText(dossier.Field(fields::Lib).toString());
    Frame1->setVisible(true);
    Command1->SetEnabled(true);
    Command4->SetEnabled(true);
    Command5->SetEnabled(true);
}

void frmdos::Command1_Click()
{
    // OK is enabled only after a successful seek, so this reads the selected dossier's record.
    const QString code = St().RsDossier->Field(fields::code).toString();
    // A code that is no folder name is never joined to the base folder: choose another dossier.
    if (!IsValidDossierCode(code)) {
        platform::MsgBox(InvalidDossierCodeMessage(code));
        return;
    }
    // Even when OpenDossier refuses, the refusal is shown and the window still leaves, with
    // opening.opened as its result.
    const DossierOpening opening = OpenDossier(code);
    if (!opening.refusal.isEmpty())
        platform::MsgBox(opening.refusal);
    ui::Leave(*this, opening.opened);
}

// If no row matches, the list keeps whatever selection it has, and SelectionChanged shows or hides
// the frame to match it.
void frmdos::SelectCode(const QString &code)
{
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (List1->List(i).left(4).trimmed() == code) {
            List1->SetListIndex(i);
            break;
        }
    }
    SelectionChanged();
}

void frmdos::Command3_Click()
{
    AppState &s = St();
    // Set before the dialog is built, because frmdosm's Form_Load, timer and OK all read AddMode.
    s.AddMode = true;
    {
        // The braces destroy the dialog as soon as its modal Show returns, before the list is
        // refreshed.
        frmdosm edit(this);
        edit.Show(platform::Form::Modal);
    }
    // Cancelled: re-seeking the selected row makes the shared current record and the frame match
    // the list again.
    if (!s.DialogResult) {
        SelectionChanged();
        return;
    }
    // The dialog kept the row with its folder, the new dossier's.
    FillDossierList();
    SelectCode(s.DossierCode);
}

void frmdos::Command4_Click()
{
    AppState &s = St();
    s.AddMode = false;
    {
        frmdosm edit(this);
        edit.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    // In rename mode the code box is disabled, so only the name part of the current row's text can
    // change.
    if (QListWidgetItem *item = List1->currentItem())
        item->setText(DossierRowText(s.RsDossier->Text(fields::code),
                                     s.RsDossier->Field(fields::Lib).toString()));
    SelectionChanged();
}

void frmdos::Command5_Click()
{
    using platform::MsgAnswer;
    using platform::MsgButtons;
    // Both confirmations must be answered Yes; any other answer at either one leaves everything as
    // it was.
    if (platform::MsgBox(QStringLiteral("Supprimer ce dossier ?"), MsgButtons::YesNo, kTavrin)
        != MsgAnswer::Yes)
        return;
    if (platform::MsgBox(QStringLiteral("Vous êtes sûr(e) ??? ?"), MsgButtons::YesNo, kTavrin)
        != MsgAnswer::Yes)
        return;
    // WriteOrTell returns false when the write is refused and shows the refusal under this title.
    // The WaitCursor lasts only while DeleteDossier runs.
    if (!ui::WriteOrTell(QStringLiteral("Suppression impossible"), [] {
            platform::WaitCursor wait;
            DeleteDossier();
        })) {
        // The row stays in the file, so it stays in the list, selected.
        SelectionChanged();
        return;
    }
    // After the row is removed and the selection cleared, SelectionChanged hides the frame and
    // disables OK, Modifier and Supprimer.
    List1->RemoveItem(List1->ListIndex());
    List1->SetListIndex(-1);
    SelectionChanged();
}

// ---- frmdosm ----

frmdosm::frmdosm(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("frmdosm"));
    SetCaption(QStringLiteral("Dossiers comptables"));
    SetDesignSize(5400, 2850);
    auto *frame1 = new platform::Frame(QStringLiteral("Dossier"), this);
    darkRedBold(frame1);
    Text1 = new platform::TextBox(frame1);
    Text3 = new platform::TextBox(frame1);
    auto *grid = new QGridLayout(frame1);
    grid->addWidget(new platform::Label(QStringLiteral("Code  :"), frame1), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new platform::Label(QStringLiteral("(4 caractères)"), frame1), 0, 2);
    grid->addWidget(new platform::Label(QStringLiteral("Désignation :"), frame1), 1, 0);
    grid->addWidget(Text3, 1, 1, 1, 2);

    auto *frame2 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), frame2);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), frame2);
    bold(Command1);
    bold(Command2);
    auto *buttons = new QHBoxLayout(frame2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    Command3 = new platform::CommandButton(QStringLiteral("?"), this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Command3);
    bottom->addStretch();   // "?" keeps a button's width; the room goes between
    bottom->addWidget(frame2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addLayout(bottom);

    // The neighbours passed chain the boxes: code, then name, then OK.
    EditBox(*Text1, QStringLiteral("M"), nullptr, Text3, 4);
    EditBox(*Text3, QStringLiteral("m"), Text1, Command1, 30);

    Timer1 = new platform::FormTimer(this);
    // Focus is set once the dialog is loaded: the code box when adding, the name box when
    // renaming, because the code box is disabled then.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        if (St().AddMode)
            Text1->SetFocus();
        else
            Text3->SetFocus();
    });
    connect(Command1, &platform::CommandButton::Click, this, &frmdosm::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
    SetCloseCommand(Command2);
    connect(Command3, &platform::CommandButton::Click, this, [] { ShowHelp(); });
}

void frmdosm::Form_Load()
{
    // Both boxes are emptied first, so adding always starts blank even if the dialog is reused.
    Text1->SetText(QString());
    Text3->SetText(QString());
    if (!St().AddMode) {
        // Renaming shows the current record, which is the seeked dossier; the code is locked and
        // only the name can be edited.
        Text1->SetEnabled(false);
        Text1->SetText(St().RsDossier->Field(fields::code).toString());
        Text3->SetText(St().RsDossier->Field(fields::Lib).toString());
    }
    Timer1->SetInterval(5);
}

void frmdosm::Command1_Click()
{
    const bool adding = St().AddMode;
    if (adding) {
        // Only a new code is checked; an empty text means it is accepted. On refusal the focus
        // returns to the code box.
        const QString refusal = CheckNewDossierCode(Text1->Text());
        if (!refusal.isEmpty()) {
            platform::MsgBox(refusal, platform::MsgButtons::OK, kTavrin);
            Text1->SetFocus();
            return;
        }
    }
    // Refused, nothing was written: the dialog stays open on what was typed, and the list as
    // it was.
    QString refusal;
    // saved is false when the write is refused (WriteOrTell has told the user). refusal is
    // non-empty when SaveDossier declines. The dialog leaves only when neither happens.
    const bool saved = ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [&] {
        refusal = SaveDossier(adding, Text1->Text(), Text3->Text());
    });
    if (!refusal.isEmpty())
        platform::MsgBox(refusal);
    if (saved && refusal.isEmpty())
        ui::Leave(*this, true);
}

}   // namespace app
