/*
 * Implements the login window and the password-definition window. When frmLogin loads, it starts
 * its timer, and the first tick checks whether an agent password exists; if none does, Frmmp opens
 * before anything else. Cancelling that definition ends the login as cancelled. At OK, a recovery
 * code opens Frmmp instead of logging in, a matching password logs in, and anything else is
 * refused with the typed text selected for retyping. Every step that reads the control database
 * runs through ReadingTheBase, and frmLogin reads St().DialogResult after Frmmp closes.
 */
#include "app/windows/login_window.h"

#include "app/agent_password.h"
#include "app/library.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "platform/forms/button_row.h"
#include "platform/system/hooks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>
#include <functional>

namespace app {
namespace {

// A pointSize of 0 or less keeps the widget's own size: Text1 gets 12 points, while the frame and
// the buttons keep theirs.
QFont boldFont(const QWidget *w, int pointSize = 0)
{
    QFont f = w->font();
    f.setBold(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return f;
}

}   // namespace

frmLogin::frmLogin(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    SetCaption(QStringLiteral("Login comptabilité tavrin:"));
    SetDesignSize(4200, 1350);
    // The "&" marks the mnemonic letter, and with the buddy set below it moves focus to the
    // password box.
    auto *label = new platform::Label(QStringLiteral("&Mot de passe:"), this);
    txtPassword = new platform::TextBox(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    label->SetBuddy(txtPassword);
    cmdOK = new platform::CommandButton(QStringLiteral("OK"), this);
    cmdOK->SetDefault(true);
    cmdCancel = new platform::CommandButton(QStringLiteral("Annuler"), this);
    cmdCancel->SetCancel(true);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtPassword);
    auto *buttons = platform::ButtonRow({cmdOK, cmdCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &frmLogin::Timer1_Timer);
    connect(cmdOK, &platform::CommandButton::Click, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
}

void frmLogin::Form_Load()
{
    // The check waits for the first tick instead of running inside Form_Load.
    Timer1->SetInterval(5);
}

void frmLogin::Timer1_Timer()
{
    // The timer is stopped at once, so the definition check runs only on the first tick.
    Timer1->SetInterval(0);
    ReadingTheBase([this] {
        // With a password already defined, nothing more happens here and the user types it.
        if (AgentPasswordDefined())
            return;
        {
            // The braces end Frmmp's life before DialogResult is read.
            Frmmp define(this);
            define.Show(platform::Form::Modal);
        }
        // If no password got defined, there is nothing to log in against, so the login leaves as
        // cancelled.
        if (St().DialogResult) {
            txtPassword->SetFocus();
        } else {
            ui::Leave(*this, false);
        }
    });
}

void frmLogin::cmdOK_Click()
{
    ReadingTheBase([this] {
        // Spaces are trimmed and letters upper-cased before any comparison, so " abc " is compared
        // as "ABC".
        const QString entry = txtPassword->Text().trimmed().toUpper();
        // The reset happens before each attempt, so a result left by an earlier window does not
        // count for this one.
        St().DialogResult = false;
        // A recovery code opens Frmmp and returns without logging in; the user then types the new
        // password.
        if (IsRecoveryCode(entry)) {
            Frmmp define(this);
            define.Show(platform::Form::Modal);
            return;
        }
        if (AgentPasswordMatches(entry)) {
            // The password is good whatever the disk says: one kept in clear whose hash the
            // file refuses now is replaced at a later login.
            ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                            [&] { HashClearPassword(entry); });
            ui::Leave(*this, true);
            return;
        }
        platform::MsgBox(QStringLiteral("Mot de passe incorrect, recommencez!"),
                         platform::MsgButtons::OK, QStringLiteral("Ouverture de session"));
        // The whole text is selected, so the next keystrokes replace the wrong password.
        txtPassword->SetFocus();
        txtPassword->SetSelStart(0);
        txtPassword->SetSelLength(txtPassword->Text().size());
    });
}

void frmLogin::ReadingTheBase(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::ProgramEnded &) {
        // The end of the program is passed on as it is, so it is not taken for a database fault.
        throw;
    } catch (const std::exception &) {
        // Only std::exception types are caught; anything else passes through.
        platform::MsgBox(QStringLiteral("Pb accessibilité base de données"));
        ui::Leave(*this, false);
    }
}

Frmmp::Frmmp(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frmmp"));
    SetCaption(QStringLiteral("Définition Mot de Passe"));
    SetDesignSize(4500, 2550);
    // The position is left to the code instead of centring the window on the screen.
    SetStartUp(StartUpPosition::Manual);
    Frame1 = new platform::Frame(QStringLiteral("6 caractères maxi sans blanc"), this);
    Frame1->setFont(boldFont(Frame1));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Text1 = new platform::TextBox(Frame1);
    Text1->setFont(boldFont(Text1, 12));
    auto *inner = new QVBoxLayout(Frame1);
    inner->addWidget(Text1);

    auto *frame2 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(QStringLiteral("Ok"), frame2);
    Command1->setFont(boldFont(Command1));
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), frame2);
    Command2->setFont(boldFont(Command2));
    Command1->SetDefault(true);   // Enter in the box stores the password
    SetCloseCommand(Command2);
    auto *buttons = new QHBoxLayout(frame2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(frame2);

    // Both neighbours are null, so this box is linked to no other box.
    EditBox(*Text1, QStringLiteral("M"), nullptr, nullptr, 6);
    connect(Command1, &platform::CommandButton::Click, this, &Frmmp::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
}

void Frmmp::Form_Load()
{
    // The box is emptied at each load, so no earlier attempt shows through.
    Text1->SetText(QString());
}

void Frmmp::Command1_Click()
{
    // An empty refusal means the text passed CheckNewPassword; otherwise the message is shown and
    // the window stays open.
    const QString refusal = CheckNewPassword(Text1->Text());
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal);
        return;
    }
    // Refused, the window stays open on what was typed.
    if (ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                        [&] { SaveNewPassword(Text1->Text()); }))
        ui::Leave(*this, true);
}

}   // namespace app
