// The places of the entry line fields in a cursor on ecr.
#include "app/ecr_fields.h"

#include "app/fields.h"
#include "platform/db/recordset.h"

namespace app {

// Each member is the place FieldIndex gives on `rs` for the field of the same name, looked up once
// here. No reference to `rs` is kept, so the places hold only for cursors with the same field
// order.
EcrFields::EcrFields(const platform::db::Recordset &rs)
    : numex(rs.FieldIndex(fields::numex)), jocod(rs.FieldIndex(fields::jocod)),
      pinum(rs.FieldIndex(fields::pinum)), brnum(rs.FieldIndex(fields::brnum)),
      numcp(rs.FieldIndex(fields::numcp)), ecdat(rs.FieldIndex(fields::ecdat)),
      joan(rs.FieldIndex(fields::joan)), jomois(rs.FieldIndex(fields::jomois)),
      eclib(rs.FieldIndex(fields::eclib)), ecmon(rs.FieldIndex(fields::ecmon)),
      ecsdc(rs.FieldIndex(fields::ecsdc)), refpi(rs.FieldIndex(fields::refpi)),
      mp(rs.FieldIndex(fields::mp)), datpi(rs.FieldIndex(fields::datpi)),
      bval(rs.FieldIndex(fields::bval)), datval(rs.FieldIndex(fields::datval))
{}

}   // namespace app
