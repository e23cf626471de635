// What the journal, the general ledgers and the account detail write from an entry line: the
// date and payment-method texts (each converted once per build, since lines come in date order
// and a dossier has few payment methods), the balance text of a pair of totals and the
// journal's short mark. The ecr field names are those of app/fields.h.
#pragma once

#include "app/ecr_fields.h"
#include "app/fields.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}

namespace ledgers {

using app::EcrFields;

// A field read as a whole number, 0 for Null.
int IntField(const platform::db::Recordset &rs, const QString &field);
int IntField(const platform::db::Recordset &rs, int field);
// A field read as a text, "" for Null.
QString TextField(const platform::db::Recordset &rs, const QString &field);
QString TextField(const platform::db::Recordset &rs, int field);
// The amount of the current line in whole cents, 0 for Null.
qint64 AmountCents(const platform::db::Recordset &rs);
qint64 AmountCents(const platform::db::Recordset &rs, const EcrFields &f);
// The current line's side: "D" is a debit, anything else a credit.
bool IsDebit(const platform::db::Recordset &rs);
bool IsDebit(const platform::db::Recordset &rs, const EcrFields &f);

// The library's dtoc of dates, the last one kept: consecutive lines of one date cost one call.
class DateTexts {
public:
    QString operator()(const QVariant &date);

private:
    bool any_ = false;
    QVariant last_;
    QString text_;
};

// The payment methods' labels, each looked up once.
class PaymentLabels {
public:
    QString operator()(const QVariant &code);

private:
    QHash<int, QString> labels_;
};

// Balance of a debit and a credit total in cents: a debit balance followed by 15 blanks, a
// credit balance as it is, nothing when they are equal.
QString BalanceText(qint64 debitCents, qint64 creditCents);

// "D." for the expenses journal, "R." for any other.
QString JournalMark(const QString &jocod);

// The number-to-text conversion that puts a blank before a positive number: " 3", "-3".
QString SignedNumberText(qint64 n);

}   // namespace ledgers
