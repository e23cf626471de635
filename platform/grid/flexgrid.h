// The grid of every list window: a table of texts with fixed title rows and columns, widths and
// heights in twips (0 hides a row or column), alignments, merging of equal neighbouring texts,
// per-cell colours and bold, a current cell and a selection, and a top row. It lives without any
// window, so that a grid is built and read (and printed) headless; FlexGridView shows it.
//
// Storage is compact: the texts of all cells in one flat list, one small record per row and per
// column, and cell styles only for the rows that have any.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

// A row or column index outside the grid, or a shape the grid refuses.
struct GridError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

class FlexGrid : public QObject {
    Q_OBJECT
public:
    // Alignment codes of ColAlignment and CellAlignment.
    enum Alignment {
        AlignLeftTop,
        AlignLeftCenter,
        AlignLeftBottom,
        AlignCenterTop,
        AlignCenterCenter,
        AlignCenterBottom,
        AlignRightTop,
        AlignRightCenter,
        AlignRightBottom,
        // Right and middle for a text that starts with a digit, else left and middle.
        AlignGeneral
    };
    // MergeCells: which marked rows and columns merge equal neighbouring texts.
    enum Merge { MergeNever, MergeFree, MergeRestrictRows, MergeRestrictColumns, MergeRestrictAll };
    // FillStyle: whether a Cell* setting goes to the current cell or to the whole selection.
    enum Fill { FillSingle, FillRepeat };

    static constexpr int DefaultRowHeight = 240;   // twips
    static constexpr int DefaultColWidth = 960;    // twips

    explicit FlexGrid(QObject *parent = nullptr);
    ~FlexGrid() override;

    // Shape. Growing adds empty rows (columns) at the end; shrinking drops the last ones.
    int Rows() const { return rows_; }
    void SetRows(int rows);
    int Cols() const { return cols_; }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    // Texts.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    void SetTextMatrix(int row, int col, QString &&text);
    QString Text() const { return TextMatrix(row_, col_); }   // the current cell's
    void SetText(const QString &text);                        // current cell or selection
    // Inserts a row at index (-1: after the last row); the tab-separated parts of item fill its
    // cells from column 0. The rows from index on, with their heights and styles, move down.
    void AddItem(const QString &item, int index = -1);
    // Removes a row; the rows below move up. The last non-fixed row cannot be removed.
    void RemoveItem(int index);
    // Empties every cell and drops every cell style; shape, sizes and marks stay.
    void Clear();

