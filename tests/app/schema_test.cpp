#include "app/password.h"
#include "app/schema.h"
#include "support/app_fixture.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QSet>

namespace {

using platform::db::Database;
using platform::db::FieldKind;
using platform::db::TableDef;

QString TemplatePath(const char *name)
{
    return QDir(QStringLiteral(TAVRIN_TEMPLATE_DIR)).filePath(QLatin1String(name));
}

// The database holds exactly the tables of the schema, each with its fields and indexes.
void ExpectStructure(Database &db, const QList<TableDef> &schema)
{
    QStringList names;
    for (const TableDef &t : schema)
        names << t.name;
    EXPECT_EQ(db.TableNames(), names);
    for (const TableDef &t : schema) {
        const TableDef read = db.Table(t.name);
        EXPECT_EQ(read.name, t.name);
        EXPECT_EQ(read.fields, t.fields) << t.name.toStdString();
        EXPECT_EQ(read.indexes, t.indexes) << t.name.toStdString();
    }
}

TEST(Schema, TemplatesHoldTheSchema)
{
    for (auto [file, schema] : {std::pair{"tavctlvid.mdb", app::ControlSchema()},
                                std::pair{"tavcptvid.mdb", app::DossierSchema()}}) {
        SCOPED_TRACE(file);
        auto db = Database::Open(TemplatePath(file), platform::db::OpenMode::Exclusive);
        ExpectStructure(*db, schema);
    }
}

TEST(Schema, KeysAndSizesTheProgramReliesOn)
{
    QSet<QString> unique;
    QHash<QString, TableDef> tables;
    for (const auto &list : {app::ControlSchema(), app::DossierSchema()}) {
        for (const TableDef &t : list) {
            tables.insert(t.name, t);
            for (const auto &index : t.indexes)
                if (index.unique)
                    unique << index.name;
        }
    }
    EXPECT_EQ(unique, (QSet<QString>{"dossier01", "ecr01", "exo01", "plancpt01", "soldcpt01",
                                      "typecr01", "a203501", "moyenpaiement1"}));
    auto field = [&](const char *table, const char *name) {
        const TableDef &t = tables.value(QLatin1String(table));
        const int at = t.FieldIndex(QLatin1String(name));
        EXPECT_GE(at, 0) << table << "." << name;
        return at < 0 ? platform::db::FieldDef{} : t.fields[at];
    };
    // Every account field holds "8RESULTAT"; the password field holds a hash.
    for (const char *table : {"ecr", "plancpt", "soldcpt", "crab", "crabr", "ajb"})
        EXPECT_EQ(field(table, "numcp").size, 9) << table;
    EXPECT_GE(field("agent", "mpp").size, app::HashPassword(QStringLiteral("ABCDEF")).size());
    EXPECT_EQ(field("ecr", "ecmon").kind, FieldKind::Num2);
    EXPECT_EQ(field("ecr", "ecdat").kind, FieldKind::Date);
    EXPECT_EQ(field("ecr", "bval").kind, FieldKind::Bool);
    EXPECT_EQ(field("exo", "And").kind, FieldKind::Whole);
    EXPECT_EQ(field("exo", "pinumd").kind, FieldKind::Integer);
}

TEST(Schema, DossierTemplateCarriesTheStartingRows)
{
    auto db = Database::Open(TemplatePath("tavcptvid.mdb"), platform::db::OpenMode::Exclusive);

    auto plan = db->OpenTable(QStringLiteral("plancpt"));
    plan->SetIndex(QStringLiteral("plancpt01"));
    plan->Seek(QStringLiteral("="), {QStringLiteral("8RESULTAT"), QStringLiteral("9")});
    ASSERT_FALSE(plan->NoMatch());
    plan->Seek(QStringLiteral("="), {QStringLiteral("8RESULTAT"), QStringLiteral("8")});
    EXPECT_TRUE(plan->NoMatch());
    EXPECT_EQ(plan->RecordCount(), 109);
    // Empty texts are the empty text, never Null.
    plan->Seek(QStringLiteral("="), {QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_FALSE(plan->NoMatch());
    EXPECT_EQ(plan->Field(QStringLiteral("a2035")), QVariant(QString("")));

    auto methods = db->OpenTable(QStringLiteral("Moyenpaiement"));
    methods->SetIndex(QStringLiteral("moyenpaiement1"));
    EXPECT_EQ(methods->RecordCount(), 9);
    methods->Seek(QStringLiteral("="), {4});
    ASSERT_FALSE(methods->NoMatch());
    EXPECT_EQ(methods->Text(QStringLiteral("Lib")), QString::fromUtf8("Chèque"));

    auto lines = db->OpenTable(QStringLiteral("a2035"));
    lines->SetIndex(QStringLiteral("a203501"));
    EXPECT_EQ(lines->RecordCount(), 38);
    lines->Seek(QStringLiteral("="), {QStringLiteral("02AB")});
    ASSERT_FALSE(lines->NoMatch());
    EXPECT_TRUE(lines->Bool(QStringLiteral("brec")));
    EXPECT_TRUE(lines->Bool(QStringLiteral("badeduire")));
    EXPECT_EQ(lines->Int(QStringLiteral("nol")), 2);
    EXPECT_EQ(lines->Text(QStringLiteral("soustot")), QStringLiteral("04AD"));
    lines->Seek(QStringLiteral("="), {QStringLiteral("04AD")});
    EXPECT_EQ(lines->Field(QStringLiteral("soustot")), QVariant(QString("")));

    for (const char *empty : {"ecr", "exo", "soldcpt", "typecr", "crab", "crabr", "ajb",
                              "entete", "fic"})
        EXPECT_EQ(db->OpenTable(QLatin1String(empty))->RecordCount(), 0) << empty;

    auto control = Database::Open(TemplatePath("tavctlvid.mdb"),
                                  platform::db::OpenMode::Exclusive);
    for (const char *empty : {"agent", "dossier", "sauv"})
        EXPECT_EQ(control->OpenTable(QLatin1String(empty))->RecordCount(), 0) << empty;
}

} // namespace
