// Vjourd "Visualisation pièce comptable": one piece shown read-only, with its header, every one
// of its lines (account, account label, amount on its side) and its balance. The caller leaves
// RsEcr on a line of the piece and JournalCode on its journal; "Terminer" closes it with
// DialogResult False. It changes no data.
#pragma once

#include "ledgers/piece_view.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

#include <vector>

class QVBoxLayout;

namespace ledgers {

class Vjourd : public platform::Form {
    Q_OBJECT
public:
    explicit Vjourd(QWidget *parent = nullptr);

    platform::Label *Label10 = nullptr;            // journal and month
    platform::Frame *Frame1 = nullptr;             // "Jour"
    platform::TextBox *Text6 = nullptr;            // day
    platform::TextBox *Text4 = nullptr;            // piece label
    platform::TextBox *Text8 = nullptr;            // piece date
    platform::TextBox *Text9 = nullptr;            // reference
    platform::TextBox *Text7 = nullptr;            // payment method
    platform::Frame *Frame2 = nullptr;             // "Pièce :"
    platform::TextBox *Text5 = nullptr;            // piece number
    platform::Label *Label9 = nullptr;             // balance
    platform::CommandButton *Command6 = nullptr;   // "Terminer"

    // One frame per line of the piece, in line order.
    std::vector<platform::Frame *> Frame4;
    std::vector<platform::Label *> Label1;    // "Ligne n :"
    std::vector<platform::TextBox *> Text1;   // account
    std::vector<platform::Label *> Label2;    // account label
    std::vector<platform::TextBox *> Text2;   // debit
    std::vector<platform::TextBox *> Text3;   // credit

    int ViewedPieceNumber = 0;
    PieceView Piece;

protected:
    void Form_Load() override;

private:
    void ShowPieceLines();
    void ShowPieceBalance();

    QVBoxLayout *linesLayout_ = nullptr;
};

}   // namespace ledgers
