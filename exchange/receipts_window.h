// Fimportr "Importation d'écritures recettes": imports receipt entries from a ";"-separated file
// in two steps. "Lancer" checks the file against the column layout, the chart and the working
// year and shows every line in a grid with its faulty cells; once a check passes the button reads
// "importer" and writes the checked lines into the working year's receipts, then the window is
// back at its first step. The layout lives in the one row of table fic.
#pragma once

#include "exchange/receipts_check.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

#include <array>
#include <optional>

namespace exchange {

class Fimportr : public platform::Form {
    Q_OBJECT
public:
    explicit Fimportr(QWidget *parent = nullptr);

    platform::Frame *Frame2 = nullptr;   // "Fichier CSV : ordre des champs."
    platform::Label *Label1 = nullptr;   // "Champ"
    platform::Label *Label2 = nullptr;   // "Colonne (1 à N)"
    // Text[1] to Text[13]: the column of each field; Text[14] to Text[22]: the file's codes of
    // payment methods 1 to 9; Text[23]: the file's path. Text[0] is not used.
    std::array<platform::TextBox *, 24> Text{};
    platform::Label *Label25 = nullptr;   // "Codification des moyens de paiement"
    platform::Frame *Frame5 = nullptr;    // "Montant en centimes"
    platform::CheckBox *Check1 = nullptr;
    platform::ComboBox *Combo1 = nullptr;   // number of title lines
    platform::Label *Label30 = nullptr;
    platform::CommandButton *Command3 = nullptr;   // "Réinitialiser pour la facturation Tavrin"
    platform::Frame *Frame4 = nullptr;             // "Importer le fichier"
    platform::Label *Label29 = nullptr;
    platform::CommandButton *Command5 = nullptr;   // "Chercher"
    platform::FormTimer *Timer1 = nullptr;
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame3 = nullptr;    // "Diagnostic (nombre d'erreurs)"
    platform::Label *Labelex = nullptr;   // pieces of other fiscal years
    platform::Label *Label38 = nullptr;   // unbalanced pieces
    platform::Label *Label39 = nullptr;   // payment dates that differ within a piece
    platform::Label *Label28 = nullptr;   // unknown accounts
    platform::Label *Label32 = nullptr;   // payment dates absent or wrong
    platform::Label *Label34 = nullptr;   // debit and credit both 0, both filled or negative
    platform::Label *Label36 = nullptr;   // unknown payment-method codes
    platform::CommandButton *Command4 = nullptr;   // "Fermer la visu et retourner en saisie"
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command2 = nullptr;   // "Lancer", "relancer" or "importer"
    platform::CommandButton *Command1 = nullptr;   // "Annuler"
    platform::TextBox *Textcoul = nullptr;

    // Window state.
    QString ImportFilePath;
    bool LayoutChanged = false;
    // The layout's save at the last "Annuler" was refused and nothing was typed or saved since:
    // the next one leaves, saved or not.
    bool CloseRefused = false;
    int ImportStep = 0;   // 0 no check yet, 1 the last check found blocking faults, 2 it passed
    bool LoadFinished = false;
    // The last check that passed: what "importer" writes, once.
    std::optional<ReceiptsCheck> PassedCheck;

    // The layout the boxes show, read as the save reads them.
    ReceiptsLayout LayoutOfControls() const;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
    void SetDefaultLayout();
    // Keeps the boxes' layout in the dossier; false when the dossier refused it (the user was
    // told why).
    bool SaveLayout();
    void ShowLayout(const ReceiptsLayout &layout);
    void ShowCounts(const ReceiptsCheck *check);
    void BackToLayout();
    void ShowGrid(bool shown);
    void LayoutBoxChange();
    void CheckImportFile();
    void ImportFile();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};

}   // namespace exchange
