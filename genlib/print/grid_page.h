// The drawing state of one grid print run and its page primitives: the page header, the fill
// of a rectangle, the rules and the text of a block of cells. Internal to the grid printing.
#pragma once

#include "genlib/print/grid_print.h"

namespace genlib {

class GridPage {
public:
    GridPage(platform::Printer &printer, const platform::FlexGrid &grid, const GridPrintJob &job)
        : P(printer), G(grid), job(job)
    {}

    void entetepage();
    void fondgris();
    void traitligne();
    void imprlignes();
    void imprcellule(QString &text);

    platform::Printer &P;
    const platform::FlexGrid &G;
    const GridPrintJob &job;

    // The current rectangle and block.
    int CellLeft = 0, CellTop = 0, CellRight = 0, CellBottom = 0;
    QString BlockText;
    int BlockAlignment = 0;
    bool BlockJoinsRight = false;
    bool BlockContinuesLeft = false;
    bool CellContinuesLeft = false;
    platform::Color FillColour = 0;
    int PageRow = 0;
    int PageColumn = 0;
    QString PrintTime;
    double GridScale = 1;
};

}   // namespace genlib
