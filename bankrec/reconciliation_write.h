// Every write of the reconciliation is one act, whole or not at all: its rows are written in one
// transaction on the dossier, and a write the disk or the file refuses undoes the act and is told
// to the user with its cause. The window shows the act's result only once it is committed, so
// that the grid and the lists keep the rows the file keeps; a refusal is told through
// app::ui::WriteOrTell.
#pragma once

#include "app/act_write.h"

namespace bankrec {

// One act's transaction. Ended without Commit (a write refused, or any other failure), it is
// rolled back, and the edits left pending on the reconciliation's cursors (RsEcr, RsAjb, RsCrab,
// RsCrabr) are dropped, so that the next act does not wait on them.
class ReconciliationWrite : public app::ActWrite {
public:
    ReconciliationWrite();
};

}   // namespace bankrec
