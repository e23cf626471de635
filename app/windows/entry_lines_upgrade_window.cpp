/*
 * Builds the one-time window that asks for the usual payment method and average payment delay of
 * expenses and of receipts, plus two dating rules, and then fills the entry lines with these
 * answers. Form_Load fills the four lists and leaves each one unselected. Choices turns whatever
 * is selected into an OnceUpgradeChoices and leaves a field at its default when nothing is picked.
 * Command1_Click first lets MissingChoiceMessage refuse, then runs FillEntryLines over RsEcr with
 * today's date. An exception there is kept in failure_ rather than escaping the click handler, and
 * ShowMnorme throws it again once the modal window has returned.
 */
#include "app/windows/entry_lines_upgrade_window.h"

#include "app/entry_lines_upgrade.h"
#include "app/state.h"
#include "platform/forms/labels.h"
#include "platform/forms/text_room.h"
#include "platform/system/hooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {

Mnorme::Mnorme(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Mnorme"));
    // The window's inside, in twips: its controls with every panel shown, 8850 wide rather than
    // 7845 so that the captions on the left keep their room beside the two lists.
    SetDesignSize(8850, 3915);
    SetCaption(QStringLiteral("VERSION 3 : mise à niveau , mise à la norme arrêté du 31/07/2013"));
    SetStartUp(StartUpPosition::CenterScreen);

    // Only the caption of Frame1 and the button are bold. What the frame holds gets its weight
    // set explicitly, or it would inherit the frame's bold.
    QFont normal = font();
    // bold is copied from normal, so the two fonts differ only in weight.
    normal.setBold(false);
    QFont bold = normal;
    bold.setBold(true);
    auto *Frame1 = new platform::Frame(QStringLiteral("TOUS EX DOSSIER :"), this);
    Frame1->setFont(bold);
    Combo1 = new platform::ComboBox(Frame1);
    Combo2 = new platform::ComboBox(Frame1);
    Combo3 = new platform::ComboBox(Frame1);
    Combo4 = new platform::ComboBox(Frame1);
    for (platform::ComboBox *combo : {Combo1, Combo2, Combo3, Combo4})
        combo->setFont(normal);
    // Each caption keeps the room it needs whole; the lists take what is left.
    auto label = [Frame1, &normal](const QString &caption) {
        auto *l = new platform::Label(caption, Frame1);
        l->setFont(normal);
        // fontMetrics is read after setFont, so the width is measured in the regular weight the
        // label will actually show.
        l->setMinimumWidth(platform::RoomFor(l->fontMetrics(), caption));
        return l;
    };
    // Row 0 holds the column headers and column 0 the row captions. Combo1 and Combo3 sit under
    // "Dépenses", and Combo2 and Combo4 under "Recettes", which is the split Choices reads them
    // by.
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Dépenses")), 0, 1);
    grid->addWidget(label(QStringLiteral("Recettes")), 0, 2);
    grid->addWidget(label(QStringLiteral("Moyen de règlement le plus courant")), 1, 0);
    grid->addWidget(Combo1, 1, 1);
    grid->addWidget(Combo2, 1, 2);
    auto *delays = new QVBoxLayout;
    delays->addWidget(label(QStringLiteral("Délai de règlement moyen")));
    delays->addWidget(label(QStringLiteral("(Permet l'estimation de la date de pièce)")));
    // The two-line caption is stacked in one cell, so it shares row 2 with the two delay lists.
    grid->addLayout(delays, 2, 0);
    grid->addWidget(Combo3, 2, 1);
    grid->addWidget(Combo4, 2, 2);

    // Frames 2 and 3 are children of Frame1, so they sit inside the bold-captioned frame; their
    // own font is reset to regular in the loop below.
    auto *Frame2 = new platform::Frame(QStringLiteral("Date de saisie en compta"), Frame1);
    Option1[0] = new platform::OptionButton(QStringLiteral("Date réelle"), Frame2);
    Option1[1] = new platform::OptionButton(QStringLiteral("Date estimée"), Frame2);
    auto *Frame3 = new platform::Frame(QStringLiteral("Date de validation des écritures"), Frame1);
    Option2[0] = new platform::OptionButton(QStringLiteral("Date saisie"), Frame3);
    Option2[1] = new platform::OptionButton(QStringLiteral("Aujourd'hui"), Frame3);
    // The arrays decay to pointers inside the pairs, so options[0] and options[1] are the members'
    // own buttons, not copies of them.
    for (auto [frame, options] : {std::pair{Frame2, Option1}, std::pair{Frame3, Option2}}) {
        frame->setFont(normal);
        auto *l = new QVBoxLayout(frame);
        l->addWidget(options[0]);
        l->addWidget(options[1]);
    }
    auto *dating = new QHBoxLayout;
    dating->addWidget(Frame2);
    dating->addWidget(Frame3);

    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(dating);

    auto *Label1 = new platform::Label(
        QStringLiteral("Vous pourrez mettre à jour les éléments nouveaux écriture / écriture si "
                       "vous le souhaitez"),
        this);
    Label1->setWordWrap(true);
    Command1 = new platform::CommandButton(QStringLiteral("Ok"), this);
    Command1->setFont(bold);
    auto *bottom = new QHBoxLayout;
    // Stretch factor 1 gives every extra width to the wrapped text, so the button keeps its own
    // size.
    bottom->addWidget(Label1, 1);
    bottom->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(bottom);

    connect(Command1, &platform::CommandButton::Click, this, &Mnorme::Command1_Click);
}

