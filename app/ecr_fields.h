// The places of the entry line fields (table ecr) in a cursor on ecr, looked up once so that a
// walk over a year's lines reads each field by its place.
#pragma once

#include <QtGlobal>

namespace platform::db {
class Recordset;
}

namespace app {

struct EcrFields {
    explicit EcrFields(const platform::db::Recordset &rs);
    int numex, jocod, pinum, brnum, numcp, ecdat, joan, jomois, eclib, ecmon, ecsdc, refpi, mp,
        datpi, bval, datval;
};

}   // namespace app
