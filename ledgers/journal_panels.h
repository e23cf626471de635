// What the journal window shows beside its grid for the row entered: the panel "Pièce" (the
// piece's date and label, and whether it balances) and the panel "Compte" (the line's account and
// its label), each found again from the piece and line number of the row; and the amount search
// "Chercher un montant" over the grid's debit and credit cells.
#pragma once

#include <QString>

namespace platform {
class FlexGrid;
}

namespace ledgers {

// The piece of a journal: its first line's date and label, and its sums in whole cents.
struct PieceSummary {
    bool found = false;
    QString dateText;   // dd/mm/yyyy
    QString label;
    qint64 debitCents = 0;
    qint64 creditCents = 0;
    bool Balanced() const { return debitCents == creditCents; }
};

// Walks the piece's lines on index ecr01 from its first one.
PieceSummary ReadPiece(int fiscalYear, const QString &journal, int piece);

// The account of one line and its label ("non retrouvé" when the chart has no entry account of
// that number). Leaves RsEcr on the line (index ecr01) and RsPlancpt on the account (plancpt01)
// when they are found.
struct LineAccount {
    bool found = false;
    QString account;
    QString label;
};
LineAccount ReadLineAccount(int fiscalYear, const QString &journal, int piece, int line);

// Label of an entry account in the chart, "non retrouvé" when there is none; leaves RsPlancpt
// on index plancpt01, on the account when found.
QString EntryAccountLabel(const QString &account, bool *found = nullptr);

// Which cells the search compares: " Débit ou Crédit", "Débit" or "Crédit".
enum class SearchSide { Both = 0, Debit = 1, Credit = 2 };

// The amount search: the rows after `currentRow` to the last, then from row 1 to the one before
// it, each once; the current row is never compared. With a month chosen (month != 0) only rows
// whose column 0 reads as a date of that month and year are compared. Returns the first row
// whose debit (column 4) or credit (column 5), on the side asked for, equals `cents`; 0 when
// none does.
int FindAmountRow(const platform::FlexGrid &grid, int currentRow, qint64 cents, SearchSide side,
                  int month, int year);

}   // namespace ledgers
