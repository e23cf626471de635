// A grid as text, to compare what a window shows with a fresh build from the file.
#pragma once

#include "platform/grid/flexgrid.h"

#include <QStringList>

namespace testsupport {

// Every cell of a grid, row by row, with each row's height.
inline QStringList GridPicture(const platform::FlexGrid &g)
{
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells{QString::number(g.RowHeight(r))};
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

}   // namespace testsupport
