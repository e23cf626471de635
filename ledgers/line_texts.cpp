// Texts of entry lines shared by the journal, the general ledgers and the account detail.
#include "ledgers/line_texts.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/library.h"
#include "app/money.h"
#include "app/text_helpers.h"
#include "platform/db/recordset.h"

namespace ledgers {

// The name overloads resolve the field index and then delegate. The index overloads suit loops
// that resolve an index once.
int IntField(const platform::db::Recordset &rs, const QString &field)
{
    return IntField(rs, rs.FieldIndex(field));
}

int IntField(const platform::db::Recordset &rs, int field)
{
    return rs.FieldAt(field).toInt();
}

QString TextField(const platform::db::Recordset &rs, const QString &field)
{
    return TextField(rs, rs.FieldIndex(field));
}

QString TextField(const platform::db::Recordset &rs, int field)
{
    return rs.FieldAt(field).toString();
}

namespace {

// Both IsDebit overloads go through this single side test.
bool DebitSide(const QVariant &ecsdc)
{
    return app::IsDebitSide(ecsdc);
}

}   // namespace

qint64 AmountCents(const platform::db::Recordset &rs)
{
    return rs.Cents(fields::ecmon);
}

qint64 AmountCents(const platform::db::Recordset &rs, const EcrFields &f)
{
    return rs.CentsAt(f.ecmon);
}

bool IsDebit(const platform::db::Recordset &rs)
{
    return DebitSide(rs.Field(fields::ecsdc));
}

bool IsDebit(const platform::db::Recordset &rs, const EcrFields &f)
{
    return DebitSide(rs.FieldAt(f.ecsdc));
}

// The cached text is returned only after a first call (any_) and when the date equals the last
// one. For three consecutive lines of one date, dtoc runs once. Without a library the empty text
// is cached like any other.
QString DateTexts::operator()(const QVariant &date)
{
    if (any_ && date == last_)
        return text_;
    QString text;
    if (genlib::_gen *library = app::GenLibrary()) {
        QVariant arg = date;
        text = library->dtoc(arg);
    }
    any_ = true;
    last_ = date;
    text_ = text;
    return text;
}

// The code is read with toInt, so Null falls under key 0. Each distinct key calls
// PaymentMethodLabel once per instance.
QString PaymentLabels::operator()(const QVariant &code)
{
    const int key = code.toInt();
    auto it = labels_.constFind(key);
    if (it != labels_.constEnd())
        return *it;
    const QString label = app::PaymentMethodLabel(key);
    labels_.insert(key, label);
    return label;
}

QString BalanceText(qint64 debitCents, qint64 creditCents)
{
    return app::ColumnBalanceText(debitCents, creditCents, app::AmountTextCents);
}

// Only an exact "DP" gives "D.".
QString JournalMark(const QString &jocod)
{
    return jocod == QLatin1String("DP") ? QStringLiteral("D.") : QStringLiteral("R.");
}

// 3 gives " 3", 0 gives " 0", -3 gives "-3".
QString SignedNumberText(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

}   // namespace ledgers
