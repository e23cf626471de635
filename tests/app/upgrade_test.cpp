// Structure upgrade from a template database: fields added, filled and widened, indexes taken from
// the template, the payment methods and the one-time window for a dossier that gains them, and a
// failure that leaves the database as it was.
#include "app/database_open.h"
#include "app/schema.h"
#include "app/upgrade.h"
#include "app/window_registry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

namespace platform::db {
// Gtest finds these PrintTo overloads in platform::db by argument-dependent lookup, so a failing
// comparison of a FieldDef prints its name, its kind as a number and its size instead of raw
// bytes.
void PrintTo(const FieldDef &f, std::ostream *os)
{
    *os << f.name.toStdString() << " kind " << int(f.kind) << " size " << f.size;
}
// The index's fields are joined with commas, and unique and primary print as 1 or 0, so two index
// definitions that differ only in a flag are told apart in the failure output.
void PrintTo(const IndexDef &i, std::ostream *os)
{
    *os << i.name.toStdString() << " (" << i.fields.join(',').toStdString() << ") unique "
        << i.unique << " primary " << i.primary;
}
// Prints the name, then each field after a space and each index after " / ", in declaration order,
// by reusing the two overloads above, so one failed table comparison shows the whole layout.
void PrintTo(const TableDef &t, std::ostream *os)
{
    *os << t.name.toStdString() << ":";
    for (const FieldDef &f : t.fields) {
        *os << " ";
        PrintTo(f, os);
    }
    for (const IndexDef &i : t.indexes) {
        *os << " / ";
        PrintTo(i, os);
    }
}
}   // namespace platform::db

