// An open dossier database in a fresh base folder, with builders for fiscal years, entry lines and
// the per-year rows of the totals and of the bank reconciliation.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "../app/app_fixture.h"

#include <QDate>
#include <QVariantList>

namespace refdatatest {

struct Year {
    int numex;
    QString lib;
    int moisd, And, moisf, anf;
    bool bclot = false;
    int nbec = 0;
};

class FiscalYearFixture : public apptest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        platform::hooks().today = [this] { return today; };
    }

    static platform::db::Recordset &Exo() { return *app::St().RsExo; }

    static void AddYear(const Year &y)
    {
        auto &exo = Exo();
        exo.AddNew();
        exo.SetField(QStringLiteral("numex"), y.numex);
        exo.SetField(QStringLiteral("Lib"), y.lib);
        exo.SetField(QStringLiteral("moisd"), y.moisd);
        exo.SetField(QStringLiteral("And"), y.And);
        exo.SetField(QStringLiteral("moisf"), y.moisf);
        exo.SetField(QStringLiteral("anf"), y.anf);
        exo.SetField(QStringLiteral("bclot"), y.bclot);
        exo.SetField(QStringLiteral("nbec"), y.nbec);
        exo.SetField(QStringLiteral("nbpiece"), 0);
        exo.SetField(QStringLiteral("pinumd"), 0);
        exo.SetField(QStringLiteral("pinumr"), 0);
        exo.Update();
    }

    // Puts RsExo on the year numbered numex.
    static void SelectYear(int numex)
    {
        Exo().SetIndex(QStringLiteral("exo01"));
        Exo().Seek(QStringLiteral("="), {numex});
        ASSERT_FALSE(Exo().NoMatch());
    }

    static void AddLine(int numex, const QString &jocod, int pinum, const QDate &ecdat)
    {
        auto &ecr = *app::St().RsEcr;
        ecr.AddNew();
        ecr.SetField(QStringLiteral("numex"), numex);
        ecr.SetField(QStringLiteral("jocod"), jocod);
        ecr.SetField(QStringLiteral("pinum"), pinum);
        ecr.SetField(QStringLiteral("brnum"), 1);
        ecr.SetField(QStringLiteral("numcp"), QStringLiteral("606"));
        ecr.SetField(QStringLiteral("ecdat"), ecdat);
        ecr.SetField(QStringLiteral("ecmon"), 10.0);
        ecr.SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
        ecr.SetField(QStringLiteral("bval"), false);
        ecr.Update();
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
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            n += rs.Int(QStringLiteral("numex")) == numex;
        return n;
    }

    QDate today{2024, 6, 15};
};

} // namespace refdatatest
