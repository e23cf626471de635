// The reconciliation's acts: one transaction each, and the message of a refused one.
#include "bankrec/reconciliation_write.h"

#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/write_back.h"

namespace bankrec {

ReconciliationWrite::ReconciliationWrite() : transaction_(*app::St().DbDossier) {}

ReconciliationWrite::~ReconciliationWrite()
{
    if (committed_)
        return;
    app::AppState &s = app::St();
    for (auto *cursor : {&s.RsEcr, &s.RsAjb, &s.RsCrab, &s.RsCrabr}) {
        if (*cursor)
            (*cursor)->CancelUpdate();
    }
    // The transaction's own end rolls the act back.
}

void ReconciliationWrite::Commit()
{
    transaction_.Commit();
    committed_ = true;
}

}   // namespace bankrec
