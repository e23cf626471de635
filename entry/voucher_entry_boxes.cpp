// Secr: the day, the piece header and the six entry lines as the user types them, the day guard,
// the running balance and the balancing key "S".
#include "entry/voucher_entry_window.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

#include <QEvent>
#include <QKeyEvent>

namespace entry {
namespace {

constexpr short KeyS = 83;
constexpr short Keys = 115;

bool IsBalancingKey(short key)
{
    return key == KeyS || key == Keys;
}

}   // namespace

// While no day is accepted, the header and line boxes send the user back to the day box.
bool Secr::DayGuard()
{
    if (DayValid || !WindowReady)
        return false;
    platform::MsgBox(QString::fromUtf8("Jour écriture non saisi ou erroné"));
    Text6->SetFocus();
    return true;
}

void Secr::wireHeader()
{
    // The day: its key first opens the header, its text proposes the piece date.
    edit6_ = app::BoxEditor(*Text6, QStringLiteral("N"), Command6, Text4, 2, 0);
    connect(Text6, &platform::TextBox::Click, this, [this] { edit6_("CK", 0); });
    connect(Text6, &platform::TextBox::GotFocus, this, [this] { edit6_("GF", 0); });
    connect(Text6, &platform::TextBox::KeyDown, this,
            [this](short &key, short) { key = edit6_("KD", key); });
    connect(Text6, &platform::TextBox::KeyPress, this, [this](short &key) {
        Frame7->setEnabled(true);
        key = edit6_("KP", key);
    });
    connect(Text6, &platform::TextBox::Change, this, &Secr::Text6_Change);
    connect(Text6, &platform::TextBox::LostFocus, this, &Secr::Text6_LostFocus);

    // Label, piece date and reference: the day guard, then the keystroke engine.
    const auto guarded = [this](platform::TextBox *box, app::BoxEdit &edit) {
        connect(box, &platform::TextBox::Click, this, [this, box, &edit] {
            // A click that gave the box the focus met the guard already, in GotFocus.
            if (box->hasFocus() && !DayGuard())
                edit("CK", 0);
        });
        connect(box, &platform::TextBox::GotFocus, this, [this, &edit] {
            if (!DayGuard())
                edit("GF", 0);
        });
        connect(box, &platform::TextBox::KeyDown, this,
                [&edit](short &key, short) { key = edit("KD", key); });
        connect(box, &platform::TextBox::KeyPress, this,
                [&edit](short &key) { key = edit("KP", key); });
    };
    edit4_ = app::BoxEditor(*Text4, QStringLiteral("M"), Text6, Text8, 30, 0);
    edit8_ = app::BoxEditor(*Text8, QStringLiteral("D"), Text4, Text9, 10, 0);
    edit9_ = app::BoxEditor(*Text9, QStringLiteral("m"), Text8, Combo1, 10, 0);
    guarded(Text4, edit4_);
    guarded(Text8, edit8_);
    guarded(Text9, edit9_);
    connect(Text4, &platform::TextBox::LostFocus, this, [this] { TypedLabel = Text4->Text(); });
    connect(Combo1, &platform::ComboBox::Click, this, [this] { DayGuard(); });
    Combo1->installEventFilter(this);

    // The model code: no guard; its text applies the model it names.
    edit7_ = app::BoxEditor(*Text7, QStringLiteral("M"), nullptr, nullptr, 8, 0);
    connect(Text7, &platform::TextBox::Click, this, [this] { edit7_("CK", 0); });
    connect(Text7, &platform::TextBox::GotFocus, this, [this] { edit7_("GF", 0); });
    connect(Text7, &platform::TextBox::KeyDown, this,
            [this](short &key, short) { key = edit7_("KD", key); });
    connect(Text7, &platform::TextBox::KeyPress, this,
            [this](short &key) { key = edit7_("KP", key); });
    connect(Text7, &platform::TextBox::Change, this, &Secr::Text7_Change);
}

bool Secr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1 && event->type() == QEvent::FocusIn)
        DayGuard();
    // Enter passes from the payment method to the first line's account, as from every box of
    // the header; the digits typed next would otherwise choose another method.
    if (watched == Combo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (Text1[0]->Enabled())
                Text1[0]->SetFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void Secr::wireLines()
{
    for (int i = 0; i < PlaceCount; ++i) {
        edit1_[i] = app::BoxEditor(*Text1[i], QStringLiteral("N"), nullptr, Text2[i], 8, 0);
        edit2_[i] = app::BoxEditor(*Text2[i], QStringLiteral("N"), Text1[i], Text3[i], 9, 3);
        edit3_[i] = app::BoxEditor(*Text3[i], QStringLiteral("N"), Text2[i], nullptr, 9, 3);
        const std::array<std::pair<platform::TextBox *, app::BoxEdit *>, 3> boxes{
            {{Text1[i], &edit1_[i]}, {Text2[i], &edit2_[i]}, {Text3[i], &edit3_[i]}}};
        for (const auto &boxAndEdit : boxes) {
            platform::TextBox *box = boxAndEdit.first;
            app::BoxEdit *edit = boxAndEdit.second;
            connect(box, &platform::TextBox::Click, this, [this, box, edit] {
                if (box->hasFocus() && !DayGuard())
                    (*edit)("CK", 0);
            });
            connect(box, &platform::TextBox::GotFocus, this, [this, edit] {
                if (!DayGuard())
                    (*edit)("GF", 0);
            });
            connect(box, &platform::TextBox::KeyDown, this,
                    [edit](short &key, short) { key = (*edit)("KD", key); });
        }
        connect(Text1[i], &platform::TextBox::KeyPress, this,
                [this, i](short &key) { AccountKeyPress(i, key); });
        connect(Text1[i], &platform::TextBox::LostFocus, this, [this, i] { AccountLostFocus(i); });
        connect(Text2[i], &platform::TextBox::KeyPress, this,
                [this, i](short &key) { AmountKeyPress(i, true, key); });
        connect(Text3[i], &platform::TextBox::KeyPress, this,
                [this, i](short &key) { AmountKeyPress(i, false, key); });
        for (platform::TextBox *amount : {Text2[i], Text3[i]}) {
            connect(amount, &platform::TextBox::Change, this, [this] {
                if (BalanceLive)
                    UpdateBalance();
            });
        }
    }
}

// Every change of the day proposes the piece date while the header is not filled in or the day
// not accepted yet.
void Secr::Text6_Change()
{
    if (!WindowReady)
        return;
    if (!Text4->Text().trimmed().isEmpty() && !Text8->Text().trimmed().isEmpty() && DayValid)
        return;
    const app::AppState &s = app::St();
    if (!DayIsValid(LeadingInteger(Text6->Text()), s.EntryMonth, s.EntryYear))
        return;
    Frame7->setEnabled(true);
    setTabIndex(Text4, 0);
    setTabIndex(Text8, 1);
    setTabIndex(Text9, 2);
    setTabIndex(Combo1, 3);
    const QDate entryDate = EntryDate(Text6->Text(), s.EntryMonth, s.EntryYear);
    Text8->SetText(TextOfDate(entryDate.addDays(-ModelDelay)));
}

void Secr::Text6_LostFocus()
{
    if (!WindowReady)
        return;
    const app::AppState &s = app::St();
    if (DayIsValid(LeadingInteger(Text6->Text()), s.EntryMonth, s.EntryYear))
        DayValid = true;
}

// Each key of an account looks the account up: once it names an entry account of the chart, the
// focus goes on to the line's amount; a number that is no account keeps the focus.
void Secr::AccountKeyPress(int i, short &key)
{
    if (IsBalancingKey(key)) {
        BalancingKey(i);
        key = 0;
        return;
    }
    key = edit1_[i]("KP", key);
    const QString account = Text1[i]->Text().trimmed();
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    bool found = false;
    try {
        found = refdata::SeekEntryAccount(plancpt, account);
        Label2[i]->SetCaption(found ? plancpt.Field(fields::pclib).toString() : QString());
    } catch (const platform::db::DbError &) {
        Label2[i]->SetCaption(QString());
    }
    if (!found) {
        if (!account.isEmpty())
            Text1[i]->SetFocus();
        return;
    }
    platform::TextBox *debit = Text2[i];
    platform::TextBox *credit = Text3[i];
    if (debit->Enabled() && credit->Enabled()) {
        if (debit->Text() != NoAmountText())
            debit->SetFocus();
        else if (credit->Text() != NoAmountText())
            credit->SetFocus();
        else
            debit->SetFocus();
    } else if (debit->Enabled()) {
        debit->SetFocus();
    } else if (credit->Enabled()) {
        credit->SetFocus();
    }
}

void Secr::AccountLostFocus(int i)
{
    const QString account = Text1[i]->Text();
    if (refdata::NamesNoAccount(account)) {
        Label2[i]->SetCaption(QString());
        return;
    }
    try {
        if (!refdata::SeekEntryAccount(app::Rs(app::St().RsPlancpt), account.trimmed()))
            Label2[i]->SetCaption(QStringLiteral("ERREUR"));
    } catch (const platform::db::DbError &) {
    }
}

// A key in one amount box of a line drops the other side; two decimals typed at the end of the
// text move the focus on.
void Secr::AmountKeyPress(int i, bool debit, short &key)
{
    if (IsBalancingKey(key)) {
        BalancingKey(i);
        key = 0;
        return;
    }
    platform::TextBox *box = debit ? Text2[i] : Text3[i];
    platform::TextBox *other = debit ? Text3[i] : Text2[i];
    if (box->Text() == NoAmountText())
        box->SetText(QString());
    other->SetText(NoAmountText());
    key = (debit ? edit2_[i] : edit3_[i])("KP", key);

    const QString text = box->Text();
    if (text.size() < 3 || text.at(text.size() - 3) != QLatin1Char('.')
        || box->SelStart() != text.size())
        return;
    if (i == PlaceCount - 1) {
        if (Command5->Enabled())
            Command5->setFocus();
    } else if (PieceLoaded == 1 && !AddingLines) {
        if (Text2[i + 1]->Enabled())
            Text2[i + 1]->SetFocus();
        else if (Text3[i + 1]->Enabled())
            Text3[i + 1]->SetFocus();
    } else {
        Text1[i + 1]->SetFocus();
    }
}

void Secr::UpdateBalance()
{
    const auto places = Boxes().places;
    Balance b = BalanceOf(places);
    bool allowsSave = b.allowsSave();
    QString caption;
    if (AddingLines) {
        // The piece's balance: the lines it keeps and those added, which must hold an amount.
        // Kept lines whose sums leave the range never balance; the places' own sum is shown.
        const bool adds = b.debitCents != 0 || b.creditCents != 0;
        allowsSave = false;
        try {
            const Balance piece = BalanceOf(places, kept_);
            caption = BalanceCaption(piece.cents());
            b = piece;
            allowsSave = adds && b.debitCents == b.creditCents;
        } catch (const app::CentsOverflow &) {
        }
    }
    DebitCents = b.debitCents;
    CreditCents = b.creditCents;
    Label9->SetCaption(caption.isEmpty() ? BalanceCaption(b.cents()) : caption);
    // A piece changed in its header only keeps its lines whatever the six places show of them.
    Command5->SetEnabled(allowsSave || HeaderOnly);
}

// "S" on a line with an account and no amount puts there what balances the piece, then presses
// "Valider".
void Secr::BalancingKey(int i)
{
    const auto zero = [](const QString &text) {
        return text == NoAmountText() || BoxCents(text) == 0;
    };
    if (!zero(Text2[i]->Text()) || !zero(Text3[i]->Text()) || Text1[i]->Text().trimmed().isEmpty())
        return;
    if (CreditCents <= 0 && DebitCents <= 0)
        return;
    BalanceLive = false;
    if (DebitCents > CreditCents) {
        Text3[i]->SetText(app::AmountTextCents(app::DiffCents(DebitCents, CreditCents)));
        CreditCents = DebitCents;
    } else {
        Text2[i]->SetText(app::AmountTextCents(app::DiffCents(CreditCents, DebitCents)));
        DebitCents = CreditCents;
    }
    Label9->SetCaption(QStringLiteral("Solde = 0.00"));
    BalanceLive = true;
    Command5->SetEnabled(true);
    Command5_Click();
}

}   // namespace entry
