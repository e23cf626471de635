// The shared wiring of the grid windows.
#include "app/ui/grid_window.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "app/ui/grid_wheel.h"
#include "app/ui/leave.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/hooks.h"

#include <QFont>

namespace app::ui {

bool GridWindow::WheelHooked() const
{
    return wheel_ && wheel_->Hooked();
}

void GridWindow::HookWheel(platform::FlexGrid &grid)
{
    // GridWheel ignores a missing component itself.
    wheel_ = new GridWheel(this, grid, [this] { return GridReady; });
}

void GridWindow::TakePickMode(platform::CommandButton *ok, platform::CommandButton *cancel,
                              platform::CommandButton *done)
{
    OpenedAsPicker = app::St().PickMode;
    done->SetVisible(!OpenedAsPicker);
    ok->SetVisible(OpenedAsPicker);
    cancel->SetVisible(OpenedAsPicker);
    // A picker's "OK" is its default button: Enter on the grid or in the search box chooses.
    ok->SetDefault(OpenedAsPicker);
}

void GridWindow::PrintList(platform::FlexGrid &grid, const QString &title1, const QString &title2,
                           const std::function<void()> &restore, const QString &orientation)
{
    GridBusy busy(GridReady);
    const int row = grid.Row();
    const QFont gridFont = grid.Font();
    const QFont windowFont = font();
    {
        RedrawOff frozen(grid);
        try {
            if (genlib::_gen *library = app::GenLibrary()) {
                QVariant code = orientation, first = title1, second = title2;
                QVariant dossier;
                try {
                    dossier = app::Rs(app::St().RsDossier).Field(fields::Lib);
                } catch (const std::exception &) {
                    // No dossier name on the print.
                }
                library->msfgimpr(grid, code, first, second, &dossier);
            }
        } catch (const platform::ProgramEnded &) {
            throw;
        } catch (const std::exception &) {
            // The print dialog reports nothing of its own troubles.
        }
        grid.SetFont(gridFont);
        setFont(windowFont);
    }
    if (row < grid.Rows())
        grid.SetRow(row);
    if (restore)
        restore();
}

void GridWindow::Leave(bool result)
{
    LeaveClearingHelp(*this, result);
}

}   // namespace app::ui
