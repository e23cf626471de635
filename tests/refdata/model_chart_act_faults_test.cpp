// The acts of the chart of accounts and of the voucher models tried with the disk refusing each of
// their writes in turn: each leaves the files as they were before or as they are after, tells a
// refusal with its cause, and the list shows what the file holds.
#include "chart_fixture.h"

#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/register_windows.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_grid.h"
#include "refdata/voucher_model_list_window.h"
#include "support/act_faults.h"
#include "support/grid_picture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <memory>

namespace {

using refdata::Lect;
using refdata::Lects;
using refdata::Plancp;
using refdata::plancpm;
using testsupport::GridPicture;
using testsupport::Press;
using testsupport::WaitUntil;

// Chart fixture with two stored voucher models, ACHAT and LOYER, and the windows registered; it
// keeps the chart and the model list it opens so that an act's close can drop them.
class ModelChartActs : public charttest::ChartFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the loop below writes through app::St().RsTypecr.
        ChartFixture::SetUp();
        refdata::RegisterWindows();
        // Each model gets journal DP, mp and delai 0, and two lines: 606100 debit and 512100
        // credit, 1000 cents each.
        for (const char *code : {"ACHAT", "LOYER"})
            testsupport::AddModel(*app::St().RsTypecr,
                                  {QString::fromLatin1(code),
                                   QStringLiteral("MODELE"),
                                   QStringLiteral("DP"),
                                   0,
                                   0,
                                   {{QStringLiteral("606100"), QStringLiteral("D"), 1000},
                                    {QStringLiteral("512100"), QStringLiteral("C"), 1000}}});
    }

    // The act's frame: both databases closed and opened again on the dossier D1; its refusal
    // told as the list tells a refused deletion, or as a dialog or list a refused save.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act = testsupport::ActOn(
            name, Base(), Base(QStringLiteral("D1/tavcptdb.mdb")), messages);
        // Only acts whose name begins with "deleting" expect the "Suppression impossible" refusal;
        // every other act here, the options one included, expects "Enregistrement impossible".
        act.refusals = name.startsWith(QLatin1String("deleting"))
                           ? testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                      QStringLiteral(" !"))
                           : testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                      QStringLiteral(" !"));
        // Both windows are destroyed before the databases close, so no window outlives the
        // databases it was opened on.
        act.close = [this] {
            chart.reset();
            models.reset();
            CloseDatabases();
        };
        act.open = [] {
            OpenDatabases();
            // PickMode is set false after reopening; with PickMode true, Lect would open as a
            // picker instead of a list.
            app::St().PickMode = false;
        };
        return act;
    }

    // The chart of accounts on screen, as the main window's "Plan comptable" opens it.
    Plancp &OpenChart()
    {
        // Each call replaces the window left by the previous one.
        chart = std::make_unique<Plancp>();
        chart->Show(platform::Form::Modeless);
        // Returning only once GridReady is set means the rows are filled before any row is
        // selected or button pressed.
        WaitUntil([this] { return chart->GridReady; });
        return *chart;
    }

    void SelectAccount(const QString &number)
    {
        // indexOf gives -1 for an account that is not listed, and the assertion also refuses 0, so
        // the account must sit on a grid row below row 0. A failed ASSERT ends only this helper,
        // not the test.
        const int row = int(chart->Rows.accounts.indexOf(number));
        ASSERT_GT(row, 0) << number.toStdString();
        chart->Mg->SetRow(row);
    }

    // The chart shows what a fresh build from the file shows, row for row.
    void ChartAgrees()
    {
        // The reference grid is built the way the chart builds its own, from the three check boxes
        // and the chart's current account, so a row left stale after an act shows up as a
        // difference in picture or in bookmarks.
        ASSERT_TRUE(chart);
        platform::FlexGrid fresh;
        refdata::InitAccountGrid(fresh);
        const refdata::ChartOptions options{
            chart->Check1->Value() != 0, chart->Check2->Value() != 0, chart->Check3->Value() != 0};
        const refdata::ChartList list = refdata::LoadAccountList(fresh, options,
                                                                 chart->CurrentAccount);
        EXPECT_EQ(GridPicture(*chart->Mg), GridPicture(fresh));
        EXPECT_EQ(chart->Rows.bookmarks, list.bookmarks);
    }

    // The model list on screen, as the main window's "Ecritures type" opens it.
    Lect &OpenModels()
    {
        models = std::make_unique<Lect>();
        models->Show(platform::Form::Modeless);
        WaitUntil([this] { return models->GridReady; });
        return *models;
    }

    void SelectModel(const QString &code)
    {
        // Row 0 is the header; column 0 holds the model code.
        for (int r = 1; r < models->Mg->Rows(); ++r) {
            if (models->Mg->TextMatrix(r, 0) == code) {
                models->Mg->SetRow(r);
                return;
            }
        }
        // A missing code is recorded as a failure, and the current row stays as it was.
        ADD_FAILURE() << code.toStdString();
    }

    void ModelsAgree()
    {
        ASSERT_TRUE(models);
        platform::FlexGrid fresh, lines;
        refdata::InitModelGrids(fresh, lines);
        // Passing true lists every model whatever its journal, and no code is given to select, so
        // the reference grid is the full list.
        const refdata::ModelList list = refdata::FillModelList(fresh, *app::St().RsTypecr, true,
                                                               QString(), QString());
        EXPECT_EQ(GridPicture(*models->Mg), GridPicture(fresh));
        EXPECT_EQ(models->RowBookmarks, list.bookmarks);
    }

    testsupport::ScriptedUi ui;
    std::unique_ptr<Plancp> chart;
    std::unique_ptr<Lect> models;
    // What the add dialogs type as the new account's number and the new model's code.
    QString newAccount;
    QString newModel;
};

