// Lects "Ajout Modification modèle de pièce": adds a voucher model (AddMode True) or changes the
// current row of RsTypecr (AddMode False). Six lines of an account (typed, or picked in the chart
// of accounts), a side and an optional amount; "Ok" checks, writes and leaves the row written
// current in RsTypecr.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "refdata/voucher_models.h"

#include <array>

namespace refdata {

class Lects : public platform::Form {
    Q_OBJECT
public:
    static constexpr int LineCount = 6;
    template <typename T>
    using Lines = std::array<T *, LineCount>;

    explicit Lects(QWidget *parent = nullptr);

    platform::Frame *Frame2 = nullptr;           // "Ecriture type"
    platform::TextBox *Text4 = nullptr;          // model code
    platform::TextBox *Text5 = nullptr;          // operation label
    platform::ComboBox *Combo1 = nullptr;        // journal
    platform::ComboBox *Combo2 = nullptr;        // usual payment method
    platform::ComboBox *Combo3 = nullptr;        // delay in days
    Lines<platform::Frame> Frame4{};             // one frame per line
    Lines<platform::Label> Label1{};             // "Ligne n :"
    Lines<platform::TextBox> Text1{};            // account
    Lines<platform::CommandButton> Command3{};   // "Chercher"
    Lines<platform::Label> Label2{};             // the account's label
    // Option1 .. Option6: the side buttons of each line, index 0 "Débit :", 1 "Crédit :".
    std::array<std::array<platform::OptionButton *, 2>, LineCount> Option{};
    Lines<platform::TextBox> Text2{};              // debit amount
    Lines<platform::TextBox> Text3{};              // credit amount
    Lines<platform::CommandButton> Command4{};     // "réinit": clears the line
    platform::CommandButton *Command1 = nullptr;   // "Ok"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    // A click on a side button rearranges the line's amount boxes only while this is True.
    bool SidesReady = false;

    // The model as the boxes and lists hold it.
    ModelForm Model() const;

protected:
    void Form_Load() override;

private:
    void LoadModel();
    void SetSide(int line, Side side);
    void SideClicked(int line, Side side);
    void AmountKey(int line, Side side);
    void AccountKeyPress(int line);
    void AccountLostFocus(int line);
    void Command3_Click(int line);
    void Command4_Click(int line);
    void Command1_Click();
    void Command2_Click();

    // The mode read at load (AddMode), and the bookmark of the model being changed.
    bool adding_ = false;
    qint64 changedModel_ = 0;
};

}   // namespace refdata
