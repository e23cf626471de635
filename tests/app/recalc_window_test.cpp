// The window Csold: "Calculer" rebuilds and says so, or names the line that stops it; "Annuler"
// changes nothing.
#include "app/database_open.h"
#include "app/recalc.h"
#include "app/schema.h"
#include "app/windows/recalc_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/damaged_files.h"

#include <QFile>

namespace {

using app::St;

class CsoldWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        // The folder and a database with the dossier schema must exist before OpenDossierDatabase
        // can open them.
        QDir().mkpath(Base(QStringLiteral("A1")));
        platform::db::Database::Create(Base(QStringLiteral("A1/tavcptdb.mdb")),
                                       app::DossierSchema());
        // Points the dossier folder at A1, so the opening below finds the file just created.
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
            // The amounts are line * 10 cents, so a full recalculation gives a debit of 10 + 20 +
            // 30 = 60.
            ecr.SetCents(QStringLiteral("ecmon"), line * 10);
            ecr.Update();
        }
    }

    // Returns -1 when soldcpt has no row, so "never computed" differs from a zero total; otherwise
    // the debit in cents of the first row.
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
        // Set to true beforehand, so Annuler's clearing it can be seen.
        St().DialogResult = true;
        w.Command2->SetValue(true);
        EXPECT_FALSE(St().DialogResult);
        // Still -1: Annuler computed no totals.
        EXPECT_EQ(Debit(), -1);
        EXPECT_TRUE(messages.isEmpty());
    }
    app::Csold w;
    w.Load();
    w.Command1->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(messages, QStringList({QString::fromUtf8("Opération terminée")}));
    // 60 = 10 + 20 + 30, the three lines of SetUp.
    EXPECT_EQ(Debit(), 60);
    EXPECT_TRUE(w.Pgb->isVisibleTo(&w));
    // The bar stops one step short of its maximum.
    EXPECT_EQ(w.Pgb->Max(), 3);
    EXPECT_EQ(w.Pgb->Value(), 2);
}

// Lines that give no total, as a damage or another program leaves them: the window says which
// line stops the recalculation and why, in the words of the repair's notice, never a disk's
// cause, and the totals stay as they were.
TEST_F(CsoldWindow, ALineThatGivesNoTotalIsNamedAndNothingChanges)
{
    struct Case {
        const char *what;
        QByteArray damage;
        const char *why;
    };
    const Case cases[] = {
        {"totals past the largest amount", "UPDATE ecr SET ecmon = 4611686018427387904",
         "avec l'écriture de la pièce 1 du journal DP de l'exercice 1 (ligne 2), le total des "
         "débits du compte 606100 de l'exercice 1 dépasse le plus grand montant que le logiciel "
         "peut tenir"},
        {"a line's account longer than the field of the totals",
         "UPDATE ecr SET numcp = '6061000000' WHERE brnum = 2",
         "l'écriture de la pièce 1 du journal DP de l'exercice 1 (ligne 2) porte le compte "
         "« 6061000000 », trop long pour les soldes des comptes"},
    };
    // Computes the totals once, a debit of 60, so the check that they stay unchanged has a value
    // to compare with.
    ASSERT_TRUE(app::RecalculateTotals());
    app::CloseDossierDatabase();
    const QString file = Base(QStringLiteral("A1/tavcptdb.mdb"));
    const QString sound = file + QStringLiteral(".sound");
    // The file is closed before the copy, so the copy is whole; each case starts from this copy,
    // so the damages never stack.
    ASSERT_TRUE(QFile::copy(file, sound));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the database the previous case opened before its file is replaced.
        app::CloseDossierDatabase();
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(sound, file));
        // Damages the file directly with SQL, without going through the program.
        testsupport::WriteRaw(file, c.damage);
        ASSERT_TRUE(app::OpenDossierDatabase());
        // Leaves only the window's message in the list.
        messages.clear();

        app::Csold w;
        w.Load();
        w.Command1->SetValue(true);
        // DialogResult is false when the recalculation stops.
        EXPECT_FALSE(St().DialogResult);
        EXPECT_EQ(messages,
                  QStringList{QString::fromUtf8("Le recalcul n'a pu s'effectuer: %1.\nLes soldes "
                                                "et les compteurs sont restés inchangés : "
                                                "corrigez cette écriture, puis recommencez.")
                                  .arg(QString::fromUtf8(c.why))});
        // Still the 60 computed before the damage: the refused recalculation wrote nothing.
        EXPECT_EQ(Debit(), 60);
    }
}

}   // namespace
