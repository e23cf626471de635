// Secr "Saisie pièce comptable": the entry of one piece of the expenses ("DP") or receipts ("RC")
// journal on six line places, for the journal month EntryMonth / EntryYear of the working year.
// AddMode True: a new piece, numbered next in its journal. AddMode False: the piece of the
// current RsEcr line; a draft piece is rewritten whole, a piece holding a validated line (or lines
// the six places cannot show) only in its label, piece date, reference and payment method, but
// for a piece that does not balance: a validated one the places show is completed on them and
// validated again; one they cannot show keeps its lines, and the places take lines to add to it.
// "Valider" checks and writes the piece, sets DialogResult True and leaves RsEcr on index ecr01
// and on the first line written; "Annuler" sets DialogResult False. The caller unloads it.
#pragma once

#include "app/library.h"
#include "entry/piece_checks.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

#include <QColor>
#include <QList>
#include <QVariant>
#include <array>
#include <functional>

namespace entry {

class Secr : public platform::Form {
    Q_OBJECT
public:
    template <typename T>
    using Places = std::array<T *, PlaceCount>;

    explicit Secr(QWidget *parent = nullptr);

    platform::Frame *Frame3 = nullptr;
    platform::Label *Label10 = nullptr;   // journal month title
    platform::Frame *Frame6 = nullptr;    // "JOUR"
    platform::TextBox *Text6 = nullptr;   // day
    platform::Frame *Frame7 = nullptr;    // piece header
    platform::Label *Label6 = nullptr;
    platform::TextBox *Text4 = nullptr;   // label
    platform::Label *Label13 = nullptr;
    platform::TextBox *Text8 = nullptr;   // piece date
    platform::Label *Label14 = nullptr;
    platform::TextBox *Text9 = nullptr;   // reference
    platform::Label *Label15 = nullptr;
    platform::ComboBox *Combo1 = nullptr;   // payment method
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    platform::Label *Label5 = nullptr;
    Places<platform::Frame> Frame4{};
    Places<platform::Label> Label1{};             // "Ligne n :"
    Places<platform::TextBox> Text1{};            // account
    Places<platform::CommandButton> Command3{};   // "Chercher"
    Places<platform::TextBox> Text2{};            // debit
    Places<platform::TextBox> Text3{};            // credit
    Places<platform::Label> Label2{};             // the account's label
    platform::Frame *Frame1 = nullptr;            // voucher models and tools
    platform::Label *Label12 = nullptr;
    platform::TextBox *Text7 = nullptr;            // model code
    platform::CommandButton *Command1 = nullptr;   // "Chercher le modèle"
    platform::CommandButton *Command2 = nullptr;   // "Inverser l'écriture"
    platform::CommandButton *Command4 = nullptr;   // "Réinitialiser le masque"
    platform::Frame *Frame5 = nullptr;             // "Astuce"
    platform::Label *Label11 = nullptr;
    platform::Frame *Frame2 = nullptr;
    platform::Label *Label7 = nullptr;
    platform::TextBox *Text5 = nullptr;            // piece number, shown only
    platform::Label *Label9 = nullptr;             // balance
    platform::CommandButton *Command5 = nullptr;   // "Valider"
    platform::CommandButton *Command6 = nullptr;   // "Annuler"
    platform::CommandButton *Command7 = nullptr;   // "?"
    platform::Label *Label8 = nullptr;             // validated piece notice
    platform::FormTimer *Timer1 = nullptr;

    // State of the window.
    int PieceNumber = 0;
    int PieceLoaded = 0;
    bool ValidatedPiece = false;
    bool DayValid = false;
    bool WindowReady = false;
    bool BalanceLive = false;
    int PaymentIndex = -1;
    int ModelDelay = 0;
    QString TypedLabel;
    qint64 DebitCents = 0;
    qint64 CreditCents = 0;
    // Only the header can change: a validated piece, or a piece the six places cannot show whole.
    bool HeaderOnly = false;
    // A validated piece that does not balance, completed on its places and validated again.
    bool Mending = false;
    // A piece that does not balance and that the places cannot show: they take the lines added
    // to it, under its header.
    bool AddingLines = false;

    // What the boxes hold, as the checks and the save read them.
    PieceBoxes Boxes() const;
    // The controls in tab order, as the window last arranged them.
    const QList<QWidget *> &TabOrder() const { return tabOrder_; }
    // Background of a box: the usable one, or the locked grey.
    static QColor LockedColor();
    QColor UsableColor() const;

    void UpdateBalance();
    void LoadPiece();
    void ApplyModelLine(const QVariant &account, const QVariant &side, const QVariant &amount,
                        int i);

    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click(int i);
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void wireHeader();
    void wireLines();
    void setTabIndex(QWidget *control, int position);
    void applyTabOrder();
    // Each enabled amount box in turn to position n + offset; label n + 1, "Valider" n + 2.
    // Returns the first enabled amount box.
    QWidget *rearrangeTabs(int offset);
    void setLocked(QWidget *box, bool locked);
    void lockDisabledBoxes();
    void setLineLocked(int i, bool locked);   // account, debit and credit of line i
    void lockEmptyLine(int i);
    bool DayGuard();

    void Text6_Change();
    void Text6_LostFocus();
    void Text7_Change();
    void AccountKeyPress(int i, short &key);
    void AccountLostFocus(int i);
    void AmountKeyPress(int i, bool debit, short &key);
    void BalancingKey(int i);
    void ApplyModel(bool picked);
    void ApplyLabel(const QString &modelLabel);

    void SavePiece();
    void SaveValidatedPieceHeader();
    // The journal month and the chart the piece is checked against.
    PieceContext checkContext() const;
    // Puts the account boxes the checks emptied back into the window.
    void takeBackAccounts(const PieceBoxes &checked);
    // Runs the write; DialogResult True and the window hides only when it went through.
    void finishSave(const std::function<void()> &write);
    // The chart's label of the account on line i, `missing` when the chart has no such account.
    void showAccountLabel(int i, const QString &account, const QString &missing);

    bool adding_ = false;
    bool numbersSpent_ = false;   // adding, and the journal has no number left
    PieceBoxes loaded_;           // the header as it was loaded, for the limited rewrite
    qint64 loadedRow_ = 0;        // the line whose header was loaded, which lines added take
    Balance kept_;   // the debits and credits of the lines a piece keeps beside its places
    QList<QWidget *> tabOrder_;
    app::BoxEdit edit6_, edit4_, edit8_, edit9_, edit7_;
    std::array<app::BoxEdit, PlaceCount> edit1_, edit2_, edit3_;
};

}   // namespace entry