namespace {

using app::St;
using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::IndexDef;
using platform::db::TableDef;

// Size defaults to 0 for the kinds whose size these tests leave unset; the members not listed keep
// whatever default FieldDef gives them.
FieldDef F(const char *name, FieldKind kind, int size = 0)
{
    return FieldDef{QLatin1String(name), kind, size};
}

// Unique only when asked, and false for the fourth member, so every index these tests build or
// expect back carries that member false.
IndexDef I(const char *name, const QStringList &fields, bool unique = false)
{
    return IndexDef{QLatin1String(name), fields, unique, false};
}

// Exact, case-sensitive match; the first table of that name wins, and an absent name gives an
// empty TableDef, so a comparison with a missing table fails on its content instead of crashing.
TableDef Named(const QList<TableDef> &tables, const char *name)
{
    for (const TableDef &t : tables) {
        if (t.name == QLatin1String(name))
            return t;
    }
    return TableDef{};
}

// The list is taken by value, so the caller's schema is untouched; every table of that exact name
// is removed from the copy.
QList<TableDef> Without(QList<TableDef> tables, const char *name)
{
    tables.removeIf([name](const TableDef &t) { return t.name == QLatin1String(name); });
    return tables;
}

// Each upgrade test works on files it creates under Base() and reads its reports from the
// fixture's messages.
class Upgrade : public testsupport::AppFixture {
protected:
    void TearDown() override
    {
        // The payment-method test registers a "Mnorme" opener that captures one of its locals by
        // reference; removing it here keeps that opener from outliving the test.
        app::UnregisterWindow(QStringLiteral("Mnorme"));
        testsupport::AppFixture::TearDown();
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, so a before-and-after comparison
        // of a missing file compares two empties.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A dossier database without Moyenpaiement, holding one entry line.
    void MakeOldDossier(const QString &path)
    {
        // Leaving out Moyenpaiement makes this file a dossier that gains that table on upgrade,
        // which is what brings it its payment rows and its one-time window.
        const QList<TableDef> tables = Without(app::DossierSchema(), "Moyenpaiement");
        // The path may sit in a dossier subfolder such as A1/ that does not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        auto db = Database::Create(path, tables);
        auto ecr = db->OpenTable(QStringLiteral("ecr"));
        ecr->AddNew();
        ecr->SetField(QStringLiteral("numex"), 1);
        ecr->SetField(QStringLiteral("jocod"), QStringLiteral("DP"));
        ecr->SetField(QStringLiteral("pinum"), 1);
        ecr->SetField(QStringLiteral("brnum"), 1);
        ecr->SetField(QStringLiteral("numcp"), QStringLiteral("606100"));
        ecr->SetField(QStringLiteral("ecdat"), QDate(2012, 3, 1));
        ecr->Update();
    }
};

TEST_F(Upgrade, FieldsAreAddedFilledAndWidenedAndIndexesFollowTheTemplate)
{
    const QString target = Base(QStringLiteral("target.mdb"));
    const QString tpl = Base(QStringLiteral("template.mdb"));
    {
        // In the target, Code is text of 8 with the unique index t01 and n is an integer;
        // "onlyhere" exists in the target alone, with its own index.
        auto db = Database::Create(
            target, {TableDef{"t",
                              {F("Code", FieldKind::Text, 8), F("wide", FieldKind::Text, 30),
                               F("n", FieldKind::Integer), F("kept", FieldKind::Date)},
                              {I("t01", {"Code"}, true), I("told", {"n"})}},
                     TableDef{"onlyhere", {F("x", FieldKind::Integer)}, {I("onlyhere01", {"x"})}}});
        auto rs = db->OpenTable(QStringLiteral("t"));
        for (int i = 1; i <= 3; ++i) {
            rs->AddNew();
            // Row 2 is given a null code, so the widening has a null value to turn into the empty
            // text.
            const QVariant code = i == 2 ? QVariant() : QVariant(QString("C%1").arg(i));
            rs->SetField(QStringLiteral("Code"), code);
            rs->SetField(QStringLiteral("wide"), QStringLiteral("w"));
            rs->SetField(QStringLiteral("n"), i);
            rs->Update();
        }
        auto only = db->OpenTable(QStringLiteral("onlyhere"));
        only->AddNew();
        only->SetField(QStringLiteral("x"), 7);
        only->Update();
    }
    // The template spells "code" in lowercase and makes it 10 wide, declares n as text and wide as
    // narrower, adds five fields, and holds one "MSys" table beside one whose name only resembles
    // it.
    Database::Create(tpl, {TableDef{"t",
                                    {F("code", FieldKind::Text, 10), F("wide", FieldKind::Text, 10),
                                     F("n", FieldKind::Text, 20), F("flag", FieldKind::Bool),
                                     F("day", FieldKind::Date), F("label", FieldKind::Text, 5),
                                     F("amount", FieldKind::Num2), F("count", FieldKind::Integer)},
                                    {I("t01", {"code", "n"}, true), I("t02", {"flag"})}},
                           TableDef{"MSysObjects", {F("y", FieldKind::Integer)}, {}},
                           TableDef{"msysother", {F("z", FieldKind::Integer)}, {}}});

    // The upgrade opens and closes both files itself: afterwards neither the dossier nor the
    // template database is left open in the shared state.
    ASSERT_TRUE(app::UpgradeDatabase(tpl, target));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(St().DbDossier || St().DbTemplate);

    auto db = Database::Open(target);
    const TableDef t = db->Table(QStringLiteral("t"));
    QStringList names;
    for (const FieldDef &f : t.fields)
        names << f.name;
    // The widened field keeps its own spelling and goes after the fields it had; the number field
    // that the template declares as text, and the wider text field, are left alone.
    EXPECT_EQ(names.join(' '), QStringLiteral("wide n kept Code flag day label amount count"));
    // Code now sits fourth, after the target's own three fields, with the target's spelling and
    // the template's width of 10.
    EXPECT_EQ(t.fields[3], F("Code", FieldKind::Text, 10));
    EXPECT_EQ(t.fields[0], F("wide", FieldKind::Text, 30));
    EXPECT_EQ(t.fields[1].kind, FieldKind::Integer);
    ASSERT_EQ(t.indexes.size(), 2);
    // t01 takes the template's two fields under the target's spelling of Code, told goes because
    // the template lacks it, and t02 arrives.
    EXPECT_EQ(t.indexes[0], I("t01", {"Code", "n"}, true));
    EXPECT_EQ(t.indexes[1], I("t02", {"flag"}));

    auto rs = db->OpenTable(QStringLiteral("t"));
    // Walking t01 orders the rows by Code then n, so the row whose code was null comes first as
    // "", followed by C1 and C3.
    rs->SetIndex(QStringLiteral("t01"));
    rs->MoveFirst();
    // The empty code became the empty text while widening; it sorts first.
    const QStringList codes{"", "C1", "C3"};
    for (const QString &code : codes) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Field(QStringLiteral("Code")), QVariant(code));
        EXPECT_EQ(rs->Field(QStringLiteral("flag")), QVariant(false));
        // Every new date field, like the old "kept" field left empty, reads back as QDate(100, 1,
        // 1) after the fill.
        EXPECT_EQ(rs->Field(QStringLiteral("day")), QVariant(QDate(100, 1, 1)));
        EXPECT_EQ(rs->Field(QStringLiteral("label")), QVariant(QString("")));
        EXPECT_EQ(rs->Cents(QStringLiteral("amount")), 0);
        EXPECT_EQ(rs->Field(QStringLiteral("count")), QVariant(qint64(0)));
        // An old field that was empty is filled by the same pass.
        EXPECT_EQ(rs->Field(QStringLiteral("kept")), QVariant(QDate(100, 1, 1)));
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->Eof());

