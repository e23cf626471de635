// F2035m: the 2035-A line dialog.
#include "taxreturn/tax_line_dialog.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "taxreturn/tax_lines.h"

namespace taxreturn {

using platform::TwipsRect;

namespace {

// The 2035-A lines recordset shared through app state; the dialog moves its current row and index,
// and restores the row after it lists the choices or checks the target.
platform::db::Recordset &Lines()
{
    return app::Rs(app::St().RsA2035);
}

// Passed as the third argument of every refusal message box from the checks.
const QString kTavrin = QStringLiteral("TAVRIN");

}   // namespace

F2035m::F2035m(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("F2035m"));
    SetCaption(QStringLiteral("Ajout Modification d'une ligne de la 2035"));
    SetDesignSize(6555, 5685);

    Frame1 = new platform::Frame(QStringLiteral("Ligne"), this);
    Frame1->setGeometry(TwipsRect(420, 300, 5595, 4155));
    app::ui::SetBold(Frame1);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 0, 0); }"));
    // Each caption is read as UTF-8 and placed in Frame1 with black text; the lambda returns the
    // label so it can be kept in a member.
    auto label = [this](const char *caption, int left, int top, int width, int height) {
        auto *l = new platform::Label(QString::fromUtf8(caption), Frame1);
        l->setGeometry(TwipsRect(left, top, width, height));
        l->setStyleSheet(QStringLiteral("color: black;"));
        return l;
    };
    auto box = [this](int left, int top, int width, int height) {
        auto *t = new platform::TextBox(Frame1);
        t->setGeometry(TwipsRect(left, top, width, height));
        t->setStyleSheet(QStringLiteral("color: black;"));
        return t;
    };
    Label4 = label("Numéro ligne", 720, 600, 1575, 195);
    Text2 = box(2520, 600, 675, 285);
    // Right-aligned, as the line number is numeric.
    Text2->setAlignment(Qt::AlignRight);
    Label3 = label("Rubrique (si existe)", 720, 1320, 1515, 255);
    Text1 = box(2520, 1320, 735, 285);
    Label1 = label("(2 caractères max)", 3840, 1320, 1455, 255);
    Label6 = label("Désignation :", 2400, 1860, 1215, 255);
    Text3 = box(600, 2280, 4515, 285);
    Option1_0 = new platform::OptionButton(QString::fromUtf8("Dépense"), Frame1);
    Option1_0->setGeometry(TwipsRect(1320, 2700, 1575, 195));
    Option1_1 = new platform::OptionButton(QStringLiteral("Recette"), Frame1);
    Option1_1->setGeometry(TwipsRect(3420, 2700, 1575, 195));
    Check1 = new platform::CheckBox(QString::fromUtf8("A déduire"), Frame1);
    Check1->setGeometry(TwipsRect(2580, 3060, 1755, 195));
    for (QWidget *w : std::initializer_list<QWidget *>{Option1_0, Option1_1, Check1})
        w->setStyleSheet(QStringLiteral("color: black;"));
    Label2 = label("Totalisation en", 540, 3300, 2415, 195);
    Combo1 = new platform::ComboBox(Frame1);
    Combo1->setGeometry(TwipsRect(600, 3600, 4575, 315));
    Combo1->setStyleSheet(QStringLiteral("color: black;"));

    Frame2 = new platform::Frame(QString(), this);
    Frame2->setGeometry(TwipsRect(420, 4500, 5595, 1095));
    Command1 = new platform::CommandButton(QStringLiteral("OK"), Frame2);
    Command1->setGeometry(TwipsRect(900, 360, 1395, 435));
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), Frame2);
    Command2->setGeometry(TwipsRect(3300, 360, 1395, 435));
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    Command3 = new platform::CommandButton(QStringLiteral("?"), this);
    Command3->setGeometry(TwipsRect(6060, 0, 315, 315));

    // The three boxes name their neighbours in the order Text2, Text1, Text3, then OK.
    app::EditBox(*Text2, QStringLiteral("N"), nullptr, Text1, 2, 0);
    app::EditBox(*Text1, QStringLiteral("M"), Text2, Text3, 2, 0);
    app::EditBox(*Text3, QStringLiteral("m"), Text1, Command1, 50, 0);

    Timer1 = new platform::FormTimer(this);
    // Runs once after load: the interval is zeroed first, then the list is filled. Focus goes to
    // the number when adding and to the designation when editing, where the number and the rubric
    // are disabled.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        FillTotalisationList();
        if (adding_)
            Text2->SetFocus();
        else
            Text3->SetFocus();
    });
    connect(Text1, &platform::TextBox::LostFocus, this, &F2035m::Text1_LostFocus);
    connect(Command1, &platform::CommandButton::Click, this, &F2035m::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this,
            [this] { app::ui::Leave(*this, false); });
    connect(Command3, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
    SetCloseCommand(Command2);
}

