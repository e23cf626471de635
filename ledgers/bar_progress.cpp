// The progress bar of a long grid build.
#include "ledgers/bar_progress.h"

#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/forms/labels.h"
#include "refdata/fiscal_years.h"

#include <QCoreApplication>

namespace ledgers {

BarProgress::BarProgress(platform::ProgressBar *bar)
    : bar_(bar), progress_([bar](int value, int maximum) {
          bar->SetMax(maximum);
          bar->SetValue(value);
          // Paint the bar and answer the window system; clicks and keys wait for the end.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      })
{
    bar_->SetMin(0);
    bar_->SetValue(0);
    bar_->setVisible(true);
}

void BarProgress::OverWorkingYear()
{
    const platform::db::Recordset &exo = app::Rs(app::St().RsExo);
    if (!app::CurrentRow(exo))
        return;
    const refdata::FiscalPeriod period = refdata::PeriodOfRow(exo);
    progress_.SetDates(period.first, period.last);
}

BarProgress::~BarProgress()
{
    bar_->setVisible(false);
}

} // namespace ledgers
