// Draft entry lines.
#include "app/drafts.h"

#include "app/fields.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {

bool YearHasDrafts(int numex)
{
    using platform::db::Recordset;
    Recordset &ecr = *St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    const auto ofYear = [numex](const Recordset &r) {
        return r.Field(fields::numex).toLongLong() == numex;
    };
    // Seeks the first line whose numex is at least `numex` on ecr01, then walks while numex equals
    // it. It returns at the first line whose bval is false, so one draft ends the walk early.
    for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), {numex}).While(ofYear)) {
        if (!line.Field(fields::bval).toBool())
            return true;
    }
    return false;
}

}   // namespace app
