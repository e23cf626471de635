// V2035 "N° 2035-A": the 2035-A return of the working fiscal year, read-only: the receipts lines
// with their sub-lines, the receipts linked to no line, the receipts total, the same for
// expenses, and the result. The panel "Ligne/Rubrique" names the line of the row entered and
// opens the accounts behind it (Vbali); "Imprimer" prints the grid, "Fermer" closes.
#pragma once

#include "taxreturn/grid_panel_window.h"

namespace taxreturn {

// The panel "Ligne/Rubrique" (Frame3) shows the line code (Label1) and the line label (Label2).
// RowBookmarks holds the a2035 row of each grid row.
class V2035 : public GridPanelWindow {
    Q_OBJECT
public:
    explicit V2035(QWidget *parent = nullptr);

protected:
    QString LoadCaption() override;
    void InitGrid() override;
    std::vector<qint64> Fill(app::ui::BuildProgress *progress) override;
    // The wheel works once the computation has ended, even in error.
    void BuildFailed() override { GridReady = true; }
    void ShowRow(int row, qint64 bookmark) override;
};

}   // namespace taxreturn
