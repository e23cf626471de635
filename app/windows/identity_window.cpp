/*
 * Edits the practitioner's identity, held in the first row of RsEntete, through ten text boxes.
 * kBindings pairs each box member with its field name. Form_Load walks it to copy the row into the
 * boxes, and Command1_Click walks it to collect the typed texts, so a new field needs one entry
 * there plus its box. OK lets CheckIdentity refuse with a message, then writes through
 * SaveIdentity inside WriteOrTell, and leaves only when the write goes through. "Annuler" leaves
 * without writing anything.
 */
#include "app/windows/identity_window.h"

#include "app/fields.h"
#include "app/identity.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "platform/forms/button_row.h"
#include "platform/forms/labels.h"
#include "platform/system/hooks.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {
namespace {

// Field of each box, in the order the window fills them.
struct Binding {
    // A pointer to member, so (this->*box) reaches the box of whichever window walks the table.
    platform::TextBox *Frs::*box;
    // Points at the field name held in fields instead of holding a string of its own.
    const QString *field;
};
// This order is the fill order and also the order of the list handed to CheckIdentity and
// SaveIdentity.
const Binding kBindings[] = {
    {&Frs::nom, &fields::nom},     {&Frs::nomc, &fields::nomc},   {&Frs::Text1, &fields::tel},
    {&Frs::Text2, &fields::fax},   {&Frs::Adr1, &fields::ad1},    {&Frs::Adr3, &fields::ad3},
    {&Frs::Cpost, &fields::cp},    {&Frs::Text3, &fields::siren}, {&Frs::Text4, &fields::ape},
    {&Frs::Text5, &fields::notva},
};

}   // namespace

Frs::Frs(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frs"));
    // The window's inside, in twips: its controls with every panel shown.
    SetDesignSize(6825, 4575);
    SetCaption(QStringLiteral("Raison sociale"));
    auto box = [this] { return new platform::TextBox(this); };
    nom = box();
    nomc = box();
    Adr1 = box();
    Cpost = box();
    Adr3 = box();
    Text1 = box();
    Text2 = box();
    Text3 = box();
    Text4 = box();
    Text5 = box();
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);

    // The frame has no caption; it only groups every box above the button row.
    auto *frame = new platform::Frame(QString(), this);
    auto *names = new QFormLayout;
    names->addRow(new platform::Label(QStringLiteral("Nom"), frame), nom);
    names->addRow(new platform::Label(QStringLiteral("Nom compl."), frame), nomc);

    auto *address = new platform::Frame(QStringLiteral("Adresse"), frame);
    auto *addressLayout = new QGridLayout(address);
    addressLayout->addWidget(Adr1, 0, 0, 1, 2);
    addressLayout->addWidget(Cpost, 1, 0);
    addressLayout->addWidget(Adr3, 1, 1);
    auto *phones = new platform::Frame(QStringLiteral("Téléphones"), frame);
    auto *phonesLayout = new QFormLayout(phones);
    // The empty caption keeps Text1 in the same column as the Fax box.
    phonesLayout->addRow(QString(), Text1);
    phonesLayout->addRow(new platform::Label(QStringLiteral("Fax"), phones), Text2);
    auto *middle = new QHBoxLayout;
    // Stretch factors 2 and 1 give the address frame twice the phones' share of extra width.
    middle->addWidget(address, 2);
    middle->addWidget(phones, 1);

    auto *codes = new QFormLayout;
    codes->addRow(new platform::Label(QStringLiteral("SIREN"), frame), Text3);
    codes->addRow(new platform::Label(QStringLiteral("APE"), frame), Text4);
    codes->addRow(new platform::Label(QStringLiteral("N°TVA Intracom"), frame), Text5);

    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(names);
    frameLayout->addLayout(middle);
    frameLayout->addLayout(codes);

    auto *buttons = platform::ButtonRow({Command1, Command2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // The third and fourth arguments link each box to its neighbours: nom, nomc, Adr1, Cpost,
    // Adr3, Text1 to Text5, then Command1. This chain is not the order used in kBindings.
    EditBox(*nom, QStringLiteral("m"), nullptr, nomc, 30);
    EditBox(*nomc, QStringLiteral("m"), nullptr, Adr1, 40);
    EditBox(*Adr1, QStringLiteral("m"), nomc, Cpost, 30);
    EditBox(*Cpost, QStringLiteral("n"), Adr1, Adr3, 5);
    EditBox(*Adr3, QStringLiteral("M"), Cpost, Text1, 24);
    EditBox(*Text1, QStringLiteral("m"), Adr3, Text2, 20);
    EditBox(*Text2, QStringLiteral("M"), Text1, Text3, 20);
    EditBox(*Text3, QStringLiteral("m"), Text2, Text4, 30);
    EditBox(*Text4, QStringLiteral("M"), Text3, Text5, 5);
    EditBox(*Text5, QStringLiteral("M"), Text4, Command1, 35);

    connect(Command1, &platform::CommandButton::Click, this, &Frs::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, [this] { ui::Leave(*this, false); });
    // The close box is tied to Command2, the same command as the "Annuler" button.
    SetCloseCommand(Command2);
}

void Frs::Form_Load()
{
    auto &entete = *St().RsEntete;
    // The identity is read from the first record, whatever record the table was on before.
    entete.MoveFirst();
    for (const Binding &b : kBindings)
        (this->*b.box)->SetText(entete.Field(*b.field).toString());
}

void Frs::Command1_Click()
{
    // Each pair keeps the field name and the typed text, trimmed or not as Text() returns it.
    QList<IdentityText> typed;
    for (const Binding &b : kBindings)
        typed.append({*b.field, (this->*b.box)->Text()});
    // A non-empty refusal means nothing is written and the boxes keep what was typed.
    const QString refusal = CheckIdentity(typed);
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal);
        return;
    }
    // Refused, the window stays open on what was typed.
    if (ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [&] { SaveIdentity(typed); }))
        ui::Leave(*this, true);
}

}   // namespace app
