// What the workspace's commands do to the data and the grid, without the window: seen or not
// seen, another statement date, a new piece's lines, a bank-only line deleted, the last
// statement deleted, and the grid rows stored when the workspace closes; and the dates the
// window's dialogs start from. The window asks its questions and opens its dialogs, then calls
// these.
//
// Each command's writes are one act (bankrec/reconciliation_write.h): when the file refuses it,
// the command throws with nothing written and the grid as it was, and the window tells why.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace bankrec {

class Workspace;

// "Vu / Non vu" on an entry row: swaps 0 and 1, 2 and 3, writes the line and its status cell.
// False (nothing written) on another row or for a line of state 4 or 5.
bool ToggleSeen(Workspace &ws, int row);

// "placer l'écriture à une autre date de relevé": the entry line of the row takes `date` as its
// bank date (state 2 when it differs from its entry date, else 0), or the bank-only line of the
// row takes it as its date, and the next rebuild of the grid selects it. False on another row.
// Nothing is read once the file holds the new date: the caller rebuilds the grid, a read whose
// failure is no refused write.
bool MoveLineToDate(Workspace &ws, int row, const QDate &date);

// The entry lines that piece (journal, number) of the working year has on the reconciled
// account, given their bank flags when they lack them (all in one act) and placed in the grid.
// Returns the rows inserted (none with the detail hidden, or when the piece has no line on the
// account).
std::vector<int> PlaceNewPiece(Workspace &ws, const QString &journal, int piece);

// Deletes the bank-only line of the row, then its row; false on another row.
bool DeleteBankLine(Workspace &ws, int row);

// "Supprimer" on the statement panel: only the last statement can be deleted, never the
// opening balance (statement 0). The panel enables its button only then.
bool StatementDeletable(const Workspace &ws, int row);

// Deletes the statement of the row when StatementDeletable, then names the one before it for
// the next rebuild to select; false, nothing done, otherwise. No line is touched: the caller
// rebuilds the grid, where the lines of the deleted statement fall into the next block.
bool DeleteLastStatement(Workspace &ws, int row);

// The date "placer l'écriture à une autre date de relevé" starts from: the entry date of the
// row's entry line, or the date of its bank-only line; null on another row. RsEcr or RsAjb is
// left on the line.
QDate LineDate(const Workspace &ws, int row);

// The date whose month a new piece entered from the row is proposed in: the entry date of the
// row's entry line, else the row's date, else today. RsEcr is left on the row's entry line.
QDate NewPieceDate(const Workspace &ws, int row);

// "Terminer": every entry and bank-only line stores its grid row, all in one transaction.
void StoreGridRows(Workspace &ws);

}   // namespace bankrec
