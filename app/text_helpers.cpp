// Text and lookup helpers shared by the grids, labels and files of every part of the program.
#include "app/text_helpers.h"

#include "app/fields.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/system/number_text.h"

#include <cmath>
#include <stdexcept>

namespace app {

QString AmountText(double amount)
{
    if (amount == 0)
        return QString();
    double rounded = std::floor(amount * 100 + 0.5) / 100;
    if (rounded == 0)
        rounded = 0;   // no "-0"
    const QString number = platform::NumberText(rounded);

    // Keep at most two digits after the point, then complete to exactly two.
    QString text;
    int afterPoint = -1;
    for (const QChar c : number) {
        if (c == QLatin1Char('.'))
            afterPoint = 0;
        else if (afterPoint != -1)
            ++afterPoint;
        if (afterPoint <= 2)
            text += c;
        if (afterPoint == 2)
            break;
    }
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < 2)
        text += QLatin1Char('0');
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text;
}

QString AmountTextCents(qint64 cents)
{
    if (cents == 0)
        return QString();
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const quint64 units = magnitude / 100;
    const int hundredths = int(magnitude % 100);
    QString text;
    text.reserve(24);
    if (cents < 0)
        text += QLatin1Char('-');
    if (units != 0)
        text += QString::number(units);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + hundredths / 10));
    text += QLatin1Char(char('0' + hundredths % 10));
    return text;
}

QString IndentedAccountNumber()
{
    const platform::db::Recordset &rs = Rs(St().RsPlancpt);
    return IndentedAccountNumber(rs.Text(fields::numcp),
                                 rs.Text(fields::pcniv).toInt());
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

} // namespace app
