// How the voucher entry puts a piece's verdict to the user: its warnings asked in order (Yes/No),
// then its refusal (OK).
#pragma once

#include "entry/piece_checks.h"

namespace entry {

struct PieceAnswer {
    bool accepted = false;          // every warning answered Yes and no refusal: write the piece
    bool accountsReached = false;   // the checks' emptied account boxes go back to the window
};

// Asks the warnings until one is answered No; once they are all accepted, shows the refusal.
PieceAnswer PutToUser(const PieceVerdict &verdict);

}   // namespace entry
