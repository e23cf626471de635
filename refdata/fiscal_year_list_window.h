// Lexo "Exercices": the fiscal years of the open dossier, the detail of the selected one, their
// creation, change and deletion through Lexon, and the choice of the working year ("OK"). The
// selected year is always the current row of RsExo.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

#include <QList>

namespace refdata {

class Lexo : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Lexo(QWidget *parent = nullptr);

    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame1 = nullptr;   // "Exercice": detail of the selected year
    platform::Label *Label2 = nullptr;   // the year's label
    platform::Label *Label1 = nullptr;   // "DE"
    platform::TextBox *adeb = nullptr;
    platform::TextBox *mdeb = nullptr;
    platform::Label *Label3 = nullptr;   // "A"
    platform::TextBox *afin = nullptr;
    platform::TextBox *mfin = nullptr;
    platform::Label *Label16 = nullptr;            // "Exercice clôturé"
    platform::Label *Label5 = nullptr;             // number of entry lines
    platform::Label *Label6 = nullptr;             // last expense piece
    platform::Label *Label7 = nullptr;             // last receipt piece
    platform::Frame *Frame3 = nullptr;             // "F.E.C."
    platform::Label *Label8 = nullptr;             // the FEC line
    platform::CommandButton *Command6 = nullptr;   // FEC generation
    platform::CommandButton *Command3 = nullptr;   // "Nouveau"
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command7 = nullptr;   // "?"
    platform::Label *Label4 = nullptr;             // "Vous avez deux exercices ouverts"

    // Window-level state (and GridReady).
    int YearRowCount = 0;
    int OpenYearCount = 0;
    QList<qint64> YearBookmarks;
    int LastCreatedYear = 0;

protected:
    void Form_Load() override;

private:
    void FillYearList();
    void GridClick();
    void ShowYearDetail();
    void FollowOpenYears();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Mg_DblClick();
    void Command6_Click();
    void LaunchFecGeneration(const QString &siren);
    void ShowFecLine();
};

}   // namespace refdata
