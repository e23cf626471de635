// The shared part of the general ledger and account detail windows.
#include "ledgers/line_window.h"

#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "ledgers/grid_rows.h"
#include "ledgers/line_texts.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"

#include <QVBoxLayout>

namespace ledgers {

// The handler sets the interval to 0 before building, so the build runs on a single tick;
// Form_Load starts it by giving an interval.
LineWindow::LineWindow(QWidget *parent, int markFrom) : GridWindow(parent), markFrom_(markFrom)
{
    Pgb = NewProgressBar(this);
    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        RunBuild();
    });
}

// Creates Frame3 with its two labels and returns the button for the window to connect. The caller
// must still place Frame3 in its layout.
platform::CommandButton *LineWindow::MakePiecePanel()
{
    Frame3 = new platform::Frame(QStringLiteral("Pièce"), this);
    app::ui::SetBold(Frame3);
    Label2 = new platform::Label(QString(), Frame3);
    Label3 = new platform::Label(QString(), Frame3);
    auto *layout = new QVBoxLayout(Frame3);
    for (platform::Label *label : {Label2, Label3}) {
        label->setAlignment(Qt::AlignCenter);
        app::ui::SetBold(label);
        layout->addWidget(label);
    }
    auto *button = new platform::CommandButton(QStringLiteral("Voir le détail"), Frame3);
    layout->addStretch();
    layout->addWidget(button, 0, Qt::AlignCenter);
    return button;
}

// Inside the scope, GridReady and CellTracking are held busy and redraw is off, so cell events
// raised while filling are ignored and the grid repaints once. Rows is emptied first, so
// BookmarkAt gives 0 during the build. The panel is hidden only after the guards are released.
void LineWindow::RunBuild()
{
    platform::WaitCursor wait;
    {
        app::ui::GridBusy busy(GridReady);
        app::ui::GridBusy tracking(CellTracking);
        app::ui::RedrawOff frozen(*Mg);
        MarkedRow = 0;
        Rows = LedgerRows();
        app::ui::BarProgress progress(Pgb);
        OverWorkingYear(*progress.get());
        Rows = Build(progress.get());
    }
    Frame3->setVisible(false);
}

bool LineWindow::EnterLine()
{
    // Tracking is held off while MoveLineMark changes cells, so those changes cannot re-enter this
    // method.
    if (!CellTracking)
        return false;
    {
        app::ui::GridBusy tracking(CellTracking);
        MarkedRow = MoveLineMark(*Mg, MarkedRow, markFrom_);
    }
    // Bookmark 0 means the row shows no line: titles, account headers, subtotals and totals.
    const qint64 bookmark = Rows.BookmarkAt(Mg->Row());
    if (bookmark == 0) {
        Frame3->setVisible(false);
        return false;
    }
    platform::db::Recordset &lines = app::Rs(app::St().RsEcr);
    lines.SetBookmark(bookmark);
    Label3->SetCaption(TextField(lines, fields::jocod) == QLatin1String("DP")
                           ? QStringLiteral("DEPENSES")
                           : QStringLiteral("RECETTES"));
    Frame3->setVisible(true);
    return true;
}

// RsEcr is switched to index ecr02 before the bookmark and to ecr03 afterwards, because the
// viewer's read leaves it on ecr01. The bookmark is set again after ecr03 so the cursor returns to
// the same line. JournalCode becomes "DP" or "RC" because the viewer reads the piece in that
// journal.
void LineWindow::ShowPiece(bool keepJournal)
{
    const qint64 bookmark = Rows.BookmarkAt(Mg->Row());
    if (bookmark == 0)
        return;
    app::AppState &s = app::St();
    platform::db::Recordset &lines = app::Rs(s.RsEcr);
    lines.SetIndex(QStringLiteral("ecr02"));
    lines.SetBookmark(bookmark);
    const QString journal = s.JournalCode;
    s.JournalCode = TextField(lines, fields::jocod) == QLatin1String("DP") ? QStringLiteral("DP")
                                                                           : QStringLiteral("RC");
    {
        // The viewer lives in its own scope, so it is gone before the journal and index are
        // restored.
        Vjourd viewer(this);
        viewer.Show(platform::Form::Modal);
    }
    if (keepJournal)
        s.JournalCode = journal;
    lines.SetIndex(QStringLiteral("ecr03"));
    lines.SetBookmark(bookmark);
}

// Tracking is off for the whole print, so the row changes made here and in PrintList do not move
// the mark. A row counts as marked only inside the non-fixed rows. It took colours only when
// shorter than MarkableRowHeight, so tall rows are never uncoloured or recoloured. The current row
// is saved around NormalCells.
void LineWindow::PrintGrid(const QString &title1, const QString &title2, const QString &orientation,
                           const std::function<void()> &printWidths,
                           const std::function<void()> &screenWidths, int unmarkedRow)
{
    app::ui::GridBusy tracking(CellTracking);
    const int last = Mg->Cols() - 1;
    const bool marked = MarkedRow >= Mg->FixedRows() && MarkedRow < Mg->Rows();
    const bool coloured = marked && Mg->RowHeight(MarkedRow) < MarkableRowHeight;
    if (coloured) {
        const int row = Mg->Row();
        NormalCells(*Mg, MarkedRow, markFrom_, last);
        Mg->SetRow(row);
    }
    printWidths();
    PrintList(
        *Mg, title1, title2,
        [&] {
            screenWidths();
            if (!marked) {
                Mg->SetRow(unmarkedRow);
                return;
            }
            if (coloured)
                SelectedCells(*Mg, MarkedRow, markFrom_, last);
            Mg->SetRow(MarkedRow);
            Mg->SetCol(last);
        },
        orientation);
}

}   // namespace ledgers
