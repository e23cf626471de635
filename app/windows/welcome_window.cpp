/*
 * Builds the frameless welcome window from the installation settings: title, version, an optional
 * logo, up to four contact lines, a contact e-mail button, "Go !" and "Fermer". Load starts a 500
 * ms timer. On its tick the timer is zeroed and the login is shown modally. Only a true
 * DialogResult from the login enables "Go !" and makes it the default button. "Go !" leaves with
 * true, "Fermer" with false, and the e-mail button opens a mailto link to the configured address.
 */
#include "app/windows/welcome_window.h"

#include "app/help.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "app/windows/login_window.h"
#include "platform/forms/control.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

namespace app {

Accueil::Accueil(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Accueil"));
    // The window's inside, in twips: its controls with every panel shown.
    SetDesignSize(5580, 3735);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Read once here. The e-mail handler captures its own copy, so the address it opens is fixed
    // when the window is built.
    const Settings settings = LoadSettings();

    Label1 = new platform::Label(QStringLiteral("Comptabilité BNC Tavrin"), this);
    QFont title = Label1->font();
    title.setPointSize(18);
    title.setBold(true);
    title.setUnderline(true);
    Label1->setFont(title);
    Label2 = new platform::Label(QString(), this);
    Picture1 = new platform::Label(QString(), this);
    const QPixmap logo(settings.logoPath);
    // A missing or unreadable logo file gives a null pixmap, and the label stays empty and hidden.
    if (!logo.isNull())
        Picture1->setPixmap(logo);
    // Without a logo the titles take its place.
    Picture1->setVisible(!logo.isNull());

    Frame3 = new platform::Frame(QString(), this);
    auto *contact = new QVBoxLayout(Frame3);
    // Takes at most the first four lines; fewer are shown when fewer are configured, and blank
    // ones are still added.
    for (const QString &line : settings.contactLines.mid(0, 4))
        contact->addWidget(new platform::Label(line, Frame3));

    Label4 = new platform::Label(QStringLiteral("Pour joindre les concepteurs: e_mail"), this);
    Command2 = new platform::CommandButton(settings.contactEmail, this);
    // Only a contact configured for this installation is shown; the places stay as they are.
    const bool anyLine = std::any_of(settings.contactLines.cbegin(), settings.contactLines.cend(),
                                     [](const QString &line) { return !line.trimmed().isEmpty(); });
    const bool anyEmail = !settings.contactEmail.isEmpty();
    // The three widgets keep their room when hidden, so the buttons below do not move up when
    // there is no contact.
    for (QWidget *w : {static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(Command2)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    Frame3->setVisible(anyLine);
    Label4->setVisible(anyEmail);
    Command2->setVisible(anyEmail);

    auto *frame1 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(QStringLiteral("Go !"), frame1);
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command3 = new platform::CommandButton(QStringLiteral("Fermer"), frame1);
    auto *buttons = new QHBoxLayout(frame1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);

    auto *top = new QHBoxLayout;
    top->addWidget(Picture1);
    auto *titles = new QVBoxLayout;
    titles->addWidget(Label1);
    titles->addWidget(Label2);
    top->addLayout(titles);
    auto *mail = new QHBoxLayout;
    mail->addWidget(Label4);
    mail->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame3);
    layout->addLayout(mail);
    layout->addWidget(frame1);

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &Accueil::Timer1_Timer);
    connect(Command1, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, true); });
    connect(Command3, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
    connect(Command2, &platform::CommandButton::Click, this,
            [settings] { ShellOpen(QStringLiteral("mailto:") + settings.contactEmail, 0); });
}

void Accueil::Form_Load()
{
    // Up to seven significant digits, so a version of 2.5 shows as "Version 2.5".
    Label2->SetCaption(QStringLiteral("Version ") + QString::number(St().AppVersion, 'g', 7));
    // Stays disabled until a login succeeds, so the only way forward is through the login.
    Command1->SetEnabled(false);
    Timer1->SetInterval(500);
}

void Accueil::Timer1_Timer()
{
    // The timer is zeroed first, so it does not fire again while the modal login is open.
    Timer1->SetInterval(0);
    {
        // The login is destroyed at the end of this block; only the DialogResult it leaves behind
        // is read after it.
        frmLogin login(this);
        login.Show(platform::Form::Modal);
    }
    // A failed or cancelled login leaves "Go !" disabled, so only "Fermer" can be used.
    if (!St().DialogResult)
        return;
    // "Go !" takes the focus at once: Enter goes on to the dossiers.
    Command1->SetEnabled(true);
    Command1->SetDefault(true);
    platform::ControlSetFocus(*Command1);
}

}   // namespace app