    // A table only the target has keeps its rows, loses its indexes; "MSys" tables are not
    // brought over, other tables whose names merely look alike are.
    EXPECT_EQ(db->OpenTable(QStringLiteral("onlyhere"))->RecordCount(), 1);
    EXPECT_TRUE(db->Table(QStringLiteral("onlyhere")).indexes.isEmpty());
    // Only the exact "MSys" name is held back; msysother, whose name merely resembles it, is
    // brought over.
    EXPECT_FALSE(db->HasTable(QStringLiteral("MSysObjects")));
    EXPECT_TRUE(db->HasTable(QStringLiteral("msysother")));
}

// A dossier written before its fields had defaults: the upgrade from the delivered template gives
// them their defaults and keeps every row, its values and its bookmark.
TEST_F(Upgrade, FieldsGainTheTemplateDefaultsAndRowsStay)
{
    const QString target = Base(QStringLiteral("old.mdb"));
    const QString tpl = Base(QStringLiteral("tavcptvid.mdb"));
    // The delivered dossier template is copied next to the target, so the defaults come from the
    // file shipped with the program.
    CopyTemplate("tavcptvid.mdb", tpl);
    QList<TableDef> old = app::DossierSchema();
    // Clearing every field's default imitates a dossier written before the fields had any.
    for (TableDef &t : old) {
        for (FieldDef &f : t.fields)
            f.defaultValue = QVariant();
    }
    qint64 bookmark = 0;
    {
        auto db = Database::Create(target, old);
        auto ecr = db->OpenTable(QStringLiteral("ecr"));
        ecr->AddNew();
        // The first row is written with nothing set, the second with two values; the bookmark of
        // the second must still find it after the upgrade.
        ecr->Update();
        ecr->AddNew();
        ecr->SetField(QStringLiteral("numex"), 2);
        ecr->SetField(QStringLiteral("numcp"), QStringLiteral("606100"));
        ecr->Update();
        bookmark = ecr->LastModified();
        ecr->SetBookmark(bookmark);
        // Without a default, a field left unset reads back as an invalid QVariant, which the
        // upgrade must change.
        EXPECT_FALSE(ecr->Field(QStringLiteral("numr")).isValid());
    }

    ASSERT_TRUE(app::UpgradeDatabase(tpl, target));
    EXPECT_TRUE(messages.isEmpty());
    auto db = Database::Open(target);
    // After the upgrade every table's fields, defaults included, and its indexes equal the
    // program's dossier schema.
    for (const TableDef &t : app::DossierSchema()) {
        const TableDef read = db->Table(t.name);
        EXPECT_EQ(read.fields, t.fields) << t.name.toStdString();
        EXPECT_EQ(read.indexes, t.indexes) << t.name.toStdString();
    }
    auto ecr = db->OpenTable(QStringLiteral("ecr"));
    EXPECT_EQ(ecr->RecordCount(), 2);
    ecr->SetBookmark(bookmark);
    EXPECT_EQ(ecr->Int(QStringLiteral("numex")), 2);
    EXPECT_EQ(ecr->Text(QStringLiteral("numcp")), QStringLiteral("606100"));
    // A new row gets the defaults before anything is set: numr reads 0 and banqd QDate(100, 1, 1).
    ecr->AddNew();
    EXPECT_EQ(ecr->Field(QStringLiteral("numr")), QVariant(qint64(0)));
    EXPECT_EQ(ecr->Field(QStringLiteral("banqd")), QVariant(QDate(100, 1, 1)));
    ecr->SetField(QStringLiteral("numex"), 3);
    ecr->Update();
    // Reading the row back after Update shows that the defaults of bval and eclib were stored, not
    // only shown while editing.
    ecr->SetBookmark(ecr->LastModified());
    EXPECT_FALSE(ecr->Bool(QStringLiteral("bval")));
    EXPECT_EQ(ecr->Text(QStringLiteral("eclib")), QString(""));
}

