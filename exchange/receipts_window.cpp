// Fimportr: the receipts import window.
#include "exchange/receipts_window.h"

#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "exchange/receipts_grid.h"
#include "exchange/receipts_import.h"
#include "exchange/receipts_layout.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/twips.h"
#include "platform/system/write_back.h"

#include <QDir>
#include <QFileInfo>

namespace exchange {

using platform::TwipsRect;

namespace {

// Caption k-1 labels box Text[k], and ShowLayout and LayoutOfControls pair Text[k] with
// LayoutColumns entry k-1. This order must therefore match LayoutColumns, or a caption names the
// wrong field.
const char *const kColumnCaptions[13] = {
    "Journal  (code inutilisé)   .................................",
    "Numéro de pièce (1 à N transmises) ...............",
    "Numéro de ligne dans la pièce (de 1 à N) ......",
    "AAAAJJMM date extraction ...........................",
    "N° de compte (1 à 8 caractères numériques)..",
    "Référence pièce (N° de facture) ....................",
    "Libellé de la pièce ..........................................",
    "Débit 9999,99 ou 9999,99  ............................",
    "Crédit 9999.99 ou 9999,99 ............................",
    "Date du règlement .........................................",
    "Code moyen de paiement ..............................",
    "Libellé moyen de paiement ............................",
    "Date facture ..................................................",
};

// Caption k-1 labels box Text[13 + k], whose text becomes methodCodes[k-1].
const char *const kMethodCaptions[9] = {
    "Carte Bancaire",    "Prélèvement",     "Virement",      "Chèque", "Numéraire", "TIP",
    "Effet de Commerce", "Monnaie Electr.", "sans Règl. OD",
};

const QString kFrameLook = QStringLiteral("QGroupBox::title { color: rgb(64, 0, 0); }");

}   // namespace

// Controls are placed in twips on a 13020 by 8595 design. The helper lambdas record in `plain`
// every control that must keep the form's plain font, even inside a bold frame. ImportStep drives
// the Lancer button: 0 is the first step, 1 follows a failed check ("relancer"), and 2 follows a
// passed one ("importer").
Fimportr::Fimportr(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Fimportr"));
    SetCaption(QStringLiteral("Importation d'écritures recettes"));
    SetDesignSize(13020, 8595);
    QList<QWidget *> plain;   // controls inside a bold frame that keep the plain font

    const auto frame = [this](const QString &caption, QWidget *parent, QRect place) {
        auto *f = new platform::Frame(caption, parent);
        f->setGeometry(place);
        return f;
    };
    const auto label = [&plain](const QString &caption, QWidget *parent, QRect place) {
        auto *l = new platform::Label(caption, parent);
        l->setGeometry(place);
        plain << l;
        return l;
    };
    const auto box = [&plain](QWidget *parent, QRect place) {
        auto *t = new platform::TextBox(parent);
        t->setGeometry(place);
        plain << t;
        return t;
    };
    const auto button = [&plain](const QString &caption, QWidget *parent, QRect place) {
        auto *b = new platform::CommandButton(caption, parent);
        b->setGeometry(place);
        plain << b;
        return b;
    };

    Frame2 = frame(QStringLiteral("Fichier CSV : ordre des champs."), this,
                   TwipsRect(60, 120, 9255, 6375));
    Label1 = new platform::Label(QStringLiteral("Champ"), Frame2);
    Label1->setGeometry(TwipsRect(240, 660, 1500, 255));
    Label2 = new platform::Label(QStringLiteral("Colonne (1 à N)"), Frame2);
    Label2->setGeometry(TwipsRect(4320, 660, 1500, 255));
    // The rows are 360 twips apart from 1020, so row 13 sits at 5340. Each label is set 30 twips
    // lower so that its text lines up with the box beside it.
    for (int k = 1; k <= 13; ++k) {
        const int top = 1020 + 360 * (k - 1);
        label(QString::fromUtf8(kColumnCaptions[k - 1]), Frame2,
              TwipsRect(240, top + 30, 4260, 255));
        // Text is indexed from 1: 1..13 hold the columns, 14..22 the method codes, and 23 the file
        // path.
        Text[std::size_t(k)] = box(Frame2, TwipsRect(4560, top, 915, 285));
        Text[std::size_t(k)]->setAlignment(Qt::AlignRight);
    }
    Label25 = new platform::Label(QStringLiteral("Codification des moyens de paiement"), Frame2);
    Label25->setGeometry(TwipsRect(6540, 540, 2535, 390));
    Label25->setAlignment(Qt::AlignCenter);
    Label25->setWordWrap(true);   // two lines in its box
    // The method rows start at 1080, so row 9 sits at 3960, above the cents frame at 4440.
    for (int k = 1; k <= 9; ++k) {
        const int top = 1080 + 360 * (k - 1);
        label(QString::fromUtf8(kMethodCaptions[k - 1]), Frame2,
              TwipsRect(6540, top + 30, 1500, 255));
        platform::TextBox *t = box(Frame2, TwipsRect(8100, top, 675, 285));
        t->setAlignment(Qt::AlignRight);
        t->SetMaxLength(20);   // the width of a code in the layout row
        Text[std::size_t(13 + k)] = t;
    }
    // The cents frame is added to `plain` so that its caption keeps the plain font inside the bold
    // layout frame.
    Frame5 = frame(QStringLiteral("Montant en centimes"), Frame2, TwipsRect(6660, 4440, 2175, 795));
    plain << Frame5;
    Check1 = new platform::CheckBox(QString(), Frame5);
    Check1->setGeometry(TwipsRect(960, 360, 255, 255));
    Combo1 = new platform::ComboBox(Frame2);
    Combo1->setGeometry(TwipsRect(6660, 5340, 2175, 315));
    plain << Combo1;
    Label30 = label(QStringLiteral("Mettre 0 si colonne absente"), Frame2,
                    TwipsRect(7140, 6120, 2055, 195));
    Command3 = button(QStringLiteral("Réinitialiser pour la facturation Tavrin"), Frame2,
                      TwipsRect(2640, 5880, 3975, 255));

    Frame4 = frame(QStringLiteral("Importer le fichier"), this, TwipsRect(60, 6540, 9255, 1875));
    Text[23] = box(Frame4, TwipsRect(2520, 540, 5115, 315));
    Label29 = label(QStringLiteral("Fichier CSV (séparateur = ;) visible sous excel."), Frame4,
                    TwipsRect(2520, 1020, 5115, 255));
    Label29->setAlignment(Qt::AlignCenter);
    Command5 = button(QStringLiteral("Chercher"), Frame4, TwipsRect(7740, 900, 1215, 315));

    Frame3 = frame(QStringLiteral("Diagnostic (nombre d'erreurs)"), this,
                   TwipsRect(9360, 120, 3495, 6555));
    Labelex = new platform::Label(
        QStringLiteral("Des pièces concernent d'autres exercices que celui en cours. Il faudra "
                       "changer d'exercice et importer le fichier à nouveau."),
        Frame3);
    Labelex->setGeometry(TwipsRect(300, 360, 2895, 795));
    Labelex->setWordWrap(true);
    // Each pair is a caption with its count box beneath it, 720 twips per pair. The sixth pair
    // starts at 4920, so its box ends at 5475, clear of the close button at 5880. ShowCounts
    // writes these six boxes.
    const std::pair<const char *, platform::Label **> counts[] = {
        {"Pièces déséquilibrées", &Label38},
        {"Dates règlements diff. selon la ligne", &Label39},
        {"Compte absent ou non au plan comptable:", &Label28},
        {"Date de règlement absente ou incorrecte", &Label32},
        {"Débit Crédit tous 2 à zéro ou tous 2 >0 ou <0", &Label34},
        {"Erreurs sur code moyen de paiement", &Label36},
    };
    int top = 1320;
    for (const auto &[caption, count] : counts) {
        label(QString::fromUtf8(caption), Frame3, TwipsRect(120, top, 3300, 255));
        *count = label(QStringLiteral("0"), Frame3, TwipsRect(1140, top + 270, 1215, 285));
        (*count)->setAlignment(Qt::AlignCenter);
        (*count)->setFrameShape(QFrame::Box);
        top += 720;
    }
    Command4 = button(QStringLiteral("Fermer la visu et retourner en saisie"), Frame3,
                      TwipsRect(540, 5880, 2415, 495));

    Frame1 = frame(QString(), this, TwipsRect(9360, 6660, 3495, 1875));
    Command2 = new platform::CommandButton(QStringLiteral("Lancer"), Frame1);
    Command2->setGeometry(TwipsRect(1260, 420, 1275, 375));
    Command2->SetDefault(true);   // Enter in a box checks, then imports
    Command1 = new platform::CommandButton(QStringLiteral("Annuler"), Frame1);
    Command1->setGeometry(TwipsRect(1260, 1080, 1275, 375));
    Textcoul = new platform::TextBox(Frame1);
    Textcoul->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    Textcoul->SetVisible(false);

    // The grid takes the rectangle the layout and file frames share. Raising it puts it above
    // them, and ShowGrid shows either the grid or the frames.
    MgView = new platform::FlexGridView(this);
    MgView->setGeometry(TwipsRect(60, 120, 9255, 8355));
    MgView->raise();
    Mg = &MgView->grid();

    // The bold pass comes first. The font pass below then puts the form's own font back on every
    // control in `plain`, so they do not show the bold of their frame.
    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3),
                       static_cast<QWidget *>(Frame4), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label25),
                       static_cast<QWidget *>(Labelex), static_cast<QWidget *>(Command1),
                       static_cast<QWidget *>(Command2)})
        app::ui::SetBold(w);
    for (platform::Frame *f : {Frame2, Frame3, Frame4})
        f->setStyleSheet(kFrameLook);
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
        w->setStyleSheet(QStringLiteral("color: rgb(64, 0, 0);"));
    const QFont plainFont = font();
    for (QWidget *w : plain)
        w->setFont(plainFont);

    // The timer defers reading the stored layout until after Form_Load; its handler sets the
    // interval to 0, so it runs once.
    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &Fimportr::Timer1_Timer);
    // Only boxes 1..22 mark the layout as changed. Box 23 holds the file path and is handled
    // apart.
    for (int k = 1; k <= 22; ++k)
        connect(Text[std::size_t(k)], &platform::TextBox::Change, this, &Fimportr::LayoutBoxChange);
    // The title lines and the cents box are part of the layout too: a change is saved and seen
    // by the next check.
    connect(Combo1, &platform::ComboBox::Click, this, &Fimportr::LayoutBoxChange);
    connect(Check1, &platform::CheckBox::Click, this, &Fimportr::LayoutBoxChange);
    // A typed path enables Lancer only in the first step. After a failed check, LayoutBoxChange
    // does that instead.
    connect(Text[23], &platform::TextBox::Change, this, [this] {
        if (ImportStep == 0)
            Command2->SetEnabled(true);
    });
    connect(Command1, &platform::CommandButton::Click, this, &Fimportr::Command1_Click);
    SetCloseCommand(Command1);
    connect(Command2, &platform::CommandButton::Click, this, &Fimportr::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Fimportr::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Fimportr::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Fimportr::Command5_Click);
}

