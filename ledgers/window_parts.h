// Parts that the journal, ledger and account detail windows build alike: the thin progress bar
// of their builds, the grid view at its design size, the frame of "Imprimer" and "Fermer", the
// window's margins and the grid's look.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

#include <QFont>

class QLayout;
namespace app::ui {
class BuildProgress;
}

namespace ledgers {

// The title line above the grid: bold, centred, dark red.
platform::Label *NewTitleLabel(QWidget *parent, const QString &caption = QString());
// Hidden until a build shows it; 3675 x 135 twips.
platform::ProgressBar *NewProgressBar(QWidget *parent);
// A build that walks the year in date order reports the days reached within the working year
// (the current row of RsExo); nothing when there is no working year.
void OverWorkingYear(app::ui::BuildProgress &progress);
// A grid view that takes the room the window's layout leaves it: the window has a fixed size, so
// a minimum of the grid's own would push the side panel out of it.
platform::FlexGridView *NewGridView(QWidget *parent);
// Gives the window's outer layout margins and spacing of 4 pixels: the grid and its side panel
// at their design widths then fit a screen of 800 pixels (the toolkit's margins of 11 pixels
// and spacing of 6 would make the window wider than the screen).
void SetWindowMargins(QLayout *layout);
// A frame without caption holding the bold buttons "Imprimer" and "Fermer", one above the other.
platform::Frame *NewPrintCloseFrame(QWidget *parent, platform::CommandButton *&print,
                                    platform::CommandButton *&close);

// The small font of the panels' labels: Carlito (metric twin of Calibri) 8.25 points.
QFont PanelFont();

// Two rows, `cols` columns of which `fixedCols` are fixed, one fixed row; grid lines &H00C0C0C0&
// and the empty area beyond the cells &H00FFC0C0&.
void ShapeGrid(platform::FlexGrid &grid, int cols, int fixedCols);

}   // namespace ledgers
