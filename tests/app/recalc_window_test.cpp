// The window Csold: "Calculer" rebuilds and says so, "Annuler" changes nothing.
#include "app/database_open.h"
#include "app/schema.h"
#include "app/windows/recalc_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

namespace {

using app::St;

class CsoldWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        QDir().mkpath(Base(QStringLiteral("A1")));
        platform::db::Database::Create(Base(QStringLiteral("A1/tavcptdb.mdb")),
                                       app::DossierSchema());
        St().DossierFolder = St().BaseFolder + QStringLiteral("A1\\");
        ASSERT_TRUE(app::OpenDossierDatabase());
        auto &ecr = *St().RsEcr;
        for (int line = 1; line <= 3; ++line) {
            ecr.AddNew();
            ecr.SetField(QStringLiteral("numex"), 1);
            ecr.SetField(QStringLiteral("jocod"), QStringLiteral("DP"));
            ecr.SetField(QStringLiteral("pinum"), 1);
            ecr.SetField(QStringLiteral("brnum"), line);
            ecr.SetField(QStringLiteral("numcp"), QStringLiteral("606100"));
            ecr.SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
            ecr.SetCents(QStringLiteral("ecmon"), line * 10);
            ecr.Update();
        }
    }

    static qint64 Debit()
    {
        auto &sold = *St().RsSoldcpt;
        if (sold.RecordCount() == 0)
            return -1;
        sold.MoveFirst();
        return sold.Cents(QStringLiteral("debit"));
    }
};

TEST_F(CsoldWindow, CalculerRebuildsAndAnnulerDoesNothing)
{
    {
        app::Csold w;
        w.Load();
        EXPECT_FALSE(w.Pgb->isVisibleTo(&w));
        EXPECT_FALSE(w.Label2->isVisibleTo(&w));
        St().DialogResult = true;
        w.Command2->SetValue(true);
        EXPECT_FALSE(St().DialogResult);
        EXPECT_EQ(Debit(), -1);
        EXPECT_TRUE(messages.isEmpty());
    }
    app::Csold w;
    w.Load();
    w.Command1->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(messages, QStringList({QString::fromUtf8("Opération terminée")}));
    EXPECT_EQ(Debit(), 60);
    EXPECT_TRUE(w.Pgb->isVisibleTo(&w));
    // The bar stops one step short of its maximum.
    EXPECT_EQ(w.Pgb->Max(), 3);
    EXPECT_EQ(w.Pgb->Value(), 2);
}

}   // namespace
