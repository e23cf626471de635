// A journal-like grid for the benchmarks that print or export one: a header row (date, piece,
// account, label, debit, credit), then lines of a month with amounts alternately in each column.
#pragma once

#include "platform/grid/flexgrid.h"

#include <QString>

namespace bench {

inline void FillJournalGrid(platform::FlexGrid &grid, int rows)
{
    grid.SetCols(6);
    grid.SetRows(rows + 1);
    grid.SetFixedRows(1);
    const char *titles[] = {"Date", "Pièce", "Compte", "Libellé", "Débit", "Crédit"};
    for (int c = 0; c < 6; ++c)
        grid.SetTextMatrix(0, c, QString::fromUtf8(titles[c]));
    for (int r = 1; r <= rows; ++r) {
        grid.SetTextMatrix(r, 0,
                           QStringLiteral("%1/03/2024").arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 1, QString::number(r / 4 + 1));
        grid.SetTextMatrix(r, 2, QStringLiteral("6%1").arg(r % 997, 5, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 3, QStringLiteral("Fournitures de bureau %1").arg(r % 50));
        grid.SetTextMatrix(r, 4 + r % 2, QString::number((r * 37 % 100000) / 100.0, 'f', 2));
    }
}

}   // namespace bench
