// plancpm: the account dialog.
#include "refdata/account_dialog.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace refdata {
namespace {

// The caption the link frame shows for a class 6 or 7 account with no 2035-A line, and also when
// its stored line is no longer found, since Form_Load then writes no label over it.
const QString kNoLink = QStringLiteral("Pb: pas de liaison avec la 2035 !");

// The dialog's inside, in twips.
constexpr int DesignWidth = 7200;
constexpr int DesignHeight = 4800;

}   // namespace

plancpm::plancpm(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("plancpm"));
    SetCaption(QStringLiteral("Ajout Modification d'un compte"));
    SetDesignSize(DesignWidth, DesignHeight);

    Frame1 = new platform::Frame(QStringLiteral("Compte"), this);
    app::ui::SetBold(Frame1);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Label3 = new platform::Label(QString::fromUtf8("N°Compte"), Frame1);
    Text1 = new platform::TextBox(Frame1);
    Label1 = new platform::Label(QString::fromUtf8("(8 caractères max)"), Frame1);
    Label6 = new platform::Label(QString::fromUtf8("Désignation :"), Frame1);
    Text3 = new platform::TextBox(Frame1);
    Text3->setMinimumWidth(260);
    for (auto *box : {Text1, Text3})
        box->setStyleSheet(QStringLiteral("color: black;"));
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(Text3, 1, 1, 1, 2);

    Frame3 = new platform::Frame(QStringLiteral("Liaison 2035"), this);
    app::ui::SetBold(Frame3);
    Label2 = new platform::Label(QString(), Frame3);
    Label4 = new platform::Label(QString(), Frame3);
    Label4->setWordWrap(true);
    // Keeps two lines' height for the line's label, so a long 2035-A label wraps without the frame
    // growing.
    Label4->setMinimumHeight(2 * Label4->fontMetrics().lineSpacing() + 2);
    Command4 = new platform::CommandButton(QStringLiteral("Rechercher"), Frame3);
    auto *link = new QGridLayout(Frame3);
    link->addWidget(Label2, 0, 0);
    link->addWidget(Command4, 0, 1);
    link->addWidget(Label4, 1, 0, 1, 2);

    Frame2 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), Frame2);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), Frame2);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    auto *buttons = new QHBoxLayout(Frame2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    Command3 = new platform::CommandButton(QStringLiteral("?"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Command3);
    bottom->addStretch();
    bottom->addWidget(Frame2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame3);
    layout->addStretch();
    layout->addLayout(bottom);
    // The 2035 link frame comes and goes with the number typed; the dialog keeps its size.
    app::ui::KeepPlace(Frame3);

    // Text1 is given Text3 as its neighbour, and Text3 is given Text1 and Command1. The last
    // argument is 8 for the number, as Label1's "(8 caractères max)" says, and 30 for the label.
    app::EditBox(*Text1, QStringLiteral("M"), nullptr, Text3, 8);
    app::EditBox(*Text3, QStringLiteral("M"), Text1, Command1, 30);

    Timer1 = new platform::FormTimer(this);
    // Fires once after Form_Load and stops itself first. It focuses the number when adding and the
    // label when modifying, since the number box is disabled then. Only then does it set
    // DialogReady, so Text1_Change ignores the text Form_Load wrote into Text1.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        if (adding_)
            Text1->SetFocus();
        else
            Text3->SetFocus();
        DialogReady = true;
    });
    // Each keystroke in the number may show the link frame; see Text1_Change.
    connect(Text1, &platform::TextBox::Change, this, &plancpm::Text1_Change);
    connect(Command1, &platform::CommandButton::Click, this, &plancpm::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this,
            [this] { app::ui::Leave(*this, false); });
    SetCloseCommand(Command2);
    connect(Command4, &platform::CommandButton::Click, this, &plancpm::Command4_Click);
    connect(Command3, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

// Label2 is the value OK saves, so emptying it here drops any link picked before. Callers write a
// code and label over it when a line is known.
void plancpm::ShowNoLink()
{
    Frame3->setVisible(true);
    Label2->SetCaption(QString());
    Label4->SetCaption(kNoLink);
}

// Clears every field and reads AddMode once into adding_. Command4_Click opens another window that
// may change the shared AddMode, so the dialog keeps its own copy.
void plancpm::Form_Load()
{
    app::AppState &s = app::St();
    adding_ = s.AddMode;
    DialogReady = false;
    Label2->SetCaption(QString());
    Label4->SetCaption(QString());
    Text1->SetText(QString());
    Text3->SetText(QString());
    Frame3->setVisible(false);
    // The 2035-A lines are picked in their own list, when the program has it.
    Command4->SetEnabled(app::HasWindow(app::windows::L2035));
    // Modifying works on the current row of RsPlancpt, placed there by the caller. The number is
    // shown but locked, because SaveAccount never changes it.
    if (!adding_) {
        platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
        const QString number = plancpt.Field(fields::numcp).toString();
        Text1->SetEnabled(false);
        Text1->SetText(number);
        Text3->SetText(plancpt.Field(fields::pclib).toString());
        // Only class 6 and 7 numbers show the frame: "606100" shows it, while "401000" leaves it
        // hidden.
        if (FeedsTaxReturn(number)) {
            ShowNoLink();
            const QString code = plancpt.Field(fields::a2035).toString();
            if (!code.isEmpty()) {
                // The stored link is kept, even when its line is gone.
                Label2->SetCaption(code);
                platform::db::Recordset &a2035 = app::Rs(s.RsA2035);
                a2035.SetIndex(QStringLiteral("a203501"));
                a2035.Seek(QStringLiteral("="), {code});
                if (!a2035.NoMatch())
                    Label4->SetCaption(a2035.Field(fields::Lib).toString());
            }
        }
    }
    // Starts the one-shot timer that sets the focus and DialogReady.
    Timer1->SetInterval(5);
}

// Once ready, a number starting with 6 or 7 shows the frame with its link cleared. Typing a number
// of another class does not hide the frame again, but SaveAccount stores no link for such a
// number.
void plancpm::Text1_Change()
{
    if (!DialogReady || !FeedsTaxReturn(Text1->Text()))
        return;
    ShowNoLink();
}

// Opens the 2035-A list as a picker. When modifying, the bookmark taken first and the index set
// back to plancpt01 put the edited row back as the current row of the shared cursor, whatever the
// list did with it. When adding there is no row yet, so no bookmark is taken.
void plancpm::Command4_Click()
{
    app::AppState &s = app::St();
    platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
    qint64 bookmark = 0;
    if (!adding_)
        bookmark = plancpt.Bookmark();
    const bool mode = s.AddMode;
    // PickMode is set before the list opens, so it opens as a picker. AddMode is saved and put
    // back around the call.
    s.PickMode = true;
    app::ShowWindow(app::windows::L2035);
    s.AddMode = mode;
    // On a pick, RsA2035 stands on the chosen line. Its code goes to Label2, which is what OK
    // saves.
    if (s.DialogResult) {
        platform::db::Recordset &a2035 = app::Rs(s.RsA2035);
        Label2->SetCaption(a2035.Field(fields::code).toString());
        Label4->SetCaption(a2035.Field(fields::Lib).toString());
    }
    plancpt.SetIndex(QStringLiteral("plancpt01"));
    if (!adding_)
        plancpt.SetBookmark(bookmark);
}

// When adding, the number is checked first. A refusal shows its message, gives the focus back to
// the number and keeps the dialog open.
void plancpm::Command1_Click()
{
    if (adding_) {
        const QString refusal = CheckNewAccount(Text1->Text());
        if (!refusal.isEmpty()) {
            platform::MsgBox(refusal, platform::MsgButtons::OK, QStringLiteral("TAVRIN"));
            if (Text1->Enabled())
                Text1->SetFocus();
            return;
        }
    }
    // A refused write leaves the dialog open on what was typed, and the file as it was.
    const AccountEntry entry{Text1->Text(), Text3->Text(), Label2->Caption()};
    // When the write succeeds, the dialog leaves with result true, and SaveAccount has left the
    // written row current for the caller.
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                             [&] { SaveAccount(adding_, entry); }))
        app::ui::Leave(*this, true);
}

}   // namespace refdata
