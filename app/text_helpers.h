// Small helpers that turn stored values into the texts the windows show or write: an account
// number indented by its level, a date as yyyymmdd, a payment method's label. Amount texts are in
// app/money.h.
#pragma once

#include <QDate>
#include <QString>

namespace app {

// Current row of RsPlancpt: "- " once per level, then the account number ("- - - 606").
// A missing number or level is an error (platform::db::DbError).
QString IndentedAccountNumber();
// The same from a number and a level already read.
QString IndentedAccountNumber(const QString &account, int level);

// "yyyymmdd". A missing date is an error (std::invalid_argument).
QString DateKeyText(const QDate &date);

// Label of payment method `code` in RsMoyenpaiement, "Autre" when there is none.
QString PaymentMethodLabel(int code);

}   // namespace app
