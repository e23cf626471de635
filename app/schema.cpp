// Tables, fields and indexes of the two kinds of database. Text sizes are at least what the entry
// boxes accept; every account number field holds 9 characters, as "8RESULTAT" needs. Where a
// sought key leaves later keys open, the order is completed so that every walk is total and
// stable; the hidden row number ends every key, so equal keys keep the order they were written in.
// The one-row tables (agent, sauv, entete, fic) are never sought: their index is on a field of
// the row only because every index needs a key.
// Every field has a default: a new row reads False in its Yes/No fields, the empty text in its
// texts, 0 in its numbers and the empty date in its dates, before and after it is written.
#include "app/schema.h"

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
    return TableDef{"agent", {Text("mpp", 128)}, {Index("agent01", {"mpp"})}};
}

TableDef Dossier()
{
    return TableDef{"dossier",
                    {Text("code", 4), Text("Lib", 30), Field("bcheck1", FieldKind::Bool),
                     Field("bcheck2", FieldKind::Bool), Field("bcheck3", FieldKind::Bool)},
                    {Index("dossier01", {"code"}, true)}};
}

TableDef Sauv()
{
    return TableDef{"sauv", {Text("chemin", 50)}, {Index("sauv01", {"chemin"})}};
}

TableDef Ecr()
{
    return TableDef{
        "ecr",
        {Field("numex", FieldKind::Integer), Text("jocod", 2), Field("pinum", FieldKind::Integer),
         Field("brnum", FieldKind::Integer), Text("numcp", AccountSize),
         Field("ecdat", FieldKind::Date), Field("ecday", FieldKind::Integer),
         Field("joan", FieldKind::Integer), Field("jomois", FieldKind::Integer),
         Text("eclib", 30), Field("ecmon", FieldKind::Num2), Text("ecsdc", 1), Text("refpi", 10),
         Field("mp", FieldKind::Integer), Field("datpi", FieldKind::Date),
         Field("opdat", FieldKind::Date), Field("bval", FieldKind::Bool),
         Field("datval", FieldKind::Date), Field("bbanq", FieldKind::Bool),
         Field("banqd", FieldKind::Date), Field("banqt", FieldKind::Integer),
         Field("numr", FieldKind::Integer)},
        {Index("ecr01", {"numex", "jocod", "pinum", "brnum"}, true),
         Index("ecr02", {"numex", "jocod", "ecdat", "pinum", "brnum"}),
         Index("ecr03", {"numex", "numcp", "ecdat", "jocod", "pinum", "brnum"}),
         Index("ecr04", {"numcp", "numex", "ecdat"}),
         Index("ecr05", {"numex", "numcp", "banqd", "ecdat"}),
         Index("ecr06", {"numex"})}};
}

TableDef Exo()
{
    return TableDef{
        "exo",
        {Field("numex", FieldKind::Integer), Text("Lib", 30), Field("And", FieldKind::Whole),
         Field("moisd", FieldKind::Whole), Field("anf", FieldKind::Whole),
         Field("moisf", FieldKind::Whole), Field("bclot", FieldKind::Bool),
         Field("nbec", FieldKind::Integer), Field("nbpiece", FieldKind::Integer),
         Field("pinumd", FieldKind::Integer), Field("pinumr", FieldKind::Integer),
         Field("bfec", FieldKind::Bool), Field("datfic", FieldKind::Date), Text("nomfic", 24)},
        {Index("exo01", {"numex"}, true)}};
}

TableDef Plancpt()
{
    return TableDef{"plancpt",
                    {Text("numcp", AccountSize), Text("pclib", 30), Text("pcniv", 1),
                     Text("pcent", 1), Text("a2035", 4)},
                    {Index("plancpt01", {"numcp", "pcniv"}, true),
                     Index("plancpt02", {"a2035"})}};
}

TableDef Soldcpt()
{
    return TableDef{"soldcpt",
                    {Field("numex", FieldKind::Integer), Text("numcp", AccountSize),
                     Field("debit", FieldKind::Num2), Field("credit", FieldKind::Num2)},
                    {Index("soldcpt01", {"numex", "numcp"}, true)}};
}

TableDef Typecr()
{
    QList<FieldDef> fields{Text("typec", 6), Text("libec", 30), Text("journal", 2),
                           Field("mp", FieldKind::Integer), Field("delai", FieldKind::Integer)};
    for (int i = 1; i <= 6; ++i)
        fields << Text(QStringLiteral("nocp%1").arg(i), AccountSize);
    for (int i = 1; i <= 6; ++i)
        fields << Text(QStringLiteral("sens%1").arg(i), 1);
    for (int i = 1; i <= 6; ++i)
        fields << Field(QStringLiteral("mont%1").arg(i), FieldKind::Num2);
    return TableDef{"typecr", fields, {Index("typecr01", {"typec"}, true)}};
}

TableDef A2035()
{
    return TableDef{"a2035",
                    {Text("code", 4), Field("nol", FieldKind::Whole), Text("ref", 2),
                     Text("Lib", 50), Field("brec", FieldKind::Bool),
                     Field("badeduire", FieldKind::Bool), Text("soustot", 4)},
                    {Index("a203501", {"code"}, true), Index("a203502", {"soustot"})}};
}

TableDef Crab()
{
    return TableDef{"crab",
                    {Field("numex", FieldKind::Integer), Text("numcp", AccountSize)},
                    {Index("crab01", {"numex", "numcp"})}};
}

TableDef Crabr()
{
    return TableDef{"crabr",
                    {Field("numex", FieldKind::Integer), Text("numcp", AccountSize),
                     Field("numr", FieldKind::Integer), Field("datfin", FieldKind::Date),
                     Field("ecmon", FieldKind::Num2), Text("ecsdc", 1)},
                    {Index("crabr01", {"numex", "numcp", "numr"})}};
}

TableDef Ajb()
{
    return TableDef{"ajb",
                    {Field("numex", FieldKind::Integer), Text("numcp", AccountSize),
                     Field("numpi", FieldKind::Integer), Field("ecdat", FieldKind::Date),
                     Field("ecmon", FieldKind::Num2), Text("ecsdc", 1),
                     Field("banqt", FieldKind::Integer), Field("numr", FieldKind::Integer)},
                    {Index("ajb01", {"numex", "numcp", "ecdat"}),
                     Index("ajb02", {"numex", "numcp"})}};
}

TableDef Moyenpaiement()
{
    return TableDef{"Moyenpaiement",
                    {Field("nor", FieldKind::Integer), Text("Lib", 17)},
                    {Index("moyenpaiement1", {"nor"}, true)}};
}

TableDef Entete()
{
    return TableDef{"entete",
                    {Field("enr", FieldKind::Integer), Text("nom", 30), Text("nomc", 40),
                     Text("ad1", 30), Text("ad3", 24), Text("cp", 5), Text("tel", 20),
                     Text("fax", 20), Text("siren", 30), Text("ape", 5), Text("notva", 35),
                     Text("lig1", 50), Text("lig2", 50), Text("lig3", 50)},
                    {Index("entete01", {"enr"})}};
}

TableDef Fic()
{
    QList<FieldDef> fields;
    for (int i = 1; i <= 13; ++i)
        fields << Field(QStringLiteral("c%1").arg(i), FieldKind::Integer);
    for (int i = 1; i <= 9; ++i)
        fields << Text(QStringLiteral("m%1").arg(i), 20);
    fields << Field("nl", FieldKind::Integer) << Field("bcentimes", FieldKind::Bool)
           << Field("nor", FieldKind::Integer);
    return TableDef{"fic", fields, {Index("fic01", {"nor"})}};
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