TEST_F(ModelChartActs, EachActIsWholeOrNotAtAll)
{
    // The account dialog types the number only when Text1 is enabled, as on an add; on a change
    // only the label CONGRES is typed.
    ui.onShow("plancpm", [this](QWidget *widget) {
        auto *d = qobject_cast<plancpm *>(widget);
        ASSERT_TRUE(d);
        WaitUntil([d] { return d->DialogReady; });
        if (d->Text1->Enabled())
            d->Text1->SetText(newAccount);
        d->Text3->SetText(QStringLiteral("CONGRES"));
        testsupport::ConfirmOrCancel(*d, d->Command1, d->Command2);
    });
    // Text4, the code box, is enabled only on an add. Then two lines are filled, 606400 debit and
    // 512200 credit, where Option[i][0] is the debit side and Option[i][1] the credit side. In
    // every case the label becomes FOURNITURES.
    ui.onShow("Lects", [this](QWidget *widget) {
        auto *d = qobject_cast<Lects *>(widget);
        ASSERT_TRUE(d);
        if (d->Text4->Enabled()) {
            d->Text4->SetText(newModel);
            d->Text1[0]->SetText(QStringLiteral("606400"));
            d->Option[0][0]->click();
            d->Text1[1]->SetText(QStringLiteral("512200"));
            d->Option[1][1]->click();
        }
        d->Text5->SetText(QStringLiteral("FOURNITURES"));
        testsupport::ConfirmOrCancel(*d, d->Command1, d->Command2);
    });

    testsupport::Act addAccount = Frame(QStringLiteral("adding an account"));
    addAccount.run = [this] {
        newAccount = QStringLiteral("618500");
        Press(OpenChart().Command3);
    };
    addAccount.screenAgrees = [this] { ChartAgrees(); };
    // next adds a second account, 618600, on the chart that run left open, and checks the list
    // again.
    addAccount.next = [this] {
        newAccount = QStringLiteral("618600");
        Press(chart->Command3);
        ChartAgrees();
    };

    testsupport::Act changeAccount = Frame(QStringLiteral("changing an account"));
    changeAccount.run = [this] {
        Plancp &w = OpenChart();
        SelectAccount(QStringLiteral("606400"));
        Press(w.Command4);
    };
    changeAccount.screenAgrees = [this] { ChartAgrees(); };
    // next changes another account, 618100, on the chart that is still open.
    changeAccount.next = [this] {
        SelectAccount(QStringLiteral("618100"));
        Press(chart->Command4);
        ChartAgrees();
    };

    testsupport::Act deleteAccount = Frame(QStringLiteral("deleting an account"));
    deleteAccount.run = [this] {
        Plancp &w = OpenChart();
        SelectAccount(QStringLiteral("618100"));
        Press(w.Command5);
    };
    // The delete act has no next step.
    deleteAccount.screenAgrees = [this] { ChartAgrees(); };

    // The options are kept when the chart closes; a refused write leaves them as they were.
    testsupport::Act options = Frame(QStringLiteral("keeping the chart's options"));
    // Check1 is toggled and then Command6 is pressed; this act sets neither screenAgrees nor next.
    options.run = [this] {
        Plancp &w = OpenChart();
        w.Check1->click();
        Press(w.Command6);
    };

    testsupport::Act addModel = Frame(QStringLiteral("adding a model"));
    addModel.run = [this] {
        newModel = QStringLiteral("BUREAU");
        Press(OpenModels().Command3);
    };
    addModel.screenAgrees = [this] { ModelsAgree(); };
    // A second add, STYLOS, on the list that run left open.
    addModel.next = [this] {
        newModel = QStringLiteral("STYLOS");
        Press(models->Command3);
        ModelsAgree();
    };

    testsupport::Act changeModel = Frame(QStringLiteral("changing a model"));
    changeModel.run = [this] {
        Lect &w = OpenModels();
        SelectModel(QStringLiteral("LOYER"));
        Press(w.Command4);
    };
    changeModel.screenAgrees = [this] { ModelsAgree(); };
    changeModel.next = [this] {
        SelectModel(QStringLiteral("ACHAT"));
        Press(models->Command4);
        ModelsAgree();
    };

    testsupport::Act deleteModel = Frame(QStringLiteral("deleting a model"));
    deleteModel.run = [this] {
        Lect &w = OpenModels();
        SelectModel(QStringLiteral("LOYER"));
        Press(w.Command5);
    };
    deleteModel.screenAgrees = [this] { ModelsAgree(); };
    // next deletes the other stored model, ACHAT.
    deleteModel.next = [this] {
        SelectModel(QStringLiteral("ACHAT"));
        Press(models->Command5);
        ModelsAgree();
    };

    // The seven acts are handed over in this order.
    testsupport::TryEachAct({&addAccount, &changeAccount, &deleteAccount, &options, &addModel,
                             &changeModel, &deleteModel});
}

}   // namespace
