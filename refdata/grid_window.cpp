// The shared wiring of the reference data's grid windows.
#include "refdata/grid_window.h"

#include "app/grid_wheel.h"
#include "app/library.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

#include <QFont>

namespace refdata {

// True only when a wheel object was created by HookWheel and reports itself hooked; before
// HookWheel has run this is false.
bool GridWindow::WheelHooked() const
{
    return wheel_ && wheel_->Hooked();
}

void GridWindow::HookWheel(platform::FlexGrid &grid)
{
    // The wheel's readiness test reads GridReady each time it is called, so scrolling starts and
    // stops with GridReady without any further call here.
    LoadStep([this, &grid] {
        wheel_ = new app::GridWheel(this, grid, [this] { return GridReady; });
    });
}

void GridWindow::TakePickMode(platform::CommandButton *ok, platform::CommandButton *cancel,
                              platform::CommandButton *done)
{
    // The mode is read once, at load: later changes to PickMode do not move the buttons of a
    // window already open.
    OpenedAsPicker = app::St().PickMode;
    done->SetVisible(!OpenedAsPicker);
    ok->SetVisible(OpenedAsPicker);
    cancel->SetVisible(OpenedAsPicker);
}

void GridWindow::PrintList(platform::FlexGrid &grid, const QString &title1, const QString &title2,
                           const std::function<void()> &restore)
{
    GridReady = false;
    const int row = grid.Row();
    grid.SetRedraw(false);
    // Both fonts are saved before the library's print dialog runs, because that dialog may change
    // them; they are set back below whether or not printing succeeded.
    const QFont gridFont = grid.Font();
    const QFont windowFont = font();
    try {
        if (genlib::_gen *library = app::GenLibrary()) {
            QVariant orientation = QStringLiteral("P"), first = title1, second = title2, dossier;
            LoadStep([&dossier] {
                dossier = app::Rs(app::St().RsDossier).Field(QStringLiteral("Lib"));
            });
            library->msfgimpr(grid, orientation, first, second, &dossier);
        }
    } catch (const platform::ProgramEnded &) {
        // The program's end is passed on, so it is not swallowed by the catch below it.
        throw;
    } catch (const std::exception &) {
        // The print dialog reports nothing of its own troubles.
    }
    grid.SetFont(gridFont);
    setFont(windowFont);
    grid.SetRedraw(true);
    // The saved row is restored only while it still exists in the grid.
    if (row < grid.Rows())
        grid.SetRow(row);
    if (restore)
        restore();
    GridReady = true;
}

void GridWindow::Leave(bool result)
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    // DialogResult is set before the window hides, so the caller that showed it modally finds the
    // result as soon as control returns.
    s.DialogResult = result;
    Hide();
}

} // namespace refdata
