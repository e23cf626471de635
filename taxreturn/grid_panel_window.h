// The frame the 2035-A return (V2035) and the balance windows (Vbal, Vbali) share, each control
// at its design place in twips: the progress bar at the top right, the grid down the left, beside
// it a panel for the row entered (bold, red caption; two centred labels and "Voir le détail"),
// and below the panel the frame of "Imprimer" and "Fermer", which closes the window. On a tall
// screen the window, the grid and the panel grow in height and the buttons' frame moves down.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

namespace taxreturn {

class GridPanelWindow : public app::ui::GridWindow {
    Q_OBJECT
public:
    platform::ProgressBar *Pgb = nullptr;
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame3 = nullptr;             // the panel of the row entered
    platform::Label *Label1 = nullptr;             // what the row shows: a code, a number
    platform::Label *Label2 = nullptr;             // its label
    platform::CommandButton *Command2 = nullptr;   // "Voir le détail"
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command3 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "Fermer"

protected:
    // Where the panel's parts stand, in twips; the panel always ends where the buttons' frame
    // begins.
    struct PanelDesign {
        QString caption;
        int top = 0;           // the panel's top in the window
        int labelHeight = 0;   // Label2's height
        int detailTop = 0;     // the top of "Voir le détail" in the panel
    };

    // Sizes the window and builds the progress bar and the grid; everything right of the grid
    // stands `widening` twips further right than in the design.
    GridPanelWindow(QWidget *parent, int widening);
    // Builds the panel and the buttons' frame. The window's own controls built between the
    // constructor and this call come between the grid and the panel in the Tab order.
    void BuildPanel(const PanelDesign &design);
    // The load step of the growth with the screen (app::ui::ReturnGrowth): taller only.
    void GrowWithScreen();

private:
    int widening_ = 0;
};

}   // namespace taxreturn
