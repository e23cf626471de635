// The windows checked, and the shared state each opens on.
#include "window_table.h"

#include "app/state.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"

namespace windowstest {

QStringList WindowsToCheck()
{
    return app::RegisteredWindows();
}

void PrepareFor(const QString &window)
{
    app::AppState &s = app::St();
    s.JournalCode = QStringLiteral("DP");
    s.EntryMonth = 3;
    s.EntryYear = 2012;
    s.ShowValidated = true;
    s.AddMode = false;
    s.PickMode = false;
    s.DialogResult = false;
    if (window == QStringLiteral("Secr"))
        s.AddMode = true;
    // The accounts of a 2035-A line open on the line the return's panel stands on.
    if (window == QStringLiteral("Vbali")) {
        platform::db::Recordset &lines = app::Rs(s.RsA2035);
        lines.SetIndex(QStringLiteral("a203501"));
        lines.MoveFirst();
    }
}

} // namespace windowstest