// SetDefaultLayout runs here before LoadFinished is set, so it leaves the combo alone. The timer
// later picks its index from the stored row or sets 2. The combo's items 0..9 each stand for that
// many title lines, so its list index is titleLines itself. The reset button works only when the
// base folder exists.
void Fimportr::Form_Load()
{
    LayoutChanged = false;
    CloseRefused = false;
    ShowGrid(false);
    Command2->SetEnabled(false);
    Command3->SetEnabled(QFileInfo(platform::NativePath(app::St().BaseFolder)).isDir());
    Command4->SetEnabled(false);
    Labelex->setVisible(false);
    ShowCounts(nullptr);
    ImportFilePath = DefaultReceiptsFile(app::St().DossierCode);
    Text[23]->SetText(ImportFilePath);
    for (int n = 0; n <= 9; ++n)
        Combo1->AddItem(QStringLiteral("%1  %2 de titre")
                            .arg(n)
                            .arg(n < 2 ? QStringLiteral("ligne") : QStringLiteral("lignes")));
    SetDefaultLayout();
    InitImportGrid(*Mg);
    LoadFinished = true;
    Timer1->SetInterval(5);
}

// When the dossier has no layout row, the combo gets 2 title lines and the default row is written.
// WriteOrTell reports a refusal under the caption given.
void Fimportr::Timer1_Timer()
{
    Timer1->SetInterval(0);
    if (const std::optional<ReceiptsLayout> stored = ReadLayoutRow()) {
        ShowLayout(*stored);
    } else {
        // The boxes show the default layout whether the dossier kept its row or not: a refused
        // row is added by the next save, with what the boxes then show.
        Combo1->SetListIndex(2);
        app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [] { AddLayoutRow(); });
    }
    Command2->SetEnabled(!Text[23]->Text().isEmpty());
}