void F2035m::Form_Load()
{
    app::AppState &s = app::St();
    // Read once at load, so the mode stays fixed for the dialog's life even if AddMode changes.
    adding_ = s.AddMode;
    Text1->SetText(QString());
    Text2->SetText(QString());
    Text3->SetText(QString());
    // Cleared so that an addition starts with no line and no target; the list then selects its
    // first entry.
    LineBookmark = 0;
    LineSoustot.clear();
    if (!adding_) {
        platform::db::Recordset &rs = Lines();
        // Kept because filling the list and checking the target move RsA2035; every later access
        // returns to this row through it.
        LineBookmark = rs.Bookmark();
        Text1->SetText(rs.Field(fields::ref).toString());
        Text1->SetEnabled(false);
        Text2->SetText(QString::number(rs.Field(fields::nol).toLongLong()));
        Text2->SetEnabled(false);
        Text3->SetText(rs.Field(fields::Lib).toString());
        // brec true selects Recette, otherwise Dépense, so editing always starts with one option
        // set.
        if (rs.Field(fields::brec).toBool())
            Option1_1->SetValue(true);
        else
            Option1_0->SetValue(true);
        Check1->SetValue(rs.Field(fields::badeduire).toBool() ? 1 : 0);
        LineSoustot = rs.Field(fields::soustot).toString();
    }
    Timer1->SetInterval(5);
}

void F2035m::FillTotalisationList()
{
    Combo1->Clear();
    TotalisationCodes.clear();
    int select = 0;
    // Combo1 and TotalisationCodes grow together, so list index i names code i. The saved target
    // is matched by CodeKey. With no match, or none saved, select stays 0 and the first choice is
    // shown.
    for (const TargetChoice &choice : TargetChoices(LineBookmark)) {
        if (!LineSoustot.isEmpty() && CodeKey(choice.code) == CodeKey(LineSoustot))
            select = int(TotalisationCodes.size());
        Combo1->AddItem(choice.text);
        TotalisationCodes << choice.code;
    }
    // When editing, the edited line is made current again once the choices are listed.
    if (!adding_)
        Lines().SetBookmark(LineBookmark);
    Combo1->SetListIndex(select);
}

void F2035m::Text1_LostFocus()
{
    // Only when adding; when editing, the rubric box is disabled and the saved type stands.
    if (!adding_)
        return;
    // A rubric beginning with 'A' means a receipt, anything else an expense. For example "AB" sets
    // Recette, while "" or "BC" sets Dépense.
    if (Text1->Text().startsWith(QLatin1Char('A')))
        Option1_1->SetValue(true);
    else
        Option1_0->SetValue(true);
}

bool F2035m::CheckTaxLine()
{
    // When adding, neither option is set until the rubric box has lost focus once, so this can
    // refuse.
    if (!Option1_0->Value() && !Option1_1->Value()) {
        platform::MsgBox(QStringLiteral("choisir dépenses ou recettes"));
        return false;
    }
    if (adding_) {
        // CheckNewLine returns an empty string when the number and rubric are accepted, otherwise
        // the message shown.
        const QString refusal = CheckNewLine(Text2->Text(), Text1->Text());
        if (!refusal.isEmpty()) {
            platform::MsgBox(refusal, platform::MsgButtons::OK, kTavrin);
            return false;
        }
        return true;
    }
    platform::db::Recordset &rs = Lines();
    // The index and the row are set before the line's code is read for CheckTarget.
    rs.SetIndex(QStringLiteral("a203501"));
    rs.SetBookmark(LineBookmark);
    const int index = Combo1->ListIndex();
    // A list index of -1 (nothing selected) or one past the codes gives an empty target.
    const QString target = index >= 0 && index < TotalisationCodes.size() ? TotalisationCodes[index]
                                                                          : QString();
    const QString refusal = CheckTarget(rs.Text(fields::code), target);
    // Returns to the edited line after CheckTarget, whatever row that call left current.
    rs.SetBookmark(LineBookmark);
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::MsgButtons::OK, kTavrin);
        return false;
    }
    return true;
}

void F2035m::Command1_Click()
{
    if (!CheckTaxLine()) {
        // Focus returns to the rubric when adding and to the designation when editing, the boxes
        // the checks concern.
        if (adding_)
            Text1->SetFocus();
        else
            Text3->SetFocus();
        return;
    }
    const int index = Combo1->ListIndex();
    LineEntry entry;
    entry.number = Text2->Text();
    entry.rubric = Text1->Text();
    entry.lib = Text3->Text();
    entry.soustot = index >= 0 && index < TotalisationCodes.size() ? TotalisationCodes[index]
                                                                   : QString();
    // The receipt flag comes from Recette alone; with Dépense set, brec is false.
    entry.brec = Option1_1->Value();
    // The check box's value is a number, and any nonzero value counts as to deduct.
    entry.badeduire = Check1->Value() != 0;
    // A refused write leaves the dialog open on what was typed, and the file as it was.
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                             [&] { SaveTaxLine(adding_, entry); }))
        app::ui::Leave(*this, true);
}

}   // namespace taxreturn
