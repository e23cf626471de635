// The places of the entry line fields in a cursor on ecr.
#include "app/ecr_fields.h"

#include "platform/db/recordset.h"

namespace app {

EcrFields::EcrFields(const platform::db::Recordset &rs)
    : numex(rs.FieldIndex(QStringLiteral("numex"))), jocod(rs.FieldIndex(QStringLiteral("jocod"))),
      pinum(rs.FieldIndex(QStringLiteral("pinum"))), brnum(rs.FieldIndex(QStringLiteral("brnum"))),
      numcp(rs.FieldIndex(QStringLiteral("numcp"))), ecdat(rs.FieldIndex(QStringLiteral("ecdat"))),
      joan(rs.FieldIndex(QStringLiteral("joan"))), jomois(rs.FieldIndex(QStringLiteral("jomois"))),
      eclib(rs.FieldIndex(QStringLiteral("eclib"))), ecmon(rs.FieldIndex(QStringLiteral("ecmon"))),
      ecsdc(rs.FieldIndex(QStringLiteral("ecsdc"))), refpi(rs.FieldIndex(QStringLiteral("refpi"))),
      mp(rs.FieldIndex(QStringLiteral("mp"))), datpi(rs.FieldIndex(QStringLiteral("datpi"))),
      bval(rs.FieldIndex(QStringLiteral("bval"))), datval(rs.FieldIndex(QStringLiteral("datval")))
{
}

qint64 LineCents(const platform::db::Recordset &rs, int ecmonPlace)
{
    return rs.FieldAt(ecmonPlace).isValid() ? rs.CentsAt(ecmonPlace) : 0;
}

} // namespace app
