// The frame the 2035-A return (V2035) and the balance windows (Vbal, Vbali) share, each control
// at its design place in twips: the progress bar at the top right, the grid down the left, beside
// it a panel for the row entered (bold, red caption; two centred labels and "Voir le détail"),
// and below the panel the frame of "Imprimer" and "Fermer", which closes the window. On a tall
// screen the window, the grid and the panel grow in height and the buttons' frame moves down.
//
// The frame also runs what the windows do alike: the load (caption, growth, grid layout), the
// build of the grid on a timer with the progress bar, the panel following the row entered and the
// print of the grid. Each window says what differs through the hooks below.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

#include <QSet>
#include <vector>

namespace app::ui {
class BuildProgress;
}

namespace taxreturn {

// The label of the working fiscal year (the current row of RsExo).
QString WorkingYearLabel();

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
    platform::FormTimer *Timer1 = nullptr;         // starts the build once the window shows

    // The table row shown on each grid row, 0 where none.
    std::vector<qint64> RowBookmarks;
    // The panel follows the grid only while true: not during the build or the print.
    bool CellTracking = false;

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
    // stands `widening` twips further right than in the design. `lastCol` is the grid's last
    // column, up to which a row entered is selected.
    GridPanelWindow(QWidget *parent, int widening, int lastCol);
    // Builds the panel and the buttons' frame. The window's own controls built between the
    // constructor and this call come between the grid and the panel in the Tab order.
    void BuildPanel(const PanelDesign &design);
    // The column right of the grid that the panel and the buttons' frame fill, in twips: its
    // left (the widening included) and its width.
    int SideLeft() const;
    static constexpr int SideWidth = 2655;

    // Empties HelpPage, hooks the wheel, hides the panel, then in steps: the caption, the growth
    // with the screen, the grid's layout; the build starts on the timer.
    void Form_Load() override;

    // The hooks. The caption set at load.
    virtual QString LoadCaption() = 0;
    // The grid's layout, at load.
    virtual void InitGrid() = 0;
    // Fills the grid, stepping `progress`; returns the table row of each grid row.
    virtual std::vector<qint64> Fill(app::ui::BuildProgress *progress) = 0;
    // The wheel scrolls the grid while GridReady; this sets it at load. By default the wheel
    // works from the start once the window has been built in this run.
    virtual bool WheelReadyAtLoad() const { return BuiltOnce(); }
    // Called when the build failed, before the error goes on.
    virtual void BuildFailed() {}
    // `row` was entered: true when the window hands the current row on instead (the panel then
    // follows the row it handed on to).
    virtual bool HandsRowOn(int row)
    {
        Q_UNUSED(row);
        return false;
    }
    // Shows grid row `row`, whose table row is `bookmark` (0 where none), in the panel.
    virtual void ShowRow(int row, qint64 bookmark) = 0;
    // The selection is narrowed to column 0 while the grid prints.
    virtual bool NarrowSelectionForPrint() const { return true; }
    // Prints the grid, titled with the caption.
    virtual void PrintGrid();

    // The window has been built in this run (each window class counts apart).
    bool BuiltOnce() const;

private:
    // The load step of the growth with the screen (app::ui::ReturnGrowth): taller only.
    void GrowWithScreen();
    void Timer1_Timer();
    void Mg_EnterCell();
    void Command3_Click();

    int widening_ = 0;
    int lastCol_ = 0;
    // The windows built once in this run, by name: their wheel works from the start.
    static QSet<QString> builtOnce_;
};

}   // namespace taxreturn
