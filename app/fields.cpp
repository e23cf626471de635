// The numbered field names of the voucher models and of the receipts layout.
#include "app/fields.h"

namespace app::fields {

namespace {

QString Numbered(const char *stem, int k)
{
    return QLatin1String(stem) + QString::number(k);
}

}   // namespace

QString nocp(int k)
{
    return Numbered("nocp", k);
}
QString sens(int k)
{
    return Numbered("sens", k);
}
QString mont(int k)
{
    return Numbered("mont", k);
}
QString c(int k)
{
    return Numbered("c", k);
}
QString m(int k)
{
    return Numbered("m", k);
}

}   // namespace app::fields
