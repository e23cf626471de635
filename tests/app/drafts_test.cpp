// Draft lines of a fiscal year: only a line of that year not yet validated counts.
#include "app/drafts.h"
#include "support/dossier_fixture.h"

namespace {

class Drafts : public testsupport::DossierFixture {
protected:
    static void AddLineOf(int numex, int pinum, bool validated)
    {
        testsupport::LineSpec line;
        line.numex = numex;
        line.pinum = pinum;
        line.bval = validated;
        testsupport::AddLine(*app::St().RsEcr, line);
    }
};

TEST_F(Drafts, OnlyADraftOfTheYearCounts)
{
    EXPECT_FALSE(app::YearHasDrafts(1));   // no line at all
    AddLineOf(1, 1, true);
    AddLineOf(2, 1, false);   // a draft of the next year
    AddLineOf(0, 1, false);   // and of the year before
    EXPECT_FALSE(app::YearHasDrafts(1));
    EXPECT_TRUE(app::YearHasDrafts(2));
    AddLineOf(1, 2, false);
    EXPECT_TRUE(app::YearHasDrafts(1));
    EXPECT_EQ(app::St().RsEcr->Index(), QStringLiteral("ecr01"));
}

}   // namespace
