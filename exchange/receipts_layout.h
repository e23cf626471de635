// The column layout of the receipts import, kept in the one row of table fic (only its first row
// is ever read or written), and the receipts file offered by default: the last "ECR2*.csv" that
// the invoicing program wrote in the dossier's folder "c:\Facturation tavrin\<dossier code>\".
#pragma once

#include "exchange/receipts_csv.h"

#include <QString>
#include <optional>

namespace exchange {

// The layout of the first fic row (RsFic on it); nothing when the table is empty.
std::optional<ReceiptsLayout> ReadLayoutRow();
// Adds the row of the default layout (row number 1) and makes it RsFic's current row.
void AddLayoutRow();
// Writes the layout into the first fic row, at once (no waiting for a pending edit); into a new
// one when the table has none.
// Each is one act: when the file did not keep it, it throws, RsFic left out of its add or edit.
void WriteLayoutRow(const ReceiptsLayout &layout);

// The column a layout box gives: the number its text begins with, rounded; 0 (no column) when
// the text begins with no number or the number is negative or beyond a column's range.
int ColumnOfText(const QString &text);

// The dossier's folder of receipts files, native; empty when the code cannot name a folder.
QString ReceiptsFolder(const QString &dossierCode);
// The default receipts file: among the names of ReceiptsFolder that match "ECR2*.csv" without
// regard to case, the last in name order of those that begin with "ECR2" in capitals. Empty
// when there is none.
QString DefaultReceiptsFile(const QString &dossierCode);

}   // namespace exchange
