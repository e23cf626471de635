// An open dossier (its control row current, its database open) whose chart of accounts the test
// writes itself, with builders for accounts, 2035-A lines and entry lines.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"
#include "support/qt_print.h"

#include <QDate>
#include <ostream>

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

class ChartFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctl.mdb")));
        ASSERT_TRUE(app::OpenControlDatabase());
        testsupport::AddDossierRow(QStringLiteral("D1"), QStringLiteral("CABINET DURAND"));
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        SetChart(SmallChart());
    }

    static platform::db::Recordset &Plan() { return *app::St().RsPlancpt; }

    // Both databases closed, so that their files can be read or replaced, and opened again on
    // the dossier D1.
    static void CloseDatabases()
    {
        app::CloseDossierDatabase();
        app::CloseControlDatabase();
    }
    static void OpenDatabases()
    {
        ASSERT_TRUE(app::OpenControlDatabase());
        platform::db::Recordset &dossier = *app::St().RsDossier;
        dossier.SetIndex(QStringLiteral("dossier01"));
        dossier.Seek(QStringLiteral("="), {QStringLiteral("D1")});
        ASSERT_FALSE(dossier.NoMatch());
        ASSERT_TRUE(app::OpenDossierDatabase());
    }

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
        testsupport::AddAccount(Plan(), {QString::fromUtf8(a.numcp), QString::fromUtf8(a.pclib),
                                         QString::fromUtf8(a.pcniv), QString::fromUtf8(a.a2035)});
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
        testsupport::LineSpec line;
        line.numex = numex;
        line.numcp = numcp;
        line.bval = true;
        testsupport::AddLine(*app::St().RsEcr, line);
    }
};

}   // namespace charttest
