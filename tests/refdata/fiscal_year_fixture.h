// An open dossier database in a fresh base folder, with builders for fiscal years, entry lines and
// the per-year rows of the totals and of the bank reconciliation.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"

#include <QDate>
#include <QVariantList>

namespace refdatatest {

// Plain values that AddYear copies one by one into a YearSpec; bclot and nbec default to false and
// 0, so {1, "2024", 1, 2024, 12, 2024} is an open year with nbec 0.
struct Year {
    int numex;
    QString lib;
    int moisd, And, moisf, anf;
    bool bclot = false;
    int nbec = 0;
};

class FiscalYearFixture : public testsupport::AppFixture {
protected:
    // The dossier is made before the database is opened, since OpenDossierDatabase is asserted to
    // succeed on it; the today hook reads the member at each call, so a test can change today
    // after SetUp and the next call sees the new date.
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        platform::hooks().today = [this] { return today; };
    }

    // Helpers and tests share this one cursor, so a Seek or an AddNew through it moves the row the
    // next read sees.
    static platform::db::Recordset &Exo() { return *app::St().RsExo; }

    static void AddYear(const Year &y)
    {
        testsupport::YearSpec row;
        row.numex = y.numex;
        row.lib = y.lib;
        row.moisd = y.moisd;
        row.And = y.And;
        row.moisf = y.moisf;
        row.anf = y.anf;
        row.bclot = y.bclot;
        row.nbec = y.nbec;
        testsupport::AddYear(Exo(), row);
    }

    // Puts RsExo on the year numbered numex.
    static void SelectYear(int numex)
    {
        Exo().SetIndex(QStringLiteral("exo01"));
        Exo().Seek(QStringLiteral("="), {numex});
        // An ASSERT failure returns from this helper only, and the calling test keeps running.
        ASSERT_FALSE(Exo().NoMatch());
    }

    // Every line posts on account 606; only the year, journal code, piece number and date vary.
    static void AddLine(int numex, const QString &jocod, int pinum, const QDate &ecdat)
    {
        testsupport::LineSpec line;
        line.numex = numex;
        line.jocod = jocod;
        line.pinum = pinum;
        line.numcp = QStringLiteral("606");
        line.ecdat = ecdat;
        testsupport::AddLine(*app::St().RsEcr, line);
    }

    // A row of soldcpt, crab, crabr and ajb for the year.
    static void AddYearRows(int numex)
    {
        app::AppState &s = app::St();
        const QList<std::pair<platform::db::Recordset *, QVariantList>> rows{
            {s.RsSoldcpt.get(), {numex, QStringLiteral("512")}},
            {s.RsCrab.get(), {numex, QStringLiteral("512")}},
            {s.RsCrabr.get(), {numex, QStringLiteral("512")}},
            {s.RsAjb.get(), {numex, QStringLiteral("512")}},
        };
        // Each row gets only numex and numcp, so its other fields keep the new-row defaults.
        for (const auto &[rs, values] : rows) {
            rs->AddNew();
            rs->SetField(QStringLiteral("numex"), values.at(0));
            rs->SetField(QStringLiteral("numcp"), values.at(1));
            rs->Update();
        }
    }

    static qint64 YearRows(platform::db::Recordset &rs, int numex)
    {
        qint64 n = 0;
        // Scans every row under the current index and leaves rs at Eof, so a caller must position
        // it again before reading a field; the bool adds 0 or 1.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            n += rs.Int(QStringLiteral("numex")) == numex;
        return n;
    }

    // 15 June 2024 lies before November, so a proposal made on this day is for 2024.
    QDate today{2024, 6, 15};
};

}   // namespace refdatatest
