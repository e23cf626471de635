// The accounts under reconciliation in the working year (crab): the list of the window
// "Rapprochements bancaires", putting an account under reconciliation and taking it off.
#pragma once

#include <QList>
#include <QString>

namespace platform {
class FlexGrid;
}

namespace bankrec {

// Shape, titles and widths of the empty list: 3 columns, "N° Compte" fixed.
void InitBankAccountGrid(platform::FlexGrid &grid);

struct AccountList {
    QList<qint64> bookmarks;   // crab row of grid row i + 1
    int selectedRow = 1;       // the row of the account asked for, else row 1
};
// Lists the accounts of the working year in account order: number (bold), label of its level-9
// chart row, number of its last statement (" 3"; 0 with none or only the opening balance).
// Drawing is off meanwhile; the selected row is current, column 0, the whole row selected.
AccountList LoadBankAccountList(platform::FlexGrid &grid, const QString &selectAccount);

// The number of the account's last statement in the working year, 0 without one.
int StatementCount(const QString &account);

// Puts the account under reconciliation in the working year and marks its lines of that year
// that are not bank lines yet (bank date = entry date, not seen, no row), in one transaction.
// False, with nothing written, when it is under reconciliation already. RsCrab is left on the
// new row. Throws, with nothing written, when the file refused the act.
bool PutUnderReconciliation(const QString &account);

// Takes off the account of the crab row: its statements, bank-only lines and lines stay. Throws,
// with nothing written, when the file refused the act.
void TakeOffReconciliation(qint64 crabBookmark);

}   // namespace bankrec
