// The windows the fixed-places test opens, and what each needs of the shared state to open.
#pragma once

#include <QString>
#include <QStringList>

namespace windowstest {

// Every registered window, in name order.
QStringList WindowsToCheck();

// Sets the shared state `window` reads when it loads (journal, month, modes), on the open dossier
// that WindowsFixture builds.
void PrepareFor(const QString &window);

} // namespace windowstest