void Mnorme::Form_Load()
{
    // Both payment lists get the same entries, taken from the payment-method table.
    const QStringList methods = PaymentMethodEntries(*St().RsMoyenpaiement);
    for (const QString &entry : methods) {
        Combo1->AddItem(entry);
        Combo2->AddItem(entry);
    }
    for (const QString &entry : DelayEntries(true))
        Combo3->AddItem(entry);
    for (const QString &entry : DelayEntries(false))
        Combo4->AddItem(entry);
    // An index of -1 leaves every list unselected, so Choices reports no answer for a list until
    // the user picks an entry in it.
    for (platform::ComboBox *combo : {Combo1, Combo2, Combo3, Combo4})
        combo->SetListIndex(-1);
}

OnceUpgradeChoices Mnorme::Choices() const
{
    OnceUpgradeChoices c;
    // The guard skips an unselected list. A selected entry's text is turned back into its method
    // by PaymentMethodOfEntry.
    if (Combo1->ListIndex() >= 0)
        c.expenseMethod = PaymentMethodOfEntry(Combo1->List(Combo1->ListIndex()));
    if (Combo2->ListIndex() >= 0)
        c.receiptMethod = PaymentMethodOfEntry(Combo2->List(Combo2->ListIndex()));
    // Combo3's list starts at "0  Jours", so its index is stored as it is.
    if (Combo3->ListIndex() >= 0)
        c.expenseDelay = Combo3->ListIndex();
    // Combo4's list starts at "1  Jours", so its index is shifted. Picking its first entry, index
    // 0, gives receiptDelay 1.
    if (Combo4->ListIndex() >= 0)
        c.receiptDelay = Combo4->ListIndex() + 1;
    // Each rule is set only once one button of its pair is checked; true means the second button.
    // If neither is checked, the field keeps its default.
    if (Option1[0]->Value() || Option1[1]->Value())
        c.estimatedDate = Option1[1]->Value();
    if (Option2[0]->Value() || Option2[1]->Value())
        c.validateToday = Option2[1]->Value();
    return c;
}

bool Mnorme::CheckChoices()
{
    // An empty message means every answer is given. Otherwise the message is shown and the window
    // stays open.
    const QString missing = MissingChoiceMessage(Choices());
    if (missing.isEmpty())
        return true;
    platform::MsgBox(missing);
    return false;
}

void Mnorme::Command1_Click()
{
    if (!CheckChoices())
        return;
    // The walk uses a fresh Choices() and not the one checked above; both read the same controls.
    try {
        FillEntryLines(*St().RsEcr, Choices(), platform::Today());
    } catch (...) {
        // Handed to the upgrade, which undoes the whole upgrade of this database and says so.
        failure_ = std::current_exception();
        // The window unloads on failure as well as on success, so the modal Show returns in both
        // cases.
        Unload();
        return;
    }
    // "mise à niveau Ok" is the upgrade's to say, once the file has kept the lines.
    Unload();
}

void ShowMnorme()
{
    // The window is a local object, so failure_ is still readable after the modal Show returns.
    Mnorme window;
    window.Show(platform::Form::Modal);
    // An empty exception_ptr tests false, so the throw happens only after a failed walk.
    if (window.Failure())
        std::rethrow_exception(window.Failure());
}

}   // namespace app
