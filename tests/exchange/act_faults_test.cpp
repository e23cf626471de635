// The acts of the exchanges tried with the disk refusing each of their writes in turn: the
// receipts import (its layout row, lines, totals and counter), the layout row alone (added as the
// window opens on a dossier without one, saved as it closes) and the FEC (its two files and the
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

    // The receipts import on screen, its layout row read or added.
    exchange::Fimportr &OpenReceipts()
    {
        auto *w = new exchange::Fimportr;
        form.reset(w);
        w->Show(platform::Form::Modeless);
        testsupport::WaitUntil([w] { return w->Timer1->Interval() == 0; });
        return *w;
    }

    // Types `column` as the label's column and leaves: "Annuler" saves the layout.
    void SaveLayoutThroughTheWindow(const QString &column)
    {
        exchange::Fimportr &w = OpenReceipts();
        w.Text[7]->SetText(column);
        testsupport::Press(w.Command1);
    }

    // The window shows the layout the file holds, or the default one when the file holds none
    // (its row refused); RsFic is left out of any edit.
    void LayoutShownIsHeld()
    {
        auto *w = static_cast<exchange::Fimportr *>(form.get());
        ASSERT_TRUE(w);
        EXPECT_EQ(St().RsFic->GetEditMode(), platform::db::EditMode::None);
        const exchange::ReceiptsLayout held = exchange::ReadLayoutRow().value_or(
            exchange::ReceiptsLayout{});
        const exchange::ReceiptsLayout shown = w->LayoutOfControls();
        EXPECT_EQ(shown.titleLines, held.titleLines);
        EXPECT_EQ(shown.label, held.label);
        EXPECT_EQ(shown.methodCodes, held.methodCodes);
    }

    // The label's column as the file holds it.
    static int StoredLabelColumn()
    {
        const std::optional<exchange::ReceiptsLayout> held = exchange::ReadLayoutRow();
        return held ? held->label : 0;
    }

    std::unique_ptr<platform::Form> form;
};

TEST_F(ExchangeActs, TheLayoutRowIsWholeOrNotAtAll)
{
    // A dossier without its layout row: the window adds it as it opens.
    St().RsFic->MoveFirst();
    St().RsFic->Delete();
    testsupport::Act opening = Frame(QStringLiteral("adding the layout row at opening"));
    opening.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                QStringLiteral(" !"));
    opening.run = [this] { OpenReceipts(); };
    opening.screenAgrees = [this] { LayoutShownIsHeld(); };
    opening.next = [this] {
        auto *w = static_cast<exchange::Fimportr *>(form.get());
        w->Text[7]->SetText(QStringLiteral("12"));
        testsupport::Press(w->Command1);
        EXPECT_EQ(StoredLabelColumn(), 12);
    };
    testsupport::TryEachAct({&opening});

    // A dossier with its row: a changed layout kept as the window closes.
    exchange::AddLayoutRow();
    testsupport::Act saving = Frame(QStringLiteral("saving the layout at closing"));
    saving.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                               QStringLiteral(" !"));
    saving.run = [this] { SaveLayoutThroughTheWindow(QStringLiteral("12")); };
    // A refused layout keeps the window open on what was typed.
    saving.screenAgrees = [this] {
        const bool kept = StoredLabelColumn() == 12;
        EXPECT_EQ(St().RsFic->GetEditMode(), platform::db::EditMode::None);
        EXPECT_EQ(messages.isEmpty(), kept) << messages.join(QLatin1Char('\n')).toStdString();
        auto *w = static_cast<exchange::Fimportr *>(form.get());
        EXPECT_EQ(w->isVisible(), !kept);
        EXPECT_EQ(w->Text[7]->Text(), QStringLiteral("12"));
    };
    saving.next = [this] {
        SaveLayoutThroughTheWindow(QStringLiteral("14"));
        EXPECT_EQ(StoredLabelColumn(), 14);
    };
    testsupport::TryEachAct({&saving});
}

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

    // A second file, of one piece, imported next.
    const QString second = Base(QStringLiteral("receipts2.csv"));
    {
        QFile f(second);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            FileBytes({Line("3", "1", "51200000", "7", ""), Line("3", "2", "70600000", "", "7")}));
    }

    // Checked, then imported, through the window.
    const auto import = [](exchange::Fimportr &w, const QString &path) {
        w.Text[23]->SetText(path);
        testsupport::Press(w.Command2);
        if (w.ImportStep == 2)
            testsupport::Press(w.Command2);
    };
    testsupport::Act receipts = Frame(QStringLiteral("importing receipts"));
    // The layout saved before the check, then the lines imported.
    receipts.refusals =
        testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"), QStringLiteral(" !"))
        + testsupport::RefusalWith(QStringLiteral("Les écritures n'ont pas pu être enregistrées"),
                                   QStringLiteral(".\nAucune écriture n'a été importée."));
    receipts.run = [this, file, import] { import(OpenReceipts(), file); };
    receipts.next = [this, second, import] {
        import(*static_cast<exchange::Fimportr *>(form.get()), second);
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
    stamp.refusals = testsupport::RefusalWith(
        QStringLiteral("Le FEC n'a pas été mis en place : l'exercice n'a pas pu être marqué dans "
                       "le fichier du dossier"));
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
