// The end of a walk over one account's entry lines of a fiscal year, on RsEcr's index ecr03
// (fiscal year, account, date, ...), seeked at {fiscalYear, account}.
#pragma once

#include "app/ecr_fields.h"
#include "platform/db/recordset.h"

#include <QString>

namespace ledgers {

// How the walk compares the account a line stores with the one sought. A stored account keeps
// the blanks it was written with, and in the index a line of "512100 " sorts right after every
// line of "512100": the general ledgers compare it trimmed, so their walk over 512100 goes on
// over such lines; the account detail compares it as stored and stops before them.
enum class StoredAccount { AsStored, Trimmed };

// The condition that holds while the current line is of `account` in `fiscalYear`; `f` must
// outlive the walk.
platform::db::RowWalk::Condition OnAccount(const app::EcrFields &f, int fiscalYear,
                                           const QString &account, StoredAccount compare);

}   // namespace ledgers