TEST_F(Upgrade, SecondStartUpgradesTheControlDatabaseOnce)
{
    // With the hook set to the real upgrade, opening the control database upgrades it from
    // tavctlvid.mdb when that template is present.
    app::UpgradeHook() = app::UpgradeDatabase;
    QList<TableDef> oldSchema = app::ControlSchema();
    MakeControl({QStringLiteral("A1")}, oldSchema);
    // The delivered template has one more field and one more index.
    QList<TableDef> newSchema = app::ControlSchema();
    for (TableDef &t : newSchema) {
        if (t.name == QLatin1String("dossier")) {
            t.fields << F("note", FieldKind::Text, 40);
            t.indexes << I("dossier02", {"Lib"});
        }
    }
    // The template holds one field and one index more than the control database on disk.
    Database::Create(Base(QStringLiteral("tavctlvid.mdb")), newSchema);

    ASSERT_TRUE(app::OpenControlDatabase());
    // A successful upgrade deletes the template, which is what keeps the next start from upgrading
    // again.
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(St().DbControl->Table(QStringLiteral("dossier")), Named(newSchema, "dossier"));
    St().RsDossier->MoveFirst();
    EXPECT_EQ(St().RsDossier->Text(QStringLiteral("code")), QStringLiteral("A1"));
    // The existing row gets the new note field filled with the empty text.
    EXPECT_EQ(St().RsDossier->Field(QStringLiteral("note")), QVariant(QString("")));
    app::CloseControlDatabase();

    // The next start finds no template: nothing to upgrade, the database opens as it is.
    ASSERT_TRUE(app::OpenControlDatabase());
    // The second opening runs with no template, and the table keeps the field count it gained the
    // first time.
    EXPECT_EQ(St().DbControl->Table(QStringLiteral("dossier")).fields.size(),
              Named(newSchema, "dossier").fields.size());
}

