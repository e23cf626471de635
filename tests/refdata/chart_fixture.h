// An open dossier (its control row current, its database open) whose chart of accounts the test
// writes itself, with builders for accounts, 2035-A lines and entry lines.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "../app/app_fixture.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace charttest {

struct Account {
    const char *numcp;
    const char *pclib;
    const char *pcniv;
    const char *a2035 = "";
};

// A small chart: summary accounts above their entry accounts, some linked to 2035-A lines.
inline const QList<Account> &SmallChart()
{
    static const QList<Account> chart{
        {"4", "TIERS", "1"},
        {"445", "TVA", "3"},
        {"445660", "TVA DEDUCTIBLE", "9"},
        {"5", "FINANCIERS", "1"},
        {"51", "BANQUES", "2"},
        {"512", "BANQUE", "3"},
        {"512100", "BANQUE PRO", "9"},
        {"512200", "BANQUE 2", "9"},
        {"6", "CHARGES", "1"},
        {"606", "ACHATS NON STOCKES", "3"},
        {"606100", "EAU GAZ", "9", "20"},
        {"606400", "FOURNITURES", "9", "27"},
        {"613200", "LOYER", "9", "15BF"},
        {"618100", "DOCUMENTATION", "9"},
        {"7", "PRODUITS", "1"},
        {"706100", "HONORAIRES", "9", "01AA"},
    };
    return chart;
}

class ChartFixture : public apptest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctl.mdb")));
        ASSERT_TRUE(app::OpenControlDatabase());
        auto &dossier = *app::St().RsDossier;
        dossier.AddNew();
        dossier.SetField(QStringLiteral("code"), QStringLiteral("D1"));
        dossier.SetField(QStringLiteral("Lib"), QStringLiteral("CABINET DURAND"));
        dossier.Update();
        dossier.SetBookmark(dossier.LastModified());
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        SetChart(SmallChart());
    }

    static platform::db::Recordset &Plan() { return *app::St().RsPlancpt; }

    // Replaces the whole chart.
    static void SetChart(const QList<Account> &accounts)
    {
        auto &plan = Plan();
        plan.SetIndex(QStringLiteral("plancpt01"));
        while (plan.RecordCount() > 0) {
            plan.MoveFirst();
            plan.Delete();
        }
        for (const Account &a : accounts)
            AddAccount(a);
    }

    static void AddAccount(const Account &a)
    {
        auto &plan = Plan();
        plan.AddNew();
        plan.SetField(QStringLiteral("numcp"), QString::fromUtf8(a.numcp));
        plan.SetField(QStringLiteral("pclib"), QString::fromUtf8(a.pclib));
        plan.SetField(QStringLiteral("pcniv"), QString::fromUtf8(a.pcniv));
        plan.SetField(QStringLiteral("pcent"), QStringLiteral("N"));
        plan.SetField(QStringLiteral("a2035"), QString::fromUtf8(a.a2035));
        plan.Update();
    }

    // The entry account (numcp, "9") as the current row; false when there is none.
    static bool FindAccount(const QString &numcp)
    {
        auto &plan = Plan();
        plan.SetIndex(QStringLiteral("plancpt01"));
        plan.Seek(QStringLiteral("="), {numcp, QStringLiteral("9")});
        return !plan.NoMatch();
    }

    static QString Stored(const QString &numcp, const char *field)
    {
        if (!FindAccount(numcp))
            return QStringLiteral("<none>");
        return Plan().Field(QString::fromLatin1(field)).toString();
    }

    static void AddEntryLine(int numex, const QString &numcp)
    {
        auto &ecr = *app::St().RsEcr;
        ecr.AddNew();
        ecr.SetField(QStringLiteral("numex"), numex);
        ecr.SetField(QStringLiteral("jocod"), QStringLiteral("DP"));
        ecr.SetField(QStringLiteral("pinum"), 1);
        ecr.SetField(QStringLiteral("brnum"), 1);
        ecr.SetField(QStringLiteral("numcp"), numcp);
        ecr.SetField(QStringLiteral("ecdat"), QDate(2012, 3, 5));
        ecr.SetField(QStringLiteral("ecmon"), 10.0);
        ecr.SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
        ecr.SetField(QStringLiteral("bval"), true);
        ecr.Update();
    }
};

} // namespace charttest