    // Sizes in twips; 0 hides. A negative value gives back the default size. Index -1: all.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    // Alignments: ColAlignment for a column's cells, CellAlignment of the current cell (0 when the
    // cell has none of its own). Index -1: all columns.
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);

    // A column that holds the user's own texts (piece labels, account names, file names): there a
    // text with no room shows shortened with "…", whole in its tooltip, as in every column, and
    // that is what the column is meant to do; elsewhere a text the program writes must have room.
    bool ColUserText(int col) const;
    void SetColUserText(int col, bool userText);

    // Merging: in the rows and columns marked for it, neighbouring cells of equal text (empty
    // ones too) show as one cell. The mode is MergeFree unless set, so marking is enough.
    int MergeCells() const { return mergeCells_; }
    void SetMergeCells(int mode);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    // Whether the cell (row, col) shows as one with the cell below it or on its right.
    bool MergesDown(int row, int col) const;
    bool MergesRight(int row, int col) const;

    // Current cell and selection. Moving the current cell from code raises LeaveCell, then
    // EnterCell, RowColChange and SelChange at once, inside the call; it also collapses the
    // selection onto the new cell. Nothing is raised when the cell does not change.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style) { fillStyle_ = style == FillRepeat ? FillRepeat : FillSingle; }
    bool IsSelected(int row, int col) const;

    // Cell formats of the current cell; setting them applies to the selection when FillStyle is
    // FillRepeat. Colours are &H00BBGGRR& values; 0 is read back for a cell without its own.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    quint32 CellBackColor() const;
    void SetCellBackColor(quint32 colour);
    quint32 CellForeColor() const;
    void SetCellForeColor(quint32 colour);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);

    // Colours of one cell given by its place, without moving the current cell (no event).
    void SetCellBackColorAt(int row, int col, quint32 colour);
    void SetCellForeColorAt(int row, int col, quint32 colour);

    // Cell formats of any cell, as the view and the print read them.
    struct CellFormat {
        bool hasBack = false, hasFore = false, hasAlignment = false, bold = false;
        quint32 back = 0, fore = 0;
        int alignment = 0;
    };
    CellFormat CellFormatAt(int row, int col) const;
    bool HasCellFormats(int row) const;

    // Grid colours (&H00BBGGRR& or system colour values).
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 c)
    {
        backColor_ = c;
        changed();
    }
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 c)
    {
        foreColor_ = c;
        changed();
    }
    quint32 BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(quint32 c)
    {
        backColorFixed_ = c;
        changed();
    }
    quint32 ForeColorFixed() const { return foreColorFixed_; }
    void SetForeColorFixed(quint32 c)
    {
        foreColorFixed_ = c;
        changed();
    }
    quint32 BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(quint32 c)
    {
        backColorSel_ = c;
        changed();
    }
    quint32 ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(quint32 c)
    {
        foreColorSel_ = c;
        changed();
    }
    quint32 BackColorBkg() const { return backColorBkg_; }
    void SetBackColorBkg(quint32 c)
    {
        backColorBkg_ = c;
        changed();
    }
    quint32 GridColor() const { return gridColor_; }
    void SetGridColor(quint32 c)
    {
        gridColor_ = c;
        changed();
    }
    quint32 GridColorFixed() const { return gridColorFixed_; }
    void SetGridColorFixed(quint32 c)
    {
        gridColorFixed_ = c;
        changed();
    }

    // Font of the whole grid; bold cells take its bold variant.
    QFont Font() const { return font_; }
    void SetFont(const QFont &font)
    {
        font_ = font;
        changed();
    }
    QString FontName() const { return font_.family(); }
    void SetFontName(const QString &name);
    double FontSize() const { return font_.pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void SetFontBold(bool bold);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap)
    {
        wordWrap_ = wrap;
        changed();
    }

    // Drawing on or off: while off the view does not repaint; switching it on repaints once.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);

    // Mouse pointer shown over the grid: 0 default, 1 arrow, 2 cross, 3 I-beam, 4 icon (a move
    // being made), 11 hourglass.
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

    // Scrolling and positions. TopRow is the first scrolling row shown under the fixed rows and
    // LeftCol the first scrolling column; both stay where the last rows (columns) still fill the
    // view. Positions are in twips from the grid's top-left corner, as the view shows the grid.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int RowPos(int row) const;
    int ColPos(int col) const;
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    // Row and column under the mouse at its last move over the view; -1 outside any cell.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // --- For the view -------------------------------------------------------------------------
    // Size of the area where the cells are drawn, in pixels; 0 (no view) lets TopRow and LeftCol
    // go up to the last row and column.
    void SetClientSize(int widthPx, int heightPx);
    int ClientWidth() const { return clientW_; }
    int ClientHeight() const { return clientH_; }
    // Pixel sizes and offsets: a row's top from the top of row 0 (all rows laid end to end).
    int RowHeightPx(int row) const;
    int ColWidthPx(int col) const;
    int RowTopPx(int row) const;
    int ColLeftPx(int col) const;
    int FixedRowsHeightPx() const { return RowTopPx(fixedRows_); }
    int FixedColsWidthPx() const { return ColLeftPx(fixedCols_); }
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // Row and column at a point of the client area, in pixels; -1 outside any cell.
    int RowAtPx(int y) const;
    int ColAtPx(int x) const;
    void SetMousePosition(int row, int col)
    {
        mouseRow_ = row;
        mouseCol_ = col;
    }
    // Changes waiting for the view: Content (repaint) and Layout (sizes, shape, scrolling).
    enum Pending { Content = 1, Layout = 2 };
    int TakePending();

signals:
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void SelChange();
    // Raised by the view.
    void Click();
    void DblClick();
    // Enter pressed on the grid (KeyAscii 13). A handler that sets the key to 0 swallows it;
    // otherwise it goes on to the window, which presses its default button if it has one.
    void KeyPress(short &KeyAscii);
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in twips from the
    // grid's top-left corner.
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    // Something shown changed (emitted once until the view takes the pending changes).
    void Changed();

private:
    friend class FlexGridView;   // moves the current cell and the selection as the user does
    struct CellStyle;
    struct RowStyles;
    struct RowInfo;
    struct ColInfo {
        int width = -1;   // twips; -1 default
        int alignment = AlignGeneral;
        bool merge = false;
        bool userText = false;
    };

    void checkRow(int row) const;
    void checkCol(int col) const;
    void moveCurrent(int row, int col);
    template <typename Fn>
    void forEachTarget(Fn fn);
    CellStyle &styleFor(int row, int col);
    const CellStyle *findStyle(int row, int col) const;
    void rowsChanged(int fromRow);
    void colsChanged(int fromCol);
    void clampScroll();
    void changed(int what = Content);
    qsizetype at(int row, int col) const { return qsizetype(row) * cols_ + col; }

    int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
    QList<QString> texts_;
    std::vector<RowInfo> rowInfo_;
    std::vector<ColInfo> colInfo_;
    // Pixel offsets laid end to end, computed lazily up to the first row (column) whose size
    // changed: reading the positions of the rows in view costs nothing more than those rows.
    mutable std::vector<int> rowTop_ = std::vector<int>(1), colLeft_ = std::vector<int>(1);
    mutable int rowTopValid_ = 0, colLeftValid_ = 0;

    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0, topRow_ = 0, leftCol_ = 0;
    int mergeCells_ = MergeFree, fillStyle_ = FillSingle, mousePointer_ = 0;
    int mouseRow_ = -1, mouseCol_ = -1;
    int clientW_ = 0, clientH_ = 0;
    bool redraw_ = true, wordWrap_ = false;
    int pending_ = 0, deferred_ = 0;
    QFont font_;
    quint32 backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_,
        backColorBkg_, gridColor_, gridColorFixed_;
};

}   // namespace platform
