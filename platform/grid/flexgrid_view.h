// The window control that shows a FlexGrid: paints it, scrolls it with its scroll bars, moves the
// current cell with the mouse and the keys, and raises the grid's Click, DblClick and mouse
// events with twips coordinates. While the left button is held past the top or bottom edge the
// rows scroll, one at a time, and the moving end of the selection stays on the edge's row. The mouse wheel is left to the window (its wheel component
// scrolls the grid), so the view lets wheel events go on to its parent.
#pragma once

#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_paint.h"
#include "platform/system/twips.h"

#include <QAbstractScrollArea>
#include <QPixmap>

class QTimer;

namespace platform {

class FlexGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A view of its own grid, or of one that the caller keeps alive longer than the view.
    explicit FlexGridView(QWidget *parent = nullptr);
    explicit FlexGridView(FlexGrid *grid, QWidget *parent = nullptr);
    ~FlexGridView() override;

    FlexGrid &grid() { return *grid_; }
    const FlexGrid &grid() const { return *grid_; }

    // The control's top edge in its window and its height, in twips.
    int Top() const { return PixelsToTwips(y()); }
    int Height() const { return PixelsToTwips(height()); }

    // Draws what the view shows (the client area) on an image, as a repaint would.
    void renderTo(QImage &image) const;

    // The tooltip of a cell: its whole text when the cell, alone in its column and row, shows it
    // shortened, else empty.
    QString CellToolTip(int row, int col) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void attach();
    void onChanged();
    void syncScrollBars();
    void syncPointer();
    void ensureVisible(int row, int col);
    bool moveByKey(int key, Qt::KeyboardModifiers mods);
    void raiseMouse(QMouseEvent *event, int kind);
    int lastVisibleRow() const;
    int heldRow(int y, int &direction) const;
    void autoScrollStep();
    // The text drawn shortened at a point of the client area by the last paint (a cell, or the
    // cells merged with it, titles included), or null.
    const ShortenedText *shortenedAt(const QPoint &pos) const;

    FlexGrid *grid_;
    bool syncQueued_ = false;
    bool syncing_ = false;
    bool selecting_ = false;
    bool afterDoubleClick_ = false;
    // Scrolling while the button is held past an edge: -1 up, 1 down, 0 none.
    QTimer *autoScroll_ = nullptr;
    int scrollDirection_ = 0;
    QPoint heldAt_;
    Qt::MouseButtons heldButtons_;
    Qt::KeyboardModifiers heldModifiers_;
    QPixmap picture_;            // last picture drawn, shown again while the grid's Redraw is off
    ShortenedTexts shortened_;   // the texts that picture shows shortened
};

// The width, in pixels, that `grid` lacks to show every column with a vertical scroll bar beside
// them; 0 or less when it has it.
int ColumnsLack(const FlexGridView &grid);

}   // namespace platform
