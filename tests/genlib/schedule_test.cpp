// Work-schedule texts and table emptying of gen, on real table cursors.
#include "genlib/gen.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Shown in place of a break when the break is empty or starts and ends at the same time.
const QString NoBreak = QString(10, ' ') + "_" + QString(10, ' ');

class Schedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableDef t{"hor", {{"horaire", FieldKind::Text, 10}}, {}};
        for (const char *f :
             {"heurdeb", "hideb", "hifin", "hideb2", "hifin2", "heurfin", "heurtrav", "heurpaye"})
            t.fields.append({f, FieldKind::Whole, 0});
        // partial lacks hideb2, hifin2, heurfin and heurpaye, so it tests how the helpers handle
        // missing fields.
        TableDef partial{"partial",
                         {{"heurdeb", FieldKind::Whole, 0},
                          {"hideb", FieldKind::Whole, 0},
                          {"hifin", FieldKind::Whole, 0},
                          {"heurtrav", FieldKind::Whole, 0}},
                         {}};
        // dir is declared before db, so db is destroyed first and its file is closed before the
        // directory is removed.
        db = Database::Create(dir.filePath("sched.db"), {t, partial});
    }

    // One row: heurdeb, hideb, hifin, hideb2, hifin2, heurfin, heurtrav, heurpaye.
    std::unique_ptr<Recordset> row(const QVariantList &values, const QString &name = "A1")
    {
        auto rs = db->OpenTable("hor");
        rs->AddNew();
        rs->SetField("horaire", name);
        const char *fields[] = {"heurdeb", "hideb",   "hifin",    "hideb2",
                                "hifin2",  "heurfin", "heurtrav", "heurpaye"};
        // Values follow the order of fields; a shorter list leaves the later fields unset.
        for (int i = 0; i < values.size(); ++i)
            rs->SetField(fields[i], values[i]);
        rs->Update();
        // The bookmark is moved to the new record so the returned cursor sits on it after Update.
        rs->SetBookmark(rs->LastModified());
        return rs;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

}   // namespace

TEST_F(Schedule, DayDescriptions)
{
    const QString hours = "  [ r=8h00  p=8h00 ]";
    struct Case {
        QVariantList values;
        QString fwhh;
        QString fwhc;
    };
    // Times are minutes since midnight, so 480 gives 8h00 and 1080 gives 18h00. A non-zero second
    // break (600 to 630) collapses both breaks into " 2 coupes ".
    const Case cases[] = {
        {{480, 720, 840, 0, 0, 1080, 480, 480},
         "8h00 - 12h00 _ 14h00 - 18h00" + hours,
         "A1: 8h00 - 12h00 _ 14h00 - 18h00"},
        {{480, 0, 840, 0, 0, 1080, 480, 480},
         "8h00 - " + NoBreak + " - 18h00" + hours,
         "A1: 8h00 - " + NoBreak + " - 18h00"},
        {{480, 720, 720, 0, 0, 1080, 480, 480},
         "8h00 - " + NoBreak + " - 18h00" + hours,
         "A1: 8h00 - " + NoBreak + " - 18h00"},
        {{480, 720, 840, 600, 630, 1080, 480, 480},
         "8h00 -  2 coupes  - 18h00" + hours,
         "A1: 8h00 -  2 coupes  - 18h00"},
        // A Null break start is not 0, and Null second-break fields make no second break.
        {{480, QVariant(), 840, QVariant(), QVariant(), 1080, 480, 480},
         "8h00 - 0h00 _ 14h00 - 18h00" + hours,
         "A1: 8h00 - 0h00 _ 14h00 - 18h00"},
    };
    for (const Case &c : cases) {
        auto rs = row(c.values);
        EXPECT_EQ(genlib::gen().fwhh(*rs), c.fwhh);
        EXPECT_EQ(genlib::gen().fwhc(*rs), c.fwhc);
    }
}

TEST_F(Schedule, WorkedAndPaid)
{
    auto same = row({480, 720, 840, 0, 0, 1080, 480, 480});
    // When paid equals worked, only " = 8h00" is shown. A paid time of 510 adds "P:8h30", and a
    // Null paid time counts as equal.
    EXPECT_EQ(genlib::gen().fwhtp(*same), " = 8h00");
    auto more = row({480, 720, 840, 0, 0, 1080, 480, 510});
    EXPECT_EQ(genlib::gen().fwhtp(*more), "8h00 P:8h30");
    auto unpaid = row({480, 720, 840, 0, 0, 1080, 480, QVariant()});   // Null never differs
    EXPECT_EQ(genlib::gen().fwhtp(*unpaid), " = 8h00");
}

TEST_F(Schedule, NullNameAndMissingFieldsDropTheirPieces)
{
    auto rs = row({480, 720, 840, 0, 0, 1080, 480, 480}, QString());
    rs->Edit();
    rs->SetField("horaire", QVariant());
    rs->Update();
    // With a Null name, both the "A1: " prefix and the start time drop out of the text.
    EXPECT_EQ(genlib::gen().fwhc(*rs), "12h00 _ 14h00 - 18h00");

    auto partial = db->OpenTable("partial");
    partial->AddNew();
    partial->SetField("heurdeb", 480);
    partial->SetField("hideb", 720);
    partial->SetField("hifin", 840);
    partial->SetField("heurtrav", 480);
    partial->Update();
    partial->MoveFirst();
    // With no second-break fields, fwhh and fwhc still show " 2 coupes " and omit the end time,
    // and fwhtp returns nothing.
    EXPECT_EQ(genlib::gen().fwhh(*partial), "8h00 -  2 coupes ");
    EXPECT_EQ(genlib::gen().fwhc(*partial), " 2 coupes ");
    EXPECT_EQ(genlib::gen().fwhtp(*partial), "");
}

TEST_F(Schedule, ZapEmptiesTheTable)
{
    auto rs = db->OpenTable("hor");
    // On an empty table zap does nothing. After three rows, it leaves the cursor at Eof, and a
    // fresh cursor counts zero records.
    genlib::gen().zap(*rs);   // empty: nothing to do
    EXPECT_TRUE(rs->Eof());
    for (int i = 0; i < 3; ++i) {
        rs->AddNew();
        rs->SetField("heurdeb", i);
        rs->Update();
    }
    genlib::gen().zap(*rs);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(db->OpenTable("hor")->RecordCount(), 0);
}