TEST_F(Upgrade, DossiersThatGainPaymentMethodsGetTheRowsAndOnlyListedOnesTheWindow)
{
    app::UpgradeHook() = app::UpgradeDatabase;
    // B2 is listed before A1, while the window opens first on A1; D4 is listed without a database
    // and is skipped.
    MakeControl(
        {QStringLiteral("B2"), QStringLiteral("A1"), QStringLiteral("C3"), QStringLiteral("D4")});
    // The base folder's own dossier also lacks the table but is not in the control list: it gains
    // the rows but never gets the window.
    MakeOldDossier(Base(QStringLiteral("tavcptdb.mdb")));
    MakeOldDossier(Base(QStringLiteral("A1/tavcptdb.mdb")));
    MakeOldDossier(Base(QStringLiteral("B2/tavcptdb.mdb")));
    QDir().mkpath(Base(QStringLiteral("C3")));
    Database::Create(Base(QStringLiteral("C3/tavcptdb.mdb")), app::DossierSchema());
    // D4 has no database: skipped.
    Database::Create(Base(QStringLiteral("tavcptvid.mdb")), app::DossierSchema());

    QStringList shown;
    // The one-time window's opener checks that the dossier it opens on holds its single entry line
    // and the nine new payment rows.
    app::RegisterWindow(QStringLiteral("Mnorme"), [&] {
        ASSERT_TRUE(St().RsEcr && St().RsMoyenpaiement);
        EXPECT_EQ(St().RsEcr->RecordCount(), 1);
        EXPECT_EQ(St().RsMoyenpaiement->RecordCount(), 9);
        shown << St().DbDossier->Path();
    });

    ASSERT_TRUE(app::OpenControlDatabase());
    // Said by the upgrade once each dossier's file has kept its lines.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("mise à niveau Ok")));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
    EXPECT_EQ(shown, QStringList({Base(QStringLiteral("A1/tavcptdb.mdb")),
                                  Base(QStringLiteral("B2/tavcptdb.mdb"))}));
    // Once the dossiers have been upgraded, the dossier folder is back at the base folder.
    EXPECT_EQ(St().DossierFolder, St().BaseFolder);

    for (const char *file : {"tavcptdb.mdb", "A1/tavcptdb.mdb", "B2/tavcptdb.mdb"}) {
        auto db = Database::Open(Base(QLatin1String(file)));
        auto rs = db->OpenTable(QStringLiteral("Moyenpaiement"));
        rs->SetIndex(QStringLiteral("moyenpaiement1"));
        QStringList rows;
        // Rows are read in moyenpaiement1 order, the number then the label, so positions 3 and 8
        // are the fourth and ninth payment methods.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            rows << QString::number(rs->Int(QStringLiteral("nor"))) + QLatin1Char(' ')
                        + rs->Text(QStringLiteral("Lib"));
        EXPECT_EQ(rows.size(), 9) << file;
        // value() gives an empty string past the end, so a list that is too short fails on its
        // content instead of reading out of range.
        EXPECT_EQ(rows.value(3), QString::fromUtf8("4 Chèque")) << file;
        EXPECT_EQ(rows.value(8), QString::fromUtf8("9 sans Règl.- OD")) << file;
    }
    // A dossier that had the table already gets no rows.
    auto c3 = Database::Open(Base(QStringLiteral("C3/tavcptdb.mdb")));
    // C3 was created with the full schema, table included, so the upgrade adds no rows to it.
    EXPECT_EQ(c3->OpenTable(QStringLiteral("Moyenpaiement"))->RecordCount(), 0);
}

TEST_F(Upgrade, TemplateThatIsNotADatabaseFailsLoudlyAndStays)
{
    app::UpgradeHook() = app::UpgradeDatabase;
    MakeControl({});
    const QByteArray before = Bytes(Base(QStringLiteral("tavctl.mdb")));
    // Twenty-one bytes of text: a template the database layer cannot open.
    WriteFile(Base(QStringLiteral("tavctlvid.mdb")), QByteArray("not a database at all", 21));

    EXPECT_FALSE(app::UpgradeDatabase(Base(QStringLiteral("tavctlvid.mdb")),
                                      Base(QStringLiteral("tavctl.mdb"))));
    // The failed upgrade leaves the control database byte for byte as it was and reports once,
    // naming the target's path.
    EXPECT_EQ(Bytes(Base(QStringLiteral("tavctl.mdb"))), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("La mise à niveau de la base de données ")
                                       + Base(QStringLiteral("tavctl.mdb")) + QLatin1Char(' ')));

    // At the start the control database still opens, and the template stays for the next one.
    messages.clear();
    // Opening still succeeds after the failed upgrade, reports the failure once more and keeps the
    // template, so the next start tries it again.
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
}

TEST_F(Upgrade, AFailureHalfwayLeavesTheDatabaseAsItWas)
{
    const QString target = Base(QStringLiteral("target.mdb"));
    const QString tpl = Base(QStringLiteral("template.mdb"));
    {
        auto db = Database::Create(
            target, {TableDef{"t", {F("a", FieldKind::Integer)}, {I("t01", {"a"})}}});
        auto rs = db->OpenTable(QStringLiteral("t"));
        for (int i = 0; i < 2; ++i) {
            rs->AddNew();
            // Two rows with the same value in a, which no unique index on a can hold.
            rs->SetField(QStringLiteral("a"), 5);
            rs->Update();
        }
    }
    // The new unique index cannot hold the two equal rows: the upgrade fails at its last step.
    Database::Create(tpl, {TableDef{"t",
                                    {F("a", FieldKind::Integer), F("b", FieldKind::Text, 4)},
                                    {I("t02", {"a"}, true)}},
                           TableDef{"Moyenpaiement", {F("nor", FieldKind::Integer)}, {}}});

    // The added field b and the new table come before the index that fails; the checks below find
    // neither, so everything done before the failing index is undone with it.
    EXPECT_FALSE(app::UpgradeDatabase(tpl, target));
    EXPECT_EQ(messages.size(), 1);
    auto db = Database::Open(target);
    EXPECT_EQ(db->Table(QStringLiteral("t")),
              (TableDef{"t", {F("a", FieldKind::Integer)}, {I("t01", {"a"})}}));
    EXPECT_FALSE(db->HasTable(QStringLiteral("Moyenpaiement")));
    EXPECT_EQ(db->OpenTable(QStringLiteral("t"))->RecordCount(), 2);
}

