// Lects: the voucher model dialog.
#include "refdata/voucher_model_dialog.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "refdata/account_rules.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace refdata {
namespace {

// Builds a label from a UTF-8 literal, so the accented captions below come out correctly.
platform::Label *NewLabel(const char *text, QWidget *parent)
{
    return new platform::Label(QString::fromUtf8(text), parent);
}

// The dialog's inside, in twips.
constexpr int DesignWidth = 14100;
// The dialog's design size is given in twips and scaled to pixels by SetDesignSize.
constexpr int DesignHeight = 7200;

}   // namespace

Lects::Lects(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Lects"));
    SetCaption(QStringLiteral("Ajout Modification modèle de pièce"));
    SetDesignSize(DesignWidth, DesignHeight);

    Frame2 = new platform::Frame(QStringLiteral("Ecriture type"), this);
    Frame2->setStyleSheet(
        QStringLiteral("QGroupBox { color: rgb(192, 64, 0); font-weight: bold; }"));
    Text4 = new platform::TextBox(Frame2);
    Text5 = new platform::TextBox(Frame2);
    Combo1 = new platform::ComboBox(Frame2);
    Combo2 = new platform::ComboBox(Frame2);
    Combo3 = new platform::ComboBox(Frame2);
    Text4->setMaximumWidth(platform::TwipsToPixels(1000));
    Text5->setMinimumWidth(platform::TwipsToPixels(3600));
    auto *line1 = new QFrame(Frame2);
    line1->setFrameShape(QFrame::VLine);

    auto *head = new QGridLayout;
    head->addWidget(NewLabel("Code (6 car.)", Frame2), 0, 0);
    head->addWidget(Text4, 0, 1, Qt::AlignLeft);
    head->addWidget(NewLabel("Libellé", Frame2), 1, 0);
    head->addWidget(Text5, 1, 1);
    // The separator spans rows 0 to 2 in column 2, splitting the code and label on the left from
    // the three lists on the right.
    head->addWidget(line1, 0, 2, 3, 1);
    head->addWidget(NewLabel("Applicable à", Frame2), 0, 3);
    head->addWidget(Combo1, 0, 4);
    head->addWidget(NewLabel("Moyen de paiement habituel", Frame2), 1, 3);
    head->addWidget(Combo2, 1, 4);
    head->addWidget(
        NewLabel("Délai moyen regl / pièce => préinitialilsation date de la pièce.", Frame2), 2, 3);
    head->addWidget(Combo3, 2, 4);

    // The six line frames are stacked in this borderless widget with no margins, so their boxes
    // line up under the head grid.
    auto *frame3 = new QWidget(Frame2);   // Frame3: the six lines, no border
    auto *linesLayout = new QVBoxLayout(frame3);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < LineCount; ++i) {
        auto *frame = new platform::Frame(QString(), frame3);
        Frame4[i] = frame;
        // Array index i is shown as "Ligne i+1": index 0 is "Ligne 1", index 5 is "Ligne 6".
        Label1[i] = new platform::Label(QStringLiteral("Ligne %1 :").arg(i + 1), frame);
        QFont underlined = Label1[i]->font();
        underlined.setBold(true);
        underlined.setUnderline(true);
        Label1[i]->setFont(underlined);
        Text1[i] = new platform::TextBox(frame);
        Text1[i]->setMaximumWidth(platform::TwipsToPixels(1200));
        // The account box accepts the unused-account and no-amount texts as placeholders, the same
        // texts Form_Load and Command4_Click write into it.
        Text1[i]->SetPlaceholderTexts({UnusedAccount(), NoAmount()});
        Command3[i] = new platform::CommandButton(QStringLiteral("Chercher"), frame);
        Label2[i] = new platform::Label(QString(), frame);
        Label2[i]->setMinimumWidth(platform::TwipsToPixels(3000));
        Option[i][0] = new platform::OptionButton(QString::fromUtf8("Débit :"), frame);
        Text2[i] = new platform::TextBox(frame);
        Option[i][1] = new platform::OptionButton(QString::fromUtf8("Crédit :"), frame);
        Text3[i] = new platform::TextBox(frame);
        // Debit and credit boxes share their alignment, width and placeholders (no amount, zero
        // amount), matching what SideClicked writes into them.
        for (platform::TextBox *amount : {Text2[i], Text3[i]}) {
            amount->setAlignment(Qt::AlignRight);
            amount->setMaximumWidth(platform::TwipsToPixels(1300));
            amount->SetPlaceholderTexts({NoAmount(), ZeroAmount()});
        }
        Command4[i] = new platform::CommandButton(QString::fromUtf8(i == 0 ? "réinit." : "réinit"),
                                                  frame);
        auto *row = new QHBoxLayout(frame);
        row->addWidget(Label1[i]);
        row->addWidget(Text1[i]);
        row->addWidget(Command3[i]);
        // Stretch factor 1 gives the account's label all spare width, so the amount boxes keep
        // their fixed widths at the right.
        row->addWidget(Label2[i], 1);
        row->addWidget(Option[i][0]);
        row->addWidget(Text2[i]);
        row->addWidget(Option[i][1]);
        row->addWidget(Text3[i]);
        row->addWidget(Command4[i]);
        linesLayout->addWidget(frame);
    }

    auto *frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addLayout(head);
    frame2Layout->addWidget(frame3);

    auto *frame1 = new QWidget(this);   // Frame1: the two buttons
    Command1 = new platform::CommandButton(QStringLiteral("Ok"), frame1);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), frame1);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    auto *buttons = new QHBoxLayout(frame1);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addStretch();
    layout->addWidget(frame1);

    // The keystroke engine first, then the window's own handling of the same events.
    app::EditBox(*Text4, QStringLiteral("M"), nullptr, Text5, 6, 0);
    app::EditBox(*Text5, QStringLiteral("M"), Text4, Text3[0], 30, 0);
    for (int i = 0; i < LineCount; ++i) {
        app::EditBox(*Text1[i], QStringLiteral("N"), nullptr, Text2[i], 8, 0);
        app::EditBox(*Text2[i], QStringLiteral("N"), Text1[i], Text3[i], 9, 3);
        app::EditBox(*Text3[i], QStringLiteral("N"), Text2[i], nullptr, 9, 3);
        // The account's label is looked up again on every key press, so it follows the account as
        // it is typed.
        connect(Text1[i], &platform::TextBox::KeyPress, this,
                [this, i](short &) { AccountKeyPress(i); });
        connect(Text1[i], &platform::TextBox::LostFocus, this, [this, i] { AccountLostFocus(i); });
        // Both KeyDown and KeyPress of an amount box call AmountKey, so any key in the box picks
        // that box's side.
        connect(Text2[i], &platform::TextBox::KeyDown, this,
                [this, i](short &, short) { AmountKey(i, Side::Debit); });
        connect(Text2[i], &platform::TextBox::KeyPress, this,
                [this, i](short &) { AmountKey(i, Side::Debit); });
        connect(Text3[i], &platform::TextBox::KeyDown, this,
                [this, i](short &, short) { AmountKey(i, Side::Credit); });
        connect(Text3[i], &platform::TextBox::KeyPress, this,
                [this, i](short &) { AmountKey(i, Side::Credit); });
        connect(Option[i][0], &platform::OptionButton::Click, this,
                [this, i] { SideClicked(i, Side::Debit); });
        connect(Option[i][1], &platform::OptionButton::Click, this,
                [this, i] { SideClicked(i, Side::Credit); });
        connect(Command3[i], &platform::CommandButton::Click, this,
                [this, i] { Command3_Click(i); });
        connect(Command4[i], &platform::CommandButton::Click, this,
                [this, i] { Command4_Click(i); });
    }
    connect(Command1, &platform::CommandButton::Click, this, &Lects::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Lects::Command2_Click);

    // Tab order: code, label, then account, debit and credit of each line, lists, buttons.
    QList<QWidget *> chain{Text4, Text5};
    for (int i = 0; i < LineCount; ++i)
        chain << Text1[i] << Text2[i] << Text3[i];
    chain << Combo1 << Combo2 << Combo3 << Command1 << Command2;
    // Each widget is linked to the one before it, so Tab runs through the chain in list order.
    for (int k = 1; k < chain.size(); ++k)
        setTabOrder(chain.at(k - 1), chain.at(k));
}