void Fimportr::ShowLayout(const ReceiptsLayout &layout)
{
    ReceiptsLayout l = layout;
    const auto columns = LayoutColumns(l);
    for (int k = 1; k <= 13; ++k)
        Text[std::size_t(k)]->SetText(QString::number(*columns[std::size_t(k - 1)]));
    for (int k = 1; k <= 9; ++k)
        Text[std::size_t(13 + k)]->SetText(l.methodCodes[std::size_t(k - 1)]);
    // A stored titleLines outside 0..9 leaves no item selected, and LayoutOfControls then reads
    // -1.
    Combo1->SetListIndex(l.titleLines >= 0 && l.titleLines <= 9 ? l.titleLines : -1);
    Check1->SetValue(l.amountsInCents ? 1 : 0);
}

// The default layout is columns 1..13 in caption order, codes "1".."9", and amounts not in cents.
void Fimportr::SetDefaultLayout()
{
    Check1->SetValue(0);
    for (int k = 1; k <= 13; ++k)
        Text[std::size_t(k)]->SetText(QString::number(k));
    for (int k = 1; k <= 9; ++k)
        Text[std::size_t(13 + k)]->SetText(QString::number(k));
    if (LoadFinished)
        Combo1->SetListIndex(2);
}

// A column box whose text begins with no number gives 0, meaning no column. The method codes are
// taken as typed.
ReceiptsLayout Fimportr::LayoutOfControls() const
{
    ReceiptsLayout l;
    const auto columns = LayoutColumns(l);
    for (int k = 1; k <= 13; ++k)
        *columns[std::size_t(k - 1)] = ColumnOfText(Text[std::size_t(k)]->Text());
    for (int k = 1; k <= 9; ++k)
        l.methodCodes[std::size_t(k - 1)] = Text[std::size_t(13 + k)]->Text();
    l.titleLines = Combo1->ListIndex();
    l.amountsInCents = Check1->Value() != 0;
    return l;
}

