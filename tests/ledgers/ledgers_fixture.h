// An open dossier with the small chart, a working fiscal year 2024 (January to December) and a
// small year of entry lines: two months, both journals, a piece of three lines, lines of amount
// 0, an account without lines, a line on an account missing from the chart, and a line of the
// next year that no build of 2024 may show.
#pragma once

#include "../refdata/chart_fixture.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "support/dossier_builder.h"
#include "support/ui_driver.h"

#include <QDate>
#include <QStringList>

namespace ledgerstest {

struct Line {
    const char *jocod;
    int pinum;
    int brnum;
    const char *numcp;
    QDate ecdat;
    qint64 cents;
    char side;   // 'D' or 'C'
    const char *eclib = "";
    const char *refpi = "";
    int mp = 3;
    int numex = 1;
};

// The small year. 512100 is the bank; 512200 has no line; 606400 has one line of amount 0;
// 606100 has a March line and an April line of amount 0; 999999 is not in the chart.
inline const QList<Line> &SmallYear()
{
    static const QList<Line> lines{
        {"DP", 1, 1, "606100", {2024, 3, 5}, 10000, 'D', "EDF MARS", "F1"},
        {"DP", 1, 2, "445660", {2024, 3, 5}, 2000, 'D', "EDF MARS", "F1"},
        {"DP", 1, 3, "512100", {2024, 3, 5}, 12000, 'C', "EDF MARS", "F1"},
        {"DP", 2, 1, "618100", {2024, 3, 5}, 4550, 'D', "LIVRES", "", 4},
        {"DP", 2, 2, "512100", {2024, 3, 5}, 4550, 'C', "LIVRES", "", 4},
        {"DP", 3, 1, "613200", {2024, 4, 12}, 80000, 'D', "LOYER AVRIL", "", 2},
        {"DP", 3, 2, "512100", {2024, 4, 12}, 80000, 'C', "LOYER AVRIL", "", 2},
        {"DP", 3, 3, "606100", {2024, 4, 12}, 0, 'D', "LOYER AVRIL", "", 2},
        {"DP", 4, 1, "999999", {2024, 4, 20}, 1000, 'D', "DIVERS", "", 5},
        {"DP", 4, 2, "512100", {2024, 4, 20}, 1000, 'C', "DIVERS", "", 5},
        {"DP", 4, 3, "606400", {2024, 4, 20}, 0, 'D', "DIVERS", "", 5},
        {"RC", 1, 1, "512100", {2024, 3, 10}, 100000, 'D', "HONORAIRES X", "R1", 4},
        {"RC", 1, 2, "706100", {2024, 3, 10}, 100000, 'C', "HONORAIRES X", "R1", 4},
        {"RC", 2, 1, "512100", {2024, 4, 15}, 25000, 'D', "HONORAIRES Y", "R2", 3},
        {"RC", 2, 2, "706100", {2024, 4, 15}, 25000, 'C', "HONORAIRES Y", "R2", 3},
        {"DP", 1, 1, "606100", {2025, 1, 8}, 500, 'D', "AUTRE ANNEE", "", 3, 2},
        {"DP", 1, 2, "512100", {2025, 1, 8}, 500, 'C', "AUTRE ANNEE", "", 3, 2},
    };
    return lines;
}

class LedgersFixture : public charttest::ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        testsupport::CreateGenLib();
        AddYear(1, QStringLiteral("2024"), 2024, 1, 2024, 12);
        AddYear(2, QStringLiteral("2025"), 2025, 1, 2025, 12);
        SelectYear(1);
        for (const Line &line : SmallYear())
            AddLine(line);
    }

    static void AddYear(int numex, const QString &lib, int startYear, int startMonth, int endYear,
                        int endMonth)
    {
        testsupport::YearSpec year;
        year.numex = numex;
        year.lib = lib;
        year.And = startYear;
        year.moisd = startMonth;
        year.anf = endYear;
        year.moisf = endMonth;
        testsupport::AddYear(*app::St().RsExo, year);
    }

    // The working year: RsExo on it and CurrentFiscalYear.
    static void SelectYear(int numex)
    {
        testsupport::WorkIn(numex);
        ASSERT_EQ(app::St().CurrentFiscalYear, numex);
    }

    static void AddLine(const Line &l)
    {
        testsupport::LineSpec row;
        row.numex = l.numex;
        row.jocod = QString::fromLatin1(l.jocod);
        row.pinum = l.pinum;
        row.brnum = l.brnum;
        row.numcp = QString::fromLatin1(l.numcp);
        row.ecdat = l.ecdat;
        row.eclib = QString::fromLatin1(l.eclib);
        row.cents = l.cents;
        row.ecsdc = QString(QLatin1Char(l.side));
        row.refpi = QString::fromLatin1(l.refpi);
        row.mp = l.mp;
        row.datpi = l.ecdat.addDays(-2);
        testsupport::AddLine(*app::St().RsEcr, row);
    }

    // The texts of a grid row, columns 0 to the last.
    static QStringList RowTexts(const platform::FlexGrid &grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid.Cols(); ++c)
            texts << grid.TextMatrix(row, c);
        return texts;
    }

    // A debit balance as the ledgers write it.
    static QString Debit(const char *amount) { return QString::fromLatin1(amount) + Blanks(); }
    static QString Blanks() { return QString(15, QLatin1Char(' ')); }
};

}   // namespace ledgerstest