// XXAJ is the name the widening gives the column it moves values into, and here it holds values
// whose field lib is gone.
TEST_F(Upgrade, AnInterruptedWideningIsBroughtToItsEnd)
{
    // An older widening of "lib" stopped after the field was removed: its values are in XXAJ.
    const QString target = Base(QStringLiteral("target.mdb"));
    const QString tpl = Base(QStringLiteral("template.mdb"));
    {
        auto db = Database::Create(
            target,
            {TableDef{"t", {F("a", FieldKind::Integer), F("XXAJ", FieldKind::Text, 12)}, {}}});
        auto rs = db->OpenTable(QStringLiteral("t"));
        rs->AddNew();
        rs->SetField(QStringLiteral("a"), 1);
        rs->SetField(QStringLiteral("XXAJ"), QStringLiteral("kept"));
        rs->Update();
    }
    Database::Create(
        tpl, {TableDef{"t", {F("a", FieldKind::Integer), F("lib", FieldKind::Text, 12)}, {}}});

    ASSERT_TRUE(app::UpgradeDatabase(tpl, target));
    auto db = Database::Open(target);
    // Finishing the widening recreates lib at the template's width, brings the value back into it
    // and drops XXAJ.
    EXPECT_EQ(db->Table(QStringLiteral("t")).fields,
              QList<FieldDef>({F("a", FieldKind::Integer), F("lib", FieldKind::Text, 12)}));
    auto rs = db->OpenTable(QStringLiteral("t"));
    EXPECT_EQ(rs->Text(QStringLiteral("lib")), QStringLiteral("kept"));
}

TEST_F(Upgrade, MissingFilesChangeNothing)
{
    const QString target = Base(QStringLiteral("target.mdb"));
    // A missing template counts as nothing to do: success, no message, and the target is not
    // created.
    EXPECT_TRUE(app::UpgradeDatabase(Base(QStringLiteral("none.mdb")), target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(messages.isEmpty());
}

// A template that lacks one of the program's indexes still upgrades the rest, but never takes that
// index away: a seek on it would fail in every dossier afterwards.
TEST_F(Upgrade, TheProgramsOwnIndexesOutliveATemplateThatLacksThem)
{
    MakeControl({QStringLiteral("A1")});
    QList<TableDef> lacking = app::ControlSchema();
    for (TableDef &t : lacking) {
        if (t.name == QLatin1String("dossier")) {
            // The template's dossier table keeps none of its indexes but gains a field.
            t.indexes.clear();
            t.fields << F("nouveau", FieldKind::Text, 10);
        }
    }
    Database::Create(Base(QStringLiteral("tpl.mdb")), lacking);

    // The third argument names the program's own schema, whose indexes the upgrade keeps even
    // where the template lacks them.
    ASSERT_TRUE(app::UpgradeDatabase(Base(QStringLiteral("tpl.mdb")),
                                     Base(QStringLiteral("tavctl.mdb")), app::ControlSchema()));
    auto db = Database::Open(Base(QStringLiteral("tavctl.mdb")));
    const TableDef dossier = db->Table(QStringLiteral("dossier"));
    EXPECT_EQ(dossier.indexes, Named(app::ControlSchema(), "dossier").indexes);
    // The new field still arrives, and the one existing dossier row is kept.
    EXPECT_GE(dossier.FieldIndex(QStringLiteral("nouveau")), 0);
    EXPECT_EQ(db->OpenTable(QStringLiteral("dossier"))->RecordCount(), 1);
}

}   // namespace