// On a refused write, LayoutChanged stays true, so the next Lancer or Annuler tries the save
// again.
bool Fimportr::SaveLayout()
{
    const bool kept = app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                                           [this] { WriteLayoutRow(LayoutOfControls()); });
    if (!kept)
        return false;
    LayoutChanged = false;
    // A later refusal is a new one: "Annuler" keeps the window open on it again.
    CloseRefused = false;
    return true;
}

// After a failed check, any edit re-enables Lancer so that the file can be checked again.
void Fimportr::LayoutBoxChange()
{
    LayoutChanged = true;
    // What is typed now was never refused: "Annuler" keeps the window open if its save is.
    CloseRefused = false;
    if (ImportStep == 1)
        Command2->SetEnabled(true);
}

// A null check resets all six counters to 0.
void Fimportr::ShowCounts(const ReceiptsCheck *check)
{
    const auto show = [](platform::Label *label, int count) {
        label->SetCaption(QString::number(count));
    };
    show(Label38, check ? check->unbalancedCount : 0);
    show(Label39, check ? check->mixedDateCount : 0);
    show(Label28, check ? check->badAccountCount : 0);
    show(Label32, check ? check->badPaymentDateCount : 0);
    show(Label34, check ? check->badAmountCount : 0);
    show(Label36, check ? check->badMethodCount : 0);
}

// One button serves all three steps. In step 2 it imports the check already passed, without
// reading the file again.
void Fimportr::Command2_Click()
{
    ImportFilePath = platform::NativePath(Text[23]->Text());
    if (ImportFilePath.isEmpty() || !QFileInfo(ImportFilePath).isFile()) {
        platform::MsgBox(QStringLiteral("Fichier non retrouvé !"));
        return;
    }
    // The check reads the layout as stored: none is run on a layout the dossier did not keep.
    if (LayoutChanged && !SaveLayout())
        return;
    if (ImportStep == 2) {
        ImportFile();
        return;
    }
    ShowCounts(nullptr);
    Labelex->setVisible(false);
    CheckImportFile();
}

