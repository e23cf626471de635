// Frmtextprint, "Mise en forme pour impression": the library's print dialog. In grid mode it
// prints or exports the grid of the module state, in text mode it prints the text file; the user
// may choose the printer and its font and tick grey bands behind the titles. Escape and the
// close box do what "Annuler" does.
#pragma once

#include "platform/forms/form.h"
#include "platform/forms/labels.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

namespace genlib {

class Frmtextprint : public platform::Form {
    Q_OBJECT
public:
    explicit Frmtextprint(QWidget *parent = nullptr);

    platform::Label *Label1;
    QGroupBox *Frame1;
    platform::Label *Label3;
    platform::Label *Label2;
    QPushButton *Command4;
    QPushButton *Command3;
    QCheckBox *Check1;
    QProgressBar *PgB;
    QGroupBox *Frame2;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command5;

    void Command1_Click();   // "Imprimer"
    void Command2_Click();   // "Annuler"
    void Command3_Click();   // "Imprimante..."
    void Command4_Click();   // "Police..."
    void Command5_Click();   // "Export.==> excel"

    // Back colour of the hidden box that gives the fixed cells their grey.
    static constexpr quint32 Text1BackColor = 0x00E0E0E0;

protected:
    void Form_Load() override;

private:
    void imprtexte();
    void imprgrille();
    void showPrinter();
    // Tells the user a print that failed, or where the file of a print to a PDF file is.
    void tellOutcome();
};

}   // namespace genlib
