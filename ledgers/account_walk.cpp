// The end of a walk over one account's lines of a year.
#include "ledgers/account_walk.h"

#include "ledgers/line_texts.h"

namespace ledgers {

platform::db::RowWalk::Condition OnAccount(const app::EcrFields &f, int fiscalYear,
                                           const QString &account, StoredAccount compare)
{
    // One condition per way of comparing, chosen once per walk rather than on every line.
    if (compare == StoredAccount::Trimmed) {
        return [&f, fiscalYear, account](const platform::db::Recordset &rs) {
            return IntField(rs, f.numex) == fiscalYear
                   && TextField(rs, f.numcp).trimmed() == account;
        };
    }
    return [&f, fiscalYear, account](const platform::db::Recordset &rs) {
        return IntField(rs, f.numex) == fiscalYear && TextField(rs, f.numcp) == account;
    };
}

}   // namespace ledgers
