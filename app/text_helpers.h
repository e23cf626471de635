// Small helpers that turn stored values into the texts the windows show or write: amounts with two
// decimals, an account number indented by its level, a date as yyyymmdd, a payment method's label.
#pragma once

#include <QDate>
#include <QString>

namespace app {

// Two decimals, "." whatever the locale, no digit before the point below 1 in absolute value
// (".50", "-.50"), halves rounded up; the empty string for exactly 0, "0.00" for a value that
// rounds to 0.
QString AmountText(double amount);
// The same text from whole cents (no rounding to do).
QString AmountTextCents(qint64 cents);

// Current row of RsPlancpt: "- " once per level, then the account number ("- - - 606").
// A missing number or level is an error (platform::db::DbError).
QString IndentedAccountNumber();
// The same from a number and a level already read.
QString IndentedAccountNumber(const QString &account, int level);

// "yyyymmdd". A missing date is an error (std::invalid_argument).
QString DateKeyText(const QDate &date);

// Label of payment method `code` in RsMoyenpaiement, "Autre" when there is none.
QString PaymentMethodLabel(int code);

} // namespace app
