// Grid printing of the print dialog: fits the grid's columns to the page (shrunk by at most a
// tenth, otherwise over several pages side by side), cuts its rows into pages keeping short runs
// of merged cells together, repeats the fixed rows and columns on every page, and draws each
// page: header with the titles, grey fixed cells, coloured data cells, merged blocks and frame.
#pragma once

#include "platform/print/draw_surface.h"

#include <QString>
#include <functional>

namespace platform {
class FlexGrid;
class Printer;
}   // namespace platform

namespace genlib {

struct GridPrintJob {
    QString orientation;   // "P", "L", or anything else: chosen from the grid's width
    QString title1;        // in a box at the head of every page
    QString title2;
    QString establishment;                      // the dossier name, top left of every page
    bool greyBands = true;                      // grey band behind the first title
    platform::Color fixedColour = 0x00E0E0E0;   // fill of every fixed cell
    // The progress bar: its maximum is set once, then values.
    std::function<void(int maximum)> progressMax;
    std::function<void(int value)> progress;
};

// Prints the grid as one job on the printer. False when the fixed columns or rows leave no room
// on the page (the message has then been shown and nothing printed).
bool PrintGrid(platform::Printer &printer, const platform::FlexGrid &grid, const GridPrintJob &job);

// A number of minutes as an hours text: 845 -> "14h05", -75 -> "-1h15".
QString fheure(const QVariant &minutes);

}   // namespace genlib