void Lects::Form_Load()
{
    app::AppState &s = app::St();
    // While false, side buttons set by the program below do not reset the line's amounts through
    // SideClicked; stored amounts written after SetSide stay as loaded.
    SidesReady = false;
    Text4->SetText(QString());
    Text5->SetText(QString());
    // Every line is first reset to unused with empty label and no side, so a line the stored model
    // leaves unused shows nothing from an earlier use of the boxes.
    for (int i = 0; i < LineCount; ++i) {
        Text1[i]->SetText(UnusedAccount());
        Text2[i]->SetText(NoAmount());
        Text3[i]->SetText(NoAmount());
        Label2[i]->SetCaption(QString());
        SetSide(i, Side::None);
        Text2[i]->SetEnabled(true);
        Text3[i]->SetEnabled(true);
    }
    // The mode is kept in a member because AddMode in the shared state is changed while the chart
    // of accounts is open from "Chercher".
    adding_ = s.AddMode;
    ModelForm stored;
    if (!adding_) {
        const platform::db::Recordset &typecr = app::Rs(s.RsTypecr);
        // The bookmark is kept so that SaveModel writes back to this same row even if CheckModel
        // or another window moves RsTypecr before "Ok".
        changedModel_ = typecr.Bookmark();
        stored = ReadModel(typecr);
        for (int i = 0; i < LineCount; ++i) {
            const ModelLine &line = stored.lines[i];
            // A line stored with no side keeps the reset state from above.
            if (line.side == Side::None)
                continue;
            Text1[i]->SetText(line.account);
            SetSide(i, line.side);
            Text2[i]->SetText(line.debit);
            Text3[i]->SetText(line.credit);
        }
        Text4->SetText(stored.code);
        // In change mode the code cannot be edited, so a changed model always keeps its code.
        Text4->SetEnabled(false);
        Text5->SetText(stored.label);
    }

    // The lists and their start choices. They are chosen here rather than a moment after the
    // window shows, so that an early "Ok" cannot write a changed model's journal, payment
    // method and delay back as blank.
    Combo1->addItems(JournalEntries());
    // Index -1 leaves no journal chosen for a new model; Model then reads the journal as an empty
    // string.
    Combo1->SetListIndex(adding_ ? -1 : JournalEntryIndex(stored.journal));
    const QStringList payments = PaymentEntries(app::Rs(s.RsMoyenpaiement));
    Combo2->addItems(payments);
    // A new model starts on the first payment entry and, below, on the first delay entry, index 0.
    Combo2->SetListIndex(adding_ ? 0 : PaymentEntryIndex(payments, stored.mp));
    Combo3->addItems(DelayEntries());
    Combo3->SetListIndex(adding_ ? 0 : DelayEntryIndex(stored.delay));
    SidesReady = true;
}

