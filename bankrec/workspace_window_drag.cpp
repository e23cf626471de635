// Frapb2: rows moved with the mouse, under the drop bar "Avant :".
#include "bankrec/workspace_window.h"

#include "app/ui/grid_guards.h"
#include "app/ui/refused_write.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/workspace_window_layout.h"
#include "platform/system/twips.h"

#include <algorithm>
#include <array>

namespace bankrec {

using namespace workspace_layout;

void Frapb2::SetUpBar()
{
    int left = GridLeft + 50;
    const int height = Mg->RowHeight(1);
    for (int c = 0; c < 5; ++c) {
        platform::TextBox *box = std::array{Text8, Text9, Text10, Text11, Text12}[c];
        const int width = Mg->ColWidth(c);
        box->setGeometry(platform::TwipsRect(left, GridTop, width, height));
        left += width;
    }
    Text8->SetText(QStringLiteral("Avant :"));
    HideBar();
}

void Frapb2::HideBar()
{
    for (platform::TextBox *box : {Text8, Text9, Text10, Text11, Text12})
        box->setVisible(false);
}

void Frapb2::Mg_MouseDown(int button, int, int, int)
{
    const int row = Mg->Row();
    if (button != 1 || !DragAllowed
        || (Ws.EntryBookmark(row) == 0 && Ws.BankLineBookmark(row) == 0))
        return;
    Dragging = true;
    GridReady = false;
    DragSourceRow = row;
    DragTargetRow = row;
    Mg->SetMousePointer(4);
}

void Frapb2::Mg_MouseMove(int, int, int x, int)
{
    // The drop band: over the grid's columns, left of the panels. Past the grid's top or bottom
    // edge the grid scrolls and its selection stays on a row in view.
    const int bandEnd = std::min(PanelLeft, platform::PixelsToTwips(MgView->width()));
    if (!Dragging || x < 0 || x >= bandEnd)
        return;
    const int r = Mg->RowSel();
    if (r == DragSourceRow || r < 1 || r >= Mg->Rows()) {
        DragTargetRow = DragSourceRow;
        HideBar();
        return;
    }
    DragTargetRow = r;
    const QList<platform::TextBox *> bar{Text9, Text10, Text11, Text12};
    for (int c = 1; c <= 4; ++c)
        bar[c - 1]->SetText(Mg->TextMatrix(r, c));
    const QPoint rowTop = MgView->viewport()->mapTo(
        this, QPoint(0, platform::TwipsToPixels(Mg->RowPos(r))));
    for (platform::TextBox *box : {Text8, Text9, Text10, Text11, Text12}) {
        box->move(box->x(), rowTop.y());
        box->resize(box->width(), Mg->RowHeightPx(r));
        box->setVisible(true);
        box->raise();
    }
}

void Frapb2::EndDrag()
{
    Dragging = false;
    GridReady = true;   // held False from the button's press, across the mouse's events
    HideBar();
    Mg->SetMousePointer(0);
}

void Frapb2::Mg_MouseUp(int, int, int, int)
{
    if (!Dragging)
        return;
    EndDrag();
    int row = DragSourceRow;
    const int target = Ws.DropTarget(DragSourceRow, DragTargetRow);
    if (target != 0) {
        app::ui::GridBusy busy(GridReady);
        // A date the file refused leaves the row where it was.
        app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                             [&] { row = Ws.MoveRow(DragSourceRow, target); });
        ShowBankLineTotals();
    }
    Mg->SetRow(row);
    Mg_Click();
}

void Frapb2::Form_MouseUp(int, int, int, int)
{
    // A release anywhere ends the drag and gives the grid back.
    if (!Dragging)
        return;
    EndDrag();
}

}   // namespace bankrec
