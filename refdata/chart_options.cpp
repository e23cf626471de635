// The chart list's options on the dossier row.
#include "refdata/chart_options.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace refdata {
namespace {

// Reads one flag from the current dossier row; a value that is not valid counts as off instead of
// being converted.
bool Option(const QString &field)
{
    const QVariant v = app::Rs(app::St().RsDossier).Field(field);
    return v.isValid() && v.toBool();
}

}   // namespace

ChartOptions StoredChartOptions()
{
    return {Option(fields::bcheck1), Option(fields::bcheck2), Option(fields::bcheck3)};
}

void SaveChartOptions(const ChartOptions &options)
{
    platform::db::Recordset &dossier = app::Rs(app::St().RsDossier);
    // WaitEdit runs first inside the write so the row is put in edit before any field changes, and
    // Update then stores the three flags together.
    app::WriteRow(*app::St().DbControl, dossier, [&] {
        app::WaitEdit(dossier);
        dossier.SetField(fields::bcheck1, options.entryAccountsOnly);
        dossier.SetField(fields::bcheck2, options.only2035For67);
        dossier.SetField(fields::bcheck3, options.by2035Line);
        dossier.Update();
    });
}

}   // namespace refdata
