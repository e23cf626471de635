// The shared test builders write whole rows and whole pieces: every field of a line is set, and a
// piece moves the account totals and the journal's counter as a save does.
#include "support/dossier_fixture.h"

namespace {

using app::St;

class DossierBuilder : public testsupport::DossierFixture {};

TEST_F(DossierBuilder, LineHasEveryField)
{
    testsupport::LineSpec row;
    row.ecdat = QDate(2012, 7, 14);
    St().RsEcr->SetBookmark(testsupport::AddLine(*St().RsEcr, row));
    const auto &ecr = *St().RsEcr;
    for (const auto &field : ecr.Definition().fields)
        EXPECT_TRUE(ecr.Field(field.name).isValid()) << field.name.toStdString();
    EXPECT_EQ(ecr.Int(QStringLiteral("jomois")), 7);
    EXPECT_EQ(ecr.Date(QStringLiteral("datpi")), row.ecdat);
}

TEST_F(DossierBuilder, PiecePostsTotalsAndTakesTheNextNumber)
{
    using testsupport::PieceLine;
    testsupport::PieceSpec piece;
    piece.lines = {{QStringLiteral("606100"), QStringLiteral("D"), 1250},
                   {QStringLiteral("512000"), QStringLiteral("C"), 1250}};
    EXPECT_EQ(testsupport::AddPiece(piece), 1);
    EXPECT_EQ(testsupport::AddPiece(piece), 2);
    piece.jocod = QStringLiteral("RC");
    EXPECT_EQ(testsupport::AddPiece(piece), 1);

    auto &exo = *St().RsExo;
    EXPECT_EQ(exo.Int(QStringLiteral("pinumd")), 2);
    EXPECT_EQ(exo.Int(QStringLiteral("pinumr")), 1);
    auto &sold = *St().RsSoldcpt;
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {1, QStringLiteral("606100")});
    ASSERT_FALSE(sold.NoMatch());
    EXPECT_EQ(sold.Cents(QStringLiteral("debit")), 3750);
    sold.Seek(QStringLiteral("="), {1, QStringLiteral("512000")});
    ASSERT_FALSE(sold.NoMatch());
    EXPECT_EQ(sold.Cents(QStringLiteral("credit")), 3750);
    EXPECT_EQ(St().RsEcr->RecordCount(), 6);
}

}   // namespace