ModelForm Lects::Model() const
{
    ModelForm m;
    m.code = Text4->Text();
    m.label = Text5->Text();
    m.journal = JournalOfEntry(Combo1->ListIndex() < 0 ? QString() : Combo1->Text());
    m.mp = PaymentOfEntry(Combo2->ListIndex() < 0 ? QString() : Combo2->Text());
    // The delay is the list index itself, with no choice (-1) read as 0.
    m.delay = std::max(0, Combo3->ListIndex());
    for (int i = 0; i < LineCount; ++i) {
        ModelLine &line = m.lines[i];
        line.account = Text1[i]->Text();
        line.debit = Text2[i]->Text();
        line.credit = Text3[i]->Text();
        // The debit button wins when both report set; a line with neither button set reads as
        // Side::None.
        line.side = Option[i][0]->Value()   ? Side::Debit
                    : Option[i][1]->Value() ? Side::Credit
                                            : Side::None;
    }
    return m;
}

// Sets the side buttons of a line from the program; Side::None clears both.
void Lects::SetSide(int line, Side side)
{
    // Auto-exclusive buttons cannot be unchecked while exclusive, so exclusivity is switched off
    // around clearing each button and switched back on.
    if (side == Side::None) {
        for (platform::OptionButton *option : Option[line]) {
            option->setAutoExclusive(false);
            option->SetValue(false);
            option->setAutoExclusive(true);
        }
        return;
    }
    // Checking one auto-exclusive button unchecks the other button in the same line frame, which
    // holds only this pair, so each line is its own group.
    Option[line][side == Side::Debit ? 0 : 1]->SetValue(true);
}

