// Draft entry lines.
#include "app/drafts.h"

#include "app/fields.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {

bool YearHasDrafts(int numex)
{
    platform::db::Recordset &ecr = *St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {numex});
    for (; !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
        if (ecr.Field(fields::numex).toLongLong() != numex)
            return false;
        if (!ecr.Field(fields::bval).toBool())
            return true;
    }
    return false;
}

} // namespace app
