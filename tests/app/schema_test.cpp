/*
 * Checks the dossier and control schemas declared in code against the shipped template databases
 * and against what the code relies on. ExpectStructure compares a database's tables, fields and
 * indexes with a schema, and ExpectEmpty gives the value each field kind must read when nothing
 * was written. Templates are opened Exclusive only to be read; the defaults test works on copies
 * in a temporary folder, so the templates themselves are never written. Further tests pin the
 * unique index names, some field sizes and kinds, and the starting rows that the dossier template
 * must carry.
 */
#include "app/fields.h"
#include "app/password.h"
#include "app/schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

using platform::db::Database;
using platform::db::FieldKind;
using platform::db::TableDef;

// TAVRIN_TEMPLATE_DIR is a compile-time macro, so templates are found from wherever the test runs.
QString TemplatePath(const char *name)
{
    return QDir(QStringLiteral(TAVRIN_TEMPLATE_DIR)).filePath(QLatin1String(name));
}

// The database holds exactly the tables of the schema, each with its fields and indexes.
void ExpectStructure(Database &db, const QList<TableDef> &schema)
{
    // Names are kept in schema order; comparing whole lists means an extra table, a missing one or
    // a different order all fail.
    QStringList names;
    for (const TableDef &t : schema)
        names << t.name;
    EXPECT_EQ(db.TableNames(), names);
    for (const TableDef &t : schema) {
        // The definition read back from the file, compared field by field and index by index with
        // the declared one.
        const TableDef read = db.Table(t.name);
        EXPECT_EQ(read.name, t.name);
        EXPECT_EQ(read.fields, t.fields) << t.name.toStdString();
        EXPECT_EQ(read.indexes, t.indexes) << t.name.toStdString();
    }
}

// Every field name the program reads and writes by constant is a field of some table, so a
// constant cannot name a field the databases lack.
TEST(Schema, EveryFieldConstantIsInTheSchema)
{
    // A set over both schemas, so a name shared by several tables counts once; the test checks
    // only that some table has the field, not which.
    QSet<QString> declared;
    for (const auto &schema : {app::ControlSchema(), app::DossierSchema()})
        for (const TableDef &t : schema)
            for (const auto &f : t.fields)
                declared << f.name;
// APP_FIELD_NAMES calls this macro once per field constant; #name puts the constant's own name in
// the failure message.
#define EXPECT_DECLARED(name) EXPECT_TRUE(declared.contains(app::fields::name)) << #name;
    APP_FIELD_NAMES(EXPECT_DECLARED)
#undef EXPECT_DECLARED
    for (int k = 1; k <= app::fields::ModelLines; ++k)
        for (const QString &f : {app::fields::nocp(k), app::fields::sens(k), app::fields::mont(k)})
            EXPECT_TRUE(declared.contains(f)) << f.toStdString();
    // Numbered field families are checked from 1 through their count, e.g. c(1) up to
    // c(LayoutColumnCount).
    for (int k = 1; k <= app::fields::LayoutColumnCount; ++k)
        EXPECT_TRUE(declared.contains(app::fields::c(k))) << k;
    for (int k = 1; k <= app::fields::LayoutCodeCount; ++k)
        EXPECT_TRUE(declared.contains(app::fields::m(k))) << k;
}

TEST(Schema, TemplatesHoldTheSchema)
{
    // Each template is paired with the schema it must hold: tavctlvid with the control schema,
    // tavcptvid with the dossier one.
    for (auto [file, schema] : {std::pair{"tavctlvid.mdb", app::ControlSchema()},
                                std::pair{"tavcptvid.mdb", app::DossierSchema()}}) {
        SCOPED_TRACE(file);
        auto db = Database::Open(TemplatePath(file), platform::db::OpenMode::Exclusive);
        ExpectStructure(*db, schema);
    }
}

// What a field holds when nothing was written in it, by kind, as the windows read it.
void ExpectEmpty(const platform::db::Recordset &rs, const TableDef &t)
{
    for (const platform::db::FieldDef &f : t.fields) {
        SCOPED_TRACE((t.name + QLatin1Char('.') + f.name).toStdString());
        switch (f.kind) {
        case FieldKind::Bool:
            EXPECT_EQ(rs.Field(f.name), QVariant(false));
            break;
        case FieldKind::Text:
        case FieldKind::Memo:
            EXPECT_EQ(rs.Field(f.name), QVariant(QString("")));
            break;
        case FieldKind::Date:
            // An unwritten date reads as 1 January 100, not as Null.
            EXPECT_EQ(rs.Field(f.name), QVariant(QDate(100, 1, 1)));
            break;
        // Amounts are read through Cents, as the windows read them, not as a raw variant.
        case FieldKind::Num2:
            EXPECT_EQ(rs.Cents(f.name), 0);
            break;
        case FieldKind::Integer:
        case FieldKind::Whole:
            EXPECT_EQ(rs.Field(f.name), QVariant(qint64(0)));
            break;
        case FieldKind::Double:
            EXPECT_EQ(rs.Number(f.name), 0.0);
            break;
        }
    }
}

