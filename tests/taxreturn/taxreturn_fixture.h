// An open dossier whose 2035-A lines, chart of accounts and account totals the test writes
// itself, with the working year 2012 open.
#pragma once

#include "../refdata/chart_fixture.h"
#include "platform/grid/flexgrid.h"

#include <QVariant>

namespace taxtest {

// An account of the chart; a2035 nullptr stores a Null link.
struct Acct {
    const char *numcp;
    const char *pcniv;
    // The default empty text writes an empty string into the a2035 link, which is not the same
    // stored value as the Null link that a nullptr gives.
    const char *a2035 = "";
    const char *pclib = "COMPTE";
};

// One 2035-A line, as AddLine writes it into the 2035-A recordset; soustot and badeduire default
// to an empty text and false when a test leaves them out.
struct Line {
    const char *code;
    int nol;
    const char *ref;
    const char *lib;
    bool brec;
    const char *soustot = "";
    bool badeduire = false;
};

// Totals of one account in the year, in cents.
struct Tot {
    const char *numcp;
    qint64 debit;
    qint64 credit;
};

// The working year that SetUp opens and marks current, and the default year of the rows SetTotals
// writes.
inline constexpr int Year = 2012;

class TaxFixture : public charttest::ChartFixture {
protected:
    void SetUp() override
    {
        // The chart fixture must set up first, because the steps below use the recordsets it
        // prepares.
        ChartFixture::SetUp();
        app::St().CurrentFiscalYear = Year;
        app::St().FiscalYearOpen = true;
        auto &exo = *app::St().RsExo;
        exo.AddNew();
        exo.SetField(QStringLiteral("numex"), Year);
        exo.SetField(QStringLiteral("Lib"), QStringLiteral("2012"));
        exo.Update();
        // Bookmarking the row just updated leaves the year recordset standing on the new year
        // rather than on whichever row it held before.
        exo.SetBookmark(exo.LastModified());
        // Emptying both tables means any 2035-A line or chart account a test reads is one the test
        // wrote itself.
        SetLines({});
        SetAccounts({});
    }

    static platform::db::Recordset &A2035() { return *app::St().RsA2035; }
    static platform::db::Recordset &Sold() { return *app::St().RsSoldcpt; }

    static void Clear(platform::db::Recordset &rs)
    {
        // Deletes the first row until none is left, so this relies on RecordCount dropping after
        // each Delete; an empty recordset is left untouched.
        while (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Delete();
        }
    }

    static void SetLines(const QList<Line> &lines)
    {
        Clear(A2035());
        for (const Line &l : lines)
            AddLine(l);
        // The index is set after every insert, so the rows are read in a203501 order whatever
        // order the test gave them in.
        A2035().SetIndex(QStringLiteral("a203501"));
    }

    static void AddLine(const Line &l)
    {
        auto &rs = A2035();
        rs.AddNew();
        rs.SetField(QStringLiteral("code"), QString::fromUtf8(l.code));
        rs.SetField(QStringLiteral("nol"), l.nol);
        rs.SetField(QStringLiteral("ref"), QString::fromUtf8(l.ref));
        rs.SetField(QStringLiteral("Lib"), QString::fromUtf8(l.lib));
        rs.SetField(QStringLiteral("brec"), l.brec);
        rs.SetField(QStringLiteral("badeduire"), l.badeduire);
        rs.SetField(QStringLiteral("soustot"), QString::fromUtf8(l.soustot));
        rs.Update();
    }

    static void SetAccounts(const QList<Acct> &accounts)
    {
        // The whole chart is replaced, and every account is stored with pcent "N".
        Clear(Plan());
        for (const Acct &a : accounts) {
            Plan().AddNew();
            Plan().SetField(QStringLiteral("numcp"), QString::fromUtf8(a.numcp));
            Plan().SetField(QStringLiteral("pclib"), QString::fromUtf8(a.pclib));
            Plan().SetField(QStringLiteral("pcniv"), QString::fromUtf8(a.pcniv));
            Plan().SetField(QStringLiteral("pcent"), QStringLiteral("N"));
            // A nullptr becomes an invalid QVariant, stored as Null; any other text is stored,
            // even when it is empty.
            Plan().SetField(QStringLiteral("a2035"),
                            a.a2035 ? QVariant(QString::fromUtf8(a.a2035)) : QVariant());
            Plan().Update();
        }
        Plan().SetIndex(QStringLiteral("plancpt01"));
    }

    static void SetTotals(const QList<Tot> &totals, int year = Year)
    {
        // Rows are only appended, never cleared, so two calls for the same account and year leave
        // two rows.
        for (const Tot &t : totals) {
            auto &rs = Sold();
            rs.AddNew();
            rs.SetField(QStringLiteral("numex"), year);
            rs.SetField(QStringLiteral("numcp"), QString::fromUtf8(t.numcp));
            rs.SetCents(QStringLiteral("debit"), t.debit);
            rs.SetCents(QStringLiteral("credit"), t.credit);
            rs.Update();
        }
    }

    // The texts of a grid column from row 1.
    static QStringList Column(const platform::FlexGrid &grid, int col)
    {
        QStringList out;
        // Starts at row 1, skipping row 0, so a grid with a single row gives an empty list.
        for (int r = 1; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, col);
        return out;
    }
};

}   // namespace taxtest
