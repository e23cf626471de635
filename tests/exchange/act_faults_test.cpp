// The acts of the exchanges tried with the disk refusing each of their writes in turn: the
// receipts import (its layout row, lines, totals and counter) and the FEC (its two files and the
// year's mark) each leave the folder as it was before or as it is after, never in between, and
// tell a refusal with its cause.
#include "app/database_open.h"
#include "app/totals.h"
#include "exchange/fec_window.h"
#include "exchange/receipts_window.h"
#include "receipts_fixture.h"
#include "support/act_faults.h"
#include "support/ui_driver.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

using app::St;
using platform::db::Recordset;

class ExchangeActs : public receiptstest::ReceiptsImport {
protected:
    void SetUp() override
    {
        ReceiptsImport::SetUp();
        testsupport::CreateGenLib();
        exchange::AddLayoutRow();
    }

    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act = testsupport::ActOn(
            name, Base(), Base(QStringLiteral("D1/tavcptdb.mdb")), messages);
        act.close = [this] {
            form.reset();
            app::CloseDossierDatabase();
            app::CloseControlDatabase();
        };
        act.open = [] {
            ASSERT_TRUE(app::OpenControlDatabase());
            ASSERT_TRUE(app::OpenDossierDatabase());
            testsupport::WorkIn(1);
        };
        return act;
    }

    std::unique_ptr<platform::Form> form;
};

TEST_F(ExchangeActs, EachActIsWholeOrNotAtAll)
{
    // A validated receipt for the FEC, with its totals; a receipts file of two pieces, one on
    // the bank account under reconciliation.
    for (const auto &[account, side] : {std::pair{"70600000", "C"}, std::pair{"51200000", "D"}}) {
        testsupport::LineSpec line;
        line.jocod = QStringLiteral("RC");
        line.brnum = side[0] == 'C' ? 1 : 2;
        line.numcp = QLatin1String(account);
        line.ecsdc = QLatin1String(side);
        line.cents = 1500;
        line.bval = true;
        Recordset &ecr = *St().RsEcr;
        ecr.SetBookmark(testsupport::AddLine(ecr, line));
        app::PostEntryToBalance(1, ecr, 1);
    }
    const QString file = Base(QStringLiteral("receipts.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FileBytes(
            {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10"),
             Line("2", "1", "51200000", "25,5", ""), Line("2", "2", "70800000", "", "25,5")}));
    }

    // Checked, then imported, through the window.
    testsupport::Act receipts = Frame(QStringLiteral("importing receipts"));
    receipts.run = [this, file] {
        auto *w = new exchange::Fimportr;
        form.reset(w);
        w->Show(platform::Form::Modeless);
        testsupport::WaitUntil([w] { return w->Timer1->Interval() == 0; });   // layout read
        w->Text[23]->SetText(file);
        testsupport::Press(w->Command2);
        if (w->ImportStep == 2)
            testsupport::Press(w->Command2);
    };
    receipts.screenAgrees = [this] {
        auto *w = static_cast<exchange::Fimportr *>(form.get());
        const bool imported = ReceiptLines().size() > 2;
        EXPECT_EQ(w->ImportStep, 0);
        EXPECT_EQ(w->Command2->Caption(), QStringLiteral("Lancer"));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().startsWith(QStringLiteral("Importation terminée")), imported);
    };

    // The FEC of the year, through its window.
    const QString fec = QStringLiteral("123456789FEC20121231.csv");
    const QString rme = QStringLiteral("123456789RME20121231.txt");
    testsupport::Act stamp = Frame(QStringLiteral("writing the FEC and marking the year"));
    stamp.run = [this, fec, rme] {
        St().FecFiscalYear = 1;
        St().FecFileName = fec;
        St().RmeFileName = rme;
        auto *w = new exchange::Fecgen;
        form.reset(w);
        w->Show(platform::Form::Modeless);
        testsupport::WaitUntil([w] { return w->Timer1->Interval() == 0; });   // drafts checked
        testsupport::Press(w->Command1);
    };
    // The files are in place exactly when the year is marked, and only then said written.
    stamp.screenAgrees = [this, fec, rme] {
        Recordset &exo = *St().RsExo;
        exo.Seek(QStringLiteral("="), {1});
        const bool marked = exo.Bool(QStringLiteral("bfec"));
        EXPECT_EQ(QFile::exists(Base(fec)), marked);
        EXPECT_EQ(QFile::exists(Base(rme)), marked);
        EXPECT_EQ(St().DialogResult, marked);
        EXPECT_EQ(messages.contains(QStringLiteral("Fichiers générés Ok")), marked);
    };

    testsupport::TryEachAct({&receipts, &stamp});
}

}   // namespace