void Lects::SideClicked(int line, Side side)
{
    // Side buttons set by the program while SidesReady is false leave the amount boxes untouched.
    if (!SidesReady)
        return;
    platform::TextBox *chosen = side == Side::Debit ? Text2[line] : Text3[line];
    platform::TextBox *other = side == Side::Debit ? Text3[line] : Text2[line];
    // A click on "Débit :" gives the debit box the zero amount and enables it, while the credit
    // box gets the no-amount text and is disabled; "Crédit :" does the same the other way round.
    chosen->SetText(ZeroAmount());
    chosen->SetEnabled(true);
    other->SetText(NoAmount());
    other->SetEnabled(false);
}

// Typing in an amount box chooses that side; the other side reads "////////".
void Lects::AmountKey(int line, Side side)
{
    // SidesReady is lowered around SetSide so the side button's click does not run SideClicked and
    // overwrite what is being typed with the zero amount; unlike a click, the other box is left
    // enabled.
    SidesReady = false;
    SetSide(line, side);
    (side == Side::Debit ? Text3[line] : Text2[line])->SetText(NoAmount());
    SidesReady = true;
}

void Lects::AccountKeyPress(int line)
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    // The label shows the chart's account label when the typed account is found, and is blanked
    // otherwise.
    Label2[line]->SetCaption(SeekEntryAccount(plancpt, Text1[line]->Text())
                                 ? plancpt.Field(fields::pclib).toString()
                                 : QString());
}

void Lects::AccountLostFocus(int line)
{
    const QString account = Text1[line]->Text();
    // An account that names no account (as NamesNoAccount judges) clears the label rather than
    // marking an error.
    if (NamesNoAccount(account)) {
        Label2[line]->SetCaption(QString());
        return;
    }
    // An account that cannot be found shows "ERREUR"; one that is found keeps the label set while
    // it was typed.
    if (!SeekEntryAccount(app::Rs(app::St().RsPlancpt), account))
        Label2[line]->SetCaption(QStringLiteral("ERREUR"));
}

// "Chercher": the account picked in the chart of accounts. The chart's own "Ajouter" and
// "Modifier" set AddMode for its account dialog, so this dialog's mode is put back after it.
void Lects::Command3_Click(int line)
{
    app::AppState &s = app::St();
    s.PickMode = true;
    const QString account = Text1[line]->Text();
    // When the line holds either placeholder text, the chart of accounts gets an empty pick key
    // rather than that text.
    s.PickKey = account == UnusedAccount() || account == NoAmount() ? QString() : account;
    const bool addMode = s.AddMode;
    const bool shown = app::ShowWindow(app::windows::Plancp);
    s.AddMode = addMode;
    // The account is taken only when the chart was shown and closed with a positive result; its
    // number and label come from the current row of RsPlancpt. Otherwise the label is blanked and
    // the account box is left as it was.
    if (shown && s.DialogResult) {
        const platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
        Text1[line]->SetText(plancpt.Field(fields::numcp).toString());
        Label2[line]->SetCaption(plancpt.Field(fields::pclib).toString());
    } else {
        Label2[line]->SetCaption(QString());
    }
}

void Lects::Command4_Click(int line)
{
    Text1[line]->SetText(UnusedAccount());
    Label2[line]->SetCaption(QString());
    for (platform::TextBox *amount : {Text2[line], Text3[line]}) {
        amount->SetText(NoAmount());
        amount->SetEnabled(false);
    }
    SetSide(line, Side::None);
}

void Lects::Command1_Click()
{
    app::AppState &s = app::St();
    const ModelForm model = Model();
    // CheckModel returns an empty string when the model can be written, and otherwise the message
    // to show; on refusal the dialog stays open with its boxes unchanged.
    const QString refusal = CheckModel(model, adding_, app::Rs(s.RsPlancpt), app::Rs(s.RsTypecr));
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal);
        return;
    }
    // The dialog leaves with a positive result only when SaveModel ran through; a failed write is
    // reported under this title and the dialog stays open.
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [&] {
            SaveModel(model, adding_, changedModel_, app::Rs(s.RsTypecr));
        }))
        app::ui::Leave(*this, true);
}

void Lects::Command2_Click()
{
    // Leaves with a negative result, so the list window does not rebuild or refresh anything.
    app::ui::Leave(*this, false);
}

}   // namespace refdata
