// The reconciliation's acts: one transaction each.
#include "bankrec/reconciliation_write.h"

#include "app/state.h"

namespace bankrec {

ReconciliationWrite::ReconciliationWrite()
    : ActWrite(*app::St().DbDossier,
               {&app::St().RsEcr, &app::St().RsAjb, &app::St().RsCrab, &app::St().RsCrabr})
{}

}   // namespace bankrec
