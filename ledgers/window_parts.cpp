// Parts shared by the journal, ledger and account detail windows.
#include "ledgers/window_parts.h"

#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/controls.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"
#include "refdata/fiscal_years.h"

#include <QVBoxLayout>

namespace ledgers {

platform::Label *NewTitleLabel(QWidget *parent, const QString &caption)
{
    auto *label = new platform::Label(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(label);
    label->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    return label;
}

void SetWindowMargins(QLayout *layout)
{
    // The same 4 serves as margin and as spacing, so the layout takes 8 pixels of margin plus 4
    // for each gap between widgets.
    constexpr int margin = 4;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
}

platform::ProgressBar *NewProgressBar(QWidget *parent)
{
    auto *bar = new platform::ProgressBar(parent);
    // setFixedSize keeps the bar at 3675 x 135 twips whatever room the layout offers; the twips
    // become pixels once, here at creation.
    bar->setFixedSize(platform::TwipsToPixels(3675), platform::TwipsToPixels(135));
    bar->setTextVisible(false);
    bar->setVisible(false);
    return bar;
}

void OverWorkingYear(app::ui::BuildProgress &progress)
{
    const platform::db::Recordset &exo = app::Rs(app::St().RsExo);
    // Without a current row in RsExo, SetDates is not called here.
    if (!app::CurrentRow(exo))
        return;
    // The period's first and last dates bound the range that the build's day is reported against.
    const refdata::FiscalPeriod period = refdata::PeriodOfRow(exo);
    progress.SetDates(period.first, period.last);
}

platform::FlexGridView *NewGridView(QWidget *parent)
{
    auto *view = new platform::FlexGridView(parent);
    view->setMinimumSize(0, 0);
    return view;
}

platform::Frame *NewPrintCloseFrame(QWidget *parent, platform::CommandButton *&print,
                                    platform::CommandButton *&close)
{
    auto *frame = new platform::Frame(QString(), parent);
    // The buttons reach the caller through the reference parameters so that it can connect them;
    // as children of the frame, they are destroyed with it.
    print = new platform::CommandButton(QStringLiteral("Imprimer"), frame);
    close = new platform::CommandButton(QStringLiteral("Fermer"), frame);
    auto *layout = new QVBoxLayout(frame);
    // They are added in list order, so Imprimer sits above Fermer.
    for (platform::CommandButton *button : {print, close}) {
        app::ui::SetBold(button);
        layout->addWidget(button);
    }
    return frame;
}

QFont PanelFont()
{
    QFont font(QStringLiteral("Carlito"));
    font.setPointSizeF(8.25);
    return font;
}

void ShapeGrid(platform::FlexGrid &grid, int cols, int fixedCols)
{
    grid.SetRows(2);
    grid.SetCols(cols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(fixedCols);
    grid.SetGridColor(0xC0C0C0u);
    grid.SetBackColorBkg(0xFFC0C0u);
}

}   // namespace ledgers