// DialogResult is set true at the start and then holds whether the check passed. An empty fic
// table gives the default layout. wait.Done runs before every message box, so no message shows
// under the wait cursor. A passed check is kept in PassedCheck for the import step. A failed one
// shows its counts, enables the return button, and clears LayoutChanged.
void Fimportr::CheckImportFile()
{
    app::AppState &s = app::St();
    s.DialogResult = true;
    // The check reads the layout as it is stored: the boxes were saved just before.
    const ReceiptsLayout layout = ReadLayoutRow().value_or(ReceiptsLayout{});
    platform::WaitCursor wait;
    const ReceiptsFile file = ReadReceiptsFile(ImportFilePath, layout.titleLines);
    if (file.status != ReceiptsReadStatus::Read) {
        wait.Done();
        platform::MsgBox(ReceiptsReadMessage(file.status));
        return;
    }
    ReceiptsCheck check = CheckReceipts(file.lines, layout);
    FillImportGrid(*Mg, check, layout);
    ShowGrid(true);
    Labelex->setVisible(check.otherYears);
    wait.Done();
    s.DialogResult = check.Passed();
    const QString message = CheckMessage(check);
    if (check.Passed()) {
        ImportStep = 2;
        Command2->SetCaption(QStringLiteral("importer"));
        Command4->SetEnabled(false);
        PassedCheck = std::move(check);
    } else {
        LayoutChanged = false;
        ImportStep = 1;
        Command2->SetCaption(QStringLiteral("relancer"));
        Command4->SetEnabled(true);
        ShowCounts(&check);
        PassedCheck.reset();
    }
    if (!message.isEmpty())
        platform::MsgBox(message);
}

// focusCovered must be computed before the frames are hidden, since a hidden frame's child may
// lose focus. Only when the focus is on the grid itself does hiding the grid send it to the first
// column box.
void Fimportr::ShowGrid(bool shown)
{
    // The grid lies over the layout and file frames: while it covers them their controls are
    // hidden too, so that Tab and typing never reach a box no one sees.
    QWidget *focus = focusWidget();
    const bool focusCovered = focus && (Frame2->isAncestorOf(focus) || Frame4->isAncestorOf(focus));
    MgView->setVisible(shown);
    if (shown && focusCovered)
        MgView->setFocus();
    Frame2->setVisible(!shown);
    Frame4->setVisible(!shown);
    if (!shown && focus == MgView)
        Text[1]->setFocus();
}

// Without a passed check nothing happens. The wait cursor is scoped to the import, so it ends
// before the message. The message is empty when the refusal was already told, and then nothing is
// shown.
void Fimportr::ImportFile()
{
    if (!PassedCheck)
        return;
    ReceiptsImport result;
    {
        platform::WaitCursor wait;
        result = ImportReceipts(*PassedCheck);
    }
    // One import per check: the window goes back to its first step.
    PassedCheck.reset();
    ImportStep = 0;
    Command2->SetCaption(QStringLiteral("Lancer"));
    BackToLayout();
    Labelex->setVisible(false);
    const QString message = ImportMessage(result);
    if (!message.isEmpty())
        platform::MsgBox(message);
}

// Lancer is enabled whatever the step.
void Fimportr::BackToLayout()
{
    ShowGrid(false);
    ShowCounts(nullptr);
    Command2->SetEnabled(true);
}

// Worked case: the first press after a refused save sets CloseRefused and stays. A second press
// fails the save again, finds CloseRefused true, and leaves. Any box edit in between resets
// CloseRefused, so the next refusal keeps the window open once more.
void Fimportr::Command1_Click()
{
    // A layout the dossier refused keeps the window open on what was typed; "Annuler" pressed
    // again tries the save once more and leaves all the same, so that a disk that stays full
    // never holds the user in the window.
    if (LayoutChanged && !SaveLayout() && !CloseRefused) {
        CloseRefused = true;
        return;
    }
    app::ui::Leave(*this, false);
}

// The reset is written at once, without waiting for Lancer. A refused write is told by SaveLayout.
void Fimportr::Command3_Click()
{
    SetDefaultLayout();
    SaveLayout();
}

void Fimportr::Command4_Click()
{
    BackToLayout();
}

void Fimportr::Command5_Click()
{
    platform::FileChoice choice;
    choice.folder = platform::NativePath(QStringLiteral("C:\\"));
    choice.filter = QStringLiteral("*.*");
    const QString name = platform::hooks().chooseOpenFile(choice);
    if (name.isEmpty())
        return;
    ImportFilePath = name;
    Text[23]->SetText(name);
    // Another file needs a check of its own before anything is imported.
    if (ImportStep == 2) {
        ImportStep = 0;
        PassedCheck.reset();
        Command2->SetCaption(QStringLiteral("Lancer"));
    }
    Command4_Click();
}

}   // namespace exchange
