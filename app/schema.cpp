// Tables, fields and indexes of the two kinds of database. Text sizes are at least what the entry
// boxes accept; every account number field holds 9 characters, as "8RESULTAT" needs. Where a
// sought key leaves later keys open, the order is completed so that every walk is total and
// stable; the hidden row number ends every key, so equal keys keep the order they were written in.
// The one-row tables (agent, sauv, entete, fic) are never sought: their index is on a field of
// the row only because every index needs a key.
// Every field has a default: a new row reads False in its Yes/No fields, the empty text in its
// texts, 0 in its numbers and the empty date in its dates, before and after it is written.
#include "app/schema.h"

#include "app/fields.h"
#include "platform/db/values.h"

namespace app {
namespace {

using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::IndexDef;
using platform::db::TableDef;

constexpr int AccountSize = 9;

FieldDef Declared(const QString &name, FieldKind kind, int size)
{
    FieldDef f{name, kind, size, {}};
    f.defaultValue = platform::db::ToStored(f, EmptyValue(kind));
    return f;
}

FieldDef Text(const QString &name, int size)
{
    return Declared(name, FieldKind::Text, size);
}

FieldDef Field(const QString &name, FieldKind kind)
{
    return Declared(name, kind, 0);
}

// A unique index is also the table's primary key: no table has two.
IndexDef Index(const char *name, const QStringList &fields, bool unique = false)
{
    return IndexDef{QString::fromLatin1(name), fields, unique, unique};
}

TableDef Agent()
{
    // The stored form of the password is a salted hash (e.g. "$y$j9T$...$..."), far longer than
    // the 6 characters a password has.
    return TableDef{"agent", {Text(fields::mpp, 128)}, {Index("agent01", {fields::mpp})}};
}

TableDef Dossier()
{
    return TableDef{
        "dossier",
        {Text(fields::code, 4), Text(fields::Lib, 30), Field(fields::bcheck1, FieldKind::Bool),
         Field(fields::bcheck2, FieldKind::Bool), Field(fields::bcheck3, FieldKind::Bool)},
        {Index("dossier01", {fields::code}, true)}};
}

TableDef Sauv()
{
    return TableDef{"sauv", {Text(fields::chemin, 50)}, {Index("sauv01", {fields::chemin})}};
}

TableDef Ecr()
{
    return TableDef{
        "ecr",
        {Field(fields::numex, FieldKind::Integer),
         Text(fields::jocod, 2),
         Field(fields::pinum, FieldKind::Integer),
         Field(fields::brnum, FieldKind::Integer),
         Text(fields::numcp, AccountSize),
         Field(fields::ecdat, FieldKind::Date),
         Field(fields::ecday, FieldKind::Integer),
         Field(fields::joan, FieldKind::Integer),
         Field(fields::jomois, FieldKind::Integer),
         Text(fields::eclib, 30),
         Field(fields::ecmon, FieldKind::Num2),
         Text(fields::ecsdc, 1),
         Text(fields::refpi, 10),
         Field(fields::mp, FieldKind::Integer),
         Field(fields::datpi, FieldKind::Date),
         Field(fields::opdat, FieldKind::Date),
         Field(fields::bval, FieldKind::Bool),
         Field(fields::datval, FieldKind::Date),
         Field(fields::bbanq, FieldKind::Bool),
         Field(fields::banqd, FieldKind::Date),
         Field(fields::banqt, FieldKind::Integer),
         Field(fields::numr, FieldKind::Integer)},
        {Index("ecr01", {fields::numex, fields::jocod, fields::pinum, fields::brnum}, true),
         Index("ecr02",
               {fields::numex, fields::jocod, fields::ecdat, fields::pinum, fields::brnum}),
         Index("ecr03", {fields::numex, fields::numcp, fields::ecdat, fields::jocod, fields::pinum,
                         fields::brnum}),
         Index("ecr04", {fields::numcp, fields::numex, fields::ecdat}),
         Index("ecr05", {fields::numex, fields::numcp, fields::banqd, fields::ecdat}),
         Index("ecr06", {fields::numex})}};
}

TableDef Exo()
{
    return TableDef{
        "exo",
        {Field(fields::numex, FieldKind::Integer), Text(fields::Lib, 30),
         Field(fields::And, FieldKind::Whole), Field(fields::moisd, FieldKind::Whole),
         Field(fields::anf, FieldKind::Whole), Field(fields::moisf, FieldKind::Whole),
         Field(fields::bclot, FieldKind::Bool), Field(fields::nbec, FieldKind::Integer),
         Field(fields::nbpiece, FieldKind::Integer), Field(fields::pinumd, FieldKind::Integer),
         Field(fields::pinumr, FieldKind::Integer), Field(fields::bfec, FieldKind::Bool),
         Field(fields::datfic, FieldKind::Date), Text(fields::nomfic, 24)},
        {Index("exo01", {fields::numex}, true)}};
}

TableDef Plancpt()
{
    return TableDef{"plancpt",
                    {Text(fields::numcp, AccountSize), Text(fields::pclib, 30),
                     Text(fields::pcniv, 1), Text(fields::pcent, 1), Text(fields::a2035, 4)},
                    {Index("plancpt01", {fields::numcp, fields::pcniv}, true),
                     Index("plancpt02", {fields::a2035})}};
}

TableDef Soldcpt()
{
    return TableDef{"soldcpt",
                    {Field(fields::numex, FieldKind::Integer), Text(fields::numcp, AccountSize),
                     Field(fields::debit, FieldKind::Num2), Field(fields::credit, FieldKind::Num2)},
                    {Index("soldcpt01", {fields::numex, fields::numcp}, true)}};
}

TableDef Typecr()
{
    QList<FieldDef> defs{Text(fields::typec, 6), Text(fields::libec, 30), Text(fields::journal, 2),
                         Field(fields::mp, FieldKind::Integer),
                         Field(fields::delai, FieldKind::Integer)};
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Text(fields::nocp(i), AccountSize);
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Text(fields::sens(i), 1);
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Field(fields::mont(i), FieldKind::Num2);
    return TableDef{"typecr", defs, {Index("typecr01", {fields::typec}, true)}};
}

TableDef A2035()
{
    return TableDef{"a2035",
                    {Text(fields::code, 4), Field(fields::nol, FieldKind::Whole),
                     Text(fields::ref, 2), Text(fields::Lib, 50),
                     Field(fields::brec, FieldKind::Bool),
                     Field(fields::badeduire, FieldKind::Bool), Text(fields::soustot, 4)},
                    {Index("a203501", {fields::code}, true), Index("a203502", {fields::soustot})}};
}

TableDef Crab()
{
    return TableDef{"crab",
                    {Field(fields::numex, FieldKind::Integer), Text(fields::numcp, AccountSize)},
                    {Index("crab01", {fields::numex, fields::numcp})}};
}

TableDef Crabr()
{
    return TableDef{"crabr",
                    {Field(fields::numex, FieldKind::Integer), Text(fields::numcp, AccountSize),
                     Field(fields::numr, FieldKind::Integer),
                     Field(fields::datfin, FieldKind::Date), Field(fields::ecmon, FieldKind::Num2),
                     Text(fields::ecsdc, 1)},
                    {Index("crabr01", {fields::numex, fields::numcp, fields::numr})}};
}

TableDef Ajb()
{
    return TableDef{"ajb",
                    {Field(fields::numex, FieldKind::Integer), Text(fields::numcp, AccountSize),
                     Field(fields::numpi, FieldKind::Integer),
                     Field(fields::ecdat, FieldKind::Date), Field(fields::ecmon, FieldKind::Num2),
                     Text(fields::ecsdc, 1), Field(fields::banqt, FieldKind::Integer),
                     Field(fields::numr, FieldKind::Integer)},
                    {Index("ajb01", {fields::numex, fields::numcp, fields::ecdat}),
                     Index("ajb02", {fields::numex, fields::numcp})}};
}

TableDef Moyenpaiement()
{
    return TableDef{"Moyenpaiement",
                    {Field(fields::nor, FieldKind::Integer), Text(fields::Lib, 17)},
                    {Index("moyenpaiement1", {fields::nor}, true)}};
}

TableDef Entete()
{
    return TableDef{"entete",
                    {Field(fields::enr, FieldKind::Integer), Text(fields::nom, 30),
                     Text(fields::nomc, 40), Text(fields::ad1, 30), Text(fields::ad3, 24),
                     Text(fields::cp, 5), Text(fields::tel, 20), Text(fields::fax, 20),
                     Text(fields::siren, 30), Text(fields::ape, 5), Text(fields::notva, 35),
                     Text(fields::lig1, 50), Text(fields::lig2, 50), Text(fields::lig3, 50)},
                    {Index("entete01", {fields::enr})}};
}

TableDef Fic()
{
    QList<FieldDef> defs;
    for (int i = 1; i <= fields::LayoutColumnCount; ++i)
        defs << Field(fields::c(i), FieldKind::Integer);
    for (int i = 1; i <= fields::LayoutCodeCount; ++i)
        defs << Text(fields::m(i), 20);
    defs << Field(fields::nl, FieldKind::Integer) << Field(fields::bcentimes, FieldKind::Bool)
           << Field(fields::nor, FieldKind::Integer);
    return TableDef{"fic", defs, {Index("fic01", {fields::nor})}};
}

} // namespace

QDate EmptyDate()
{
    return QDate(100, 1, 1);
}

QVariant EmptyValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Bool: return false;
    case FieldKind::Text:
    case FieldKind::Memo: return QString(QLatin1String(""));
    case FieldKind::Date: return EmptyDate();
    case FieldKind::Num2:
    case FieldKind::Integer:
    case FieldKind::Whole: return qint64(0);
    case FieldKind::Double: return 0.0;
    }
    return {};
}

QList<TableDef> ControlSchema()
{
    return {Agent(), Dossier(), Sauv()};
}

QList<TableDef> DossierSchema()
{
    return {Ecr(), Exo(), Plancpt(), Soldcpt(), Typecr(), A2035(),
            Crab(), Crabr(), Ajb(), Moyenpaiement(), Entete(), Fic()};
}

} // namespace app
