// Secr: voucher models (typed code or picked in the model list), the inversion of the piece,
// the account search of a line and the reset of the line boxes.
#include "entry/voucher_entry_window.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/load_step.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

namespace entry {
namespace {}   // namespace

// When the box is empty, the model's label replaces it. Otherwise the label the user typed, saved
// when the box last lost the focus, is joined to the model's label by two spaces and padded and
// cut to 30 characters. "Loyer" and "Mars" give "Loyer  Mars" followed by spaces. Because the
// typed label is used rather than the box's text, a second model replaces the first model's label
// instead of adding to it.
void Secr::ApplyLabel(const QString &modelLabel)
{
    if (Text4->Text().isEmpty())
        Text4->SetText(modelLabel);
    else
        Text4->SetText(
            (TypedLabel + QStringLiteral("  ") + modelLabel + QString(30, QLatin1Char(' ')))
                .left(30));
}

void Secr::ApplyModelLine(const QVariant &account, const QVariant &side, const QVariant &amount,
                          int i)
{
    // A null account or one naming the unused account leaves the line locked and empty.
    const QString number = account.isNull() ? QString() : account.toString();
    const bool used = !number.trimmed().isEmpty() && number != refdata::UnusedAccount();
    if (!used) {
        lockEmptyLine(i);
        // The label of the line's former account goes with it.
        Label2[i]->SetCaption(QString());
        return;
    }
    Text1[i]->SetText(number);
    setLocked(Text1[i], false);
    showAccountLabel(i, number, QString());
    const bool debit = app::IsDebitSide(side);
    platform::TextBox *open = debit ? Text2[i] : Text3[i];
    platform::TextBox *closed = debit ? Text3[i] : Text2[i];
    // "0.00" is written first, so a null or zero model amount still shows an open amount for the
    // user to fill.
    open->SetText(QStringLiteral("0.00"));
    const double value = amount.isNull() ? 0.0 : amount.toDouble();
    if (value != 0)
        open->SetText(app::AmountText(value));
    setLocked(open, false);
    closed->SetText(NoAmountText());
    setLocked(closed, true);
}

// The current row of RsTypecr onto the window: label, then the six lines, then the balance.
void Secr::ApplyModel(bool picked)
{
    // The current row must already be the model: Text7_Change seeks it and Command1_Click's pick
    // leaves it there.
    const platform::db::Recordset &typecr = app::Rs(app::St().RsTypecr);
    // Balance updates stay off while the six lines are written, so each amount change does not
    // recompute it. UpdateBalance then runs once at the end.
    BalanceLive = false;
    // With a loaded piece, two decimals typed in an amount move the focus to the next line's
    // amount rather than to its account.
    PieceLoaded = 1;
    app::ui::LoadStep([&] { ApplyLabel(typecr.Field(fields::libec).toString()); });
    for (int n = 1; n <= PlaceCount; ++n) {
        app::ui::LoadStep([&] {
            // The model's fields are numbered 1 to 6 and the places 0 to 5.
            ApplyModelLine(typecr.Field(fields::nocp(n)), typecr.Field(fields::sens(n)),
                           typecr.Field(fields::mont(n)), n - 1);
        });
    }
    BalanceLive = true;
    UpdateBalance();
    if (Command5->Enabled())
        Command5->setFocus();
    else
        rearrangeTabs(picked ? 4 : 5);
}

void Secr::Command1_Click()
{
    app::AppState &s = app::St();
    const bool ready = WindowReady;
    // While the pick window is open, the day guard and the day's Change handler stay silent.
    // AddMode is saved and put back, so whatever that window does to it does not reach this piece.
    WindowReady = false;
    s.PickKey = Text7->Text();
    s.PickMode = true;
    const bool addMode = s.AddMode;
    const bool shown = app::ShowWindow(app::windows::Lect);
    s.AddMode = addMode;
    if (shown && s.DialogResult) {
        app::ui::LoadStep([&] {
            const platform::db::Recordset &typecr = app::Rs(s.RsTypecr);
            BalanceLive = false;
            // BalanceLive is false here, so the Change of Text7 skips its own seek. The model is
            // then applied once, by ApplyModel(true).
            Text7->SetText(typecr.Field(fields::typec).toString());
            ModelDelay = int(typecr.Field(fields::delai).toLongLong());
            const int mp = int(typecr.Field(fields::mp).toLongLong());
            // The model stores the payment method from 1. A model value of 2 selects entry 1, and
            // 0 or less selects none (-1).
            Combo1->SetListIndex(mp > 0 ? mp - 1 : -1);
            PaymentIndex = mp > 0 ? mp - 1 : -1;
            ApplyModel(true);
        });
    }
    WindowReady = ready;
    if (!DayValid && WindowReady)
        Text6->SetFocus();
}

// Each keystroke in the model code seeks it. The model applies as soon as the text names a model;
// a text with no match leaves the window as it was.
void Secr::Text7_Change()
{
    if (BalanceLive) {
        const bool ready = WindowReady;
        WindowReady = false;
        app::ui::LoadStep([&] {
            platform::db::Recordset &typecr = app::Rs(app::St().RsTypecr);
            typecr.Seek(QStringLiteral("="), {Text7->Text()});
            if (!typecr.NoMatch())
                ApplyModel(false);
        });
        WindowReady = ready;
    }
    if (!DayValid && WindowReady)
        Text6->SetFocus();
}

// "Inverser l'écriture": debits become credits and credits debits, locks and colours with them.
void Secr::Command2_Click()
{
    BalanceLive = false;
    // The text, the enabled state and the palette are swapped together, so a locked side stays
    // locked on its new side.
    for (int i = 0; i < PlaceCount; ++i) {
        const QString debit = Text2[i]->Text();
        const bool debitEnabled = Text2[i]->isEnabled();
        const QPalette debitPalette = Text2[i]->palette();
        Text2[i]->SetText(Text3[i]->Text());
        Text2[i]->setEnabled(Text3[i]->isEnabled());
        Text2[i]->setPalette(Text3[i]->palette());
        Text3[i]->SetText(debit);
        Text3[i]->setEnabled(debitEnabled);
        Text3[i]->setPalette(debitPalette);
    }
    // rearrangeTabs can return null, and then no box is given the focus.
    if (QWidget *first = rearrangeTabs(0))
        first->setFocus();
    BalanceLive = true;
    UpdateBalance();
}

// "Chercher": an account of the chart of accounts for line i.
void Secr::Command3_Click(int i)
{
    app::AppState &s = app::St();
    s.PickMode = true;
    // A line can be searched only when it is the first one or when the line above holds an
    // account.
    bool allowed = i == 0 || !Text1[i - 1]->Text().trimmed().isEmpty();
    if (!DayValid && WindowReady) {
        allowed = false;
        platform::MsgBox(QString::fromUtf8("Jour écriture non saisi ou erroné!"));
        Text6->SetFocus();
    }
    if (!allowed) {
        platform::Beep();
        return;
    }
    const QString key = Text1[i]->Text().trimmed();
    // The placeholder of an empty amount and the unused account are not passed as search keys; the
    // chart opens with no key.
    s.PickKey = key == NoAmountText() || key == refdata::UnusedAccount() ? QString() : key;
    const bool addMode = s.AddMode;
    const bool shown = app::ShowWindow(app::windows::Plancp);
    s.AddMode = addMode;
    if (shown && s.DialogResult) {
        app::ui::LoadStep([&] {
            const platform::db::Recordset &plancpt = app::Rs(s.RsPlancpt);
            Text1[i]->SetText(plancpt.Field(fields::numcp).toString());
            Label2[i]->SetCaption(plancpt.Field(fields::pclib).toString());
        });
        setLineLocked(i, false);
    } else {
        // A cancelled pick clears the line's label but keeps its account text.
        Label2[i]->SetCaption(QString());
    }
}

// "Réinitialiser le masque": every line box usable again, texts untouched.
void Secr::Command4_Click()
{
    BalanceLive = false;
    for (int i = 0; i < PlaceCount; ++i) {
        setLineLocked(i, false);
    }
    if (QWidget *first = rearrangeTabs(0))
        first->setFocus();
    // Back to 0, two decimals typed in an amount send the focus to the next line's account again.
    PieceLoaded = 0;
    BalanceLive = true;
    UpdateBalance();
}

}   // namespace entry
