// Text and lookup helpers shared by the grids, labels and files of every part of the program.
#include "app/text_helpers.h"

#include "app/fields.h"
#include "app/state.h"
#include "platform/db/recordset.h"

#include <stdexcept>

namespace app {

QString IndentedAccountNumber()
{
    const platform::db::Recordset &rs = Rs(St().RsPlancpt);
    return IndentedAccountNumber(rs.Text(fields::numcp), rs.Text(fields::pcniv).toInt());
}

QString IndentedAccountNumber(const QString &account, int level)
{
    return QStringLiteral("- ").repeated(std::max(level, 0)) + account;
}

QString DateKeyText(const QDate &date)
{
    if (!date.isValid())
        throw std::invalid_argument("DateKeyText: no date");
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString PaymentMethodLabel(int code)
{
    platform::db::Recordset &rs = Rs(St().RsMoyenpaiement);
    rs.SetIndex(QStringLiteral("moyenpaiement1"));
    rs.Seek(QStringLiteral("="), {code});
    if (rs.NoMatch())
        return QStringLiteral("Autre");
    return rs.Text(fields::Lib);
}

}   // namespace app