// A row added with no field written, in copies of both templates: every field reads its
// default before and after the row is written (an entry line's bval reads False).
TEST(Schema, NewRowsReadTheirDefaultsBeforeAndAfterUpdate)
{
    // The folder and the copies in it are removed when the test ends.
    QTemporaryDir dir;
    for (auto [file, schema] : {std::pair{"tavctlvid.mdb", app::ControlSchema()},
                                std::pair{"tavcptvid.mdb", app::DossierSchema()}}) {
        const QString copy = dir.filePath(QLatin1String(file));
        ASSERT_TRUE(QFile::copy(TemplatePath(file), copy));
        // Whatever permissions the template has, the owner can read and write the copy, so Open
        // can add rows.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        auto db = Database::Open(copy);
        for (const TableDef &t : schema) {
            auto rs = db->OpenTable(t.name);
            rs->AddNew();
            ExpectEmpty(*rs, t);
            rs->Update();
            // Update leaves the cursor elsewhere; the LastModified bookmark brings it back to the
            // row just written, so the defaults are read again as stored.
            rs->SetBookmark(rs->LastModified());
            ExpectEmpty(*rs, t);
        }
        // The dossier schema is the one with more than three tables; bval must read False even
        // after another field of the new row was set, before Update.
        if (schema.size() > 3) {
            auto ecr = db->OpenTable(QStringLiteral("ecr"));
            ecr->AddNew();
            ecr->SetField(QStringLiteral("pinum"), 7);
            EXPECT_FALSE(ecr->Bool(QStringLiteral("bval")));
        }
    }
}

TEST(Schema, KeysAndSizesTheProgramReliesOn)
{
    // Names of unique indexes from both schemas; comparing with the exact set fails on any index
    // that gains or loses uniqueness.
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
    // A missing field gives a default FieldDef after the failed check, so the comparisons that
    // follow fail instead of indexing out of range.
    auto field = [&](const char *table, const char *name) {
        const TableDef &t = tables.value(QLatin1String(table));
        const int at = t.FieldIndex(QLatin1String(name));
        EXPECT_GE(at, 0) << table << "." << name;
        return at < 0 ? platform::db::FieldDef{} : t.fields[at];
    };
    // Every account field holds "8RESULTAT"; the password field holds a hash.
    for (const char *table : {"ecr", "plancpt", "soldcpt", "crab", "crabr", "ajb"})
        EXPECT_EQ(field(table, "numcp").size, 9) << table;
    // The field must be at least as long as a hash, measured on a sample password.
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
    // plancpt01 takes two key values; the row "8RESULTAT"/"9" must exist and "8RESULTAT"/"8" must
    // not.
    plan->Seek(QStringLiteral("="), {QStringLiteral("8RESULTAT"), QStringLiteral("9")});
    ASSERT_FALSE(plan->NoMatch());
    plan->Seek(QStringLiteral("="), {QStringLiteral("8RESULTAT"), QStringLiteral("8")});
    EXPECT_TRUE(plan->NoMatch());
    EXPECT_EQ(plan->RecordCount(), 109);
    // Empty texts are the empty text, never Null.
    plan->Seek(QStringLiteral("="), {QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_FALSE(plan->NoMatch());
    // The a2035 text of account "1" reads as an empty QString.
    EXPECT_EQ(plan->Field(QStringLiteral("a2035")), QVariant(QString("")));

    auto methods = db->OpenTable(QStringLiteral("Moyenpaiement"));
    methods->SetIndex(QStringLiteral("moyenpaiement1"));
    EXPECT_EQ(methods->RecordCount(), 9);
    // Payment method 4 must be "Chèque".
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

    // Tables the program fills itself must start empty in the template.
    for (const char *empty :
         {"ecr", "exo", "soldcpt", "typecr", "crab", "crabr", "ajb", "entete", "fic"})
        EXPECT_EQ(db->OpenTable(QLatin1String(empty))->RecordCount(), 0) << empty;

    // The control template's three tables must also be empty.
    auto control = Database::Open(TemplatePath("tavctlvid.mdb"), platform::db::OpenMode::Exclusive);
    for (const char *empty : {"agent", "dossier", "sauv"})
        EXPECT_EQ(control->OpenTable(QLatin1String(empty))->RecordCount(), 0) << empty;
}

}   // namespace
