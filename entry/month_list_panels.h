// The two panels of the month list: the "Pièce" panel (entry date, label, balance and validation
// of the selected piece) and the "Compte" panel (the selected line's account with its totals for
// the year). Reading them leaves RsEcr on the selected line and RsPlancpt on its account, which
// is how the piece and the account are handed to the entry window and the account detail.
#pragma once

#include "entry/month_list_grid.h"

#include <QString>

namespace entry {

struct PiecePanel {
    bool found = false;          // the piece has lines
    bool validated = false;      // its first line is validated
    QString validatedOn;         // "dd/mm/yyyy" of that line's datval
    QString entryDate;           // "dd/mm/yyyy" of its ecdat
    QString label;               // eclib, or "pièce non retrouvée"
    Cents cents;                 // every line of the piece
    bool anyValidated = false;   // at least one line is validated
    bool lineFound = false;      // the selected line (or the first) was found
    QString account;             // its numcp
};

// The piece `pinum` of `journal` in `fiscalYear`; `line` is the line shown on the selected row
// (0 for a row that shows none: the piece's first line is taken).
PiecePanel ReadPiecePanel(int fiscalYear, const QString &journal, int pinum, int line);

struct AccountPanel {
    bool found = false;       // the account is a level-9 account of the chart
    QString label;            // pclib, or "non retrouvé"
    bool hasTotals = false;   // the account has a soldcpt row for the year
    Cents totals;             // that row's totals
};

AccountPanel ReadAccountPanel(int fiscalYear, const QString &account);

// Makes the account of the selected line (`line` of piece `pinum`, found as ReadPiecePanel finds
// it) the current row of RsPlancpt, for the account detail. Sought afresh each time: a window
// shown since the selection (the piece viewer of the account detail) moves RsPlancpt. False when
// the line is gone or its account is no level-9 account of the chart.
bool SeekLineAccount(int fiscalYear, const QString &journal, int pinum, int line);

}   // namespace entry
