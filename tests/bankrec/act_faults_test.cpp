// The reconciliation's writes tried with the disk refusing each of their writes in turn, through
// their windows as the user does them: each leaves the file as it was before or as it is after,
// never in between, tells a refusal with its cause, and the workspace grid or the account list
// shows what the file holds.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "app/window_registry.h"
#include "bankrec/account_list.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_accounts_window.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "platform/grid/flexgrid.h"
#include "support/act_faults.h"
#include "support/failing_sync.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QTest>
#include <iostream>
#include <memory>

namespace {

using bankrec::Frapb1;
using bankrec::Frapb2;
using bankrec::RowKind;
using bankrectest::Account;

class BankActs : public bankrectest::BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        AddSmallWorkspace();
        // Two lines of another bank account, marked when it is put under reconciliation.
        for (int piece : {40, 41})
            AddEntry({"RC",
                      piece,
                      1,
                      QDate(2024, 4, piece - 39),
                      100,
                      "D",
                      0,
                      -1,
                      {},
                      QStringLiteral("512200")});
        ui = std::make_unique<testsupport::ScriptedUi>();
        // The chart of accounts as a picker stands in: it picks 512200.
        app::RegisterWindow(QStringLiteral("Plancp"), [] {
            app::AppState &s = app::St();
            s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
            s.RsPlancpt->Seek(QStringLiteral("="), {QStringLiteral("512200"), QStringLiteral("9")});
            s.DialogResult = true;
        });
    }

    void TearDown() override
    {
        workspace.reset();
        list.reset();
        ui.reset();
        app::UnregisterWindow(QStringLiteral("Plancp"));
        BankFixture::TearDown();
    }

    // The act's frame: the dossier closed and opened again on the working year and the account.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act;
        act.name = name;
        act.folder = Base();
        act.close = [this] {
            workspace.reset();
            list.reset();
            app::CloseDossierDatabase();
        };
        act.open = [] {
            ASSERT_TRUE(app::OpenDossierDatabase());
            app::AppState &s = app::St();
            s.CurrentFiscalYear = 1;
            s.RsExo->SetIndex(QStringLiteral("exo01"));
            s.RsExo->Seek(QStringLiteral("="), {1});
            s.RsCrabr->SetIndex(QStringLiteral("crabr01"));
            PutOnAccount();
        };
        act.messages = [this] { return ui->messageTexts().mid(seenMessages); };
        act.clearMessages = [this] { seenMessages = int(ui->messageTexts().size()); };
        return act;
    }

    // An act in the workspace: `step` runs on the workspace opened on the account, whose grid
    // must then agree with a fresh rebuild from the file.
    testsupport::Act InWorkspace(const QString &name, std::function<void(Frapb2 &)> step)
    {
        testsupport::Act act = Frame(name);
        act.run = [this, step] {
            PutOnAccount();
            workspace = std::make_unique<Frapb2>();
            workspace->Show(platform::Form::Modeless);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
            step(*workspace);
        };
        act.screenAgrees = [this, name] {
            bankrectest::ExpectSameAsRebuild(workspace->Ws, *workspace->Mg, name.toStdString());
        };
        return act;
    }

    // An act in the list of accounts, which must then show what a fresh list from the file shows.
    testsupport::Act InAccountList(const QString &name, std::function<void(Frapb1 &)> step)
    {
        testsupport::Act act = Frame(name);
        act.run = [this, step] {
            list = std::make_unique<Frapb1>();
            list->Show(platform::Form::Modeless);
            step(*list);
        };
        act.screenAgrees = [this] {
            platform::FlexGrid fresh;
            bankrec::InitBankAccountGrid(fresh);
            bankrec::LoadBankAccountList(fresh, QString());
            const platform::FlexGrid &shown = *list->Mg;
            ASSERT_EQ(shown.Rows(), fresh.Rows());
            for (int r = 1; r < fresh.Rows(); ++r)
                EXPECT_EQ(bankrectest::Cells(shown, r, 0, 2), bankrectest::Cells(fresh, r, 0, 2));
        };
        return act;
    }

    // The first row of that kind, the n-th (from 1) when asked.
    static int RowOfKind(const Frapb2 &w, RowKind kind, int n = 1)
    {
        for (int r = 1; r < int(w.Ws.Rows().size()); ++r)
            if (w.Ws.RowAt(r).kind == kind && --n == 0)
                return r;
        ADD_FAILURE() << "no such row";
        return 0;
    }

    // The row of statement `number`.
    static int StatementRow(const Frapb2 &w, int number)
    {
        for (int r = 1; r < int(w.Ws.Rows().size()); ++r)
            if (w.Ws.RowAt(r).kind == RowKind::Statement && w.Ws.RowAt(r).statement == number)
                return r;
        ADD_FAILURE() << "no statement " << number;
        return 0;
    }

    // A dialog's script: its boxes filled and "OK"; a refusal leaves it open, and the user
    // cancels it.
    template <typename Dialog>
    void OnDialog(const char *name, std::function<void(Dialog &)> fill)
    {
        ui->onShow(QLatin1String(name), [fill](QWidget *shown) {
            auto &d = *static_cast<Dialog *>(shown);
            fill(d);
            testsupport::Press(d.Command1);
            if (d.isVisible())
                testsupport::Press(d.Command2);
        });
    }

    std::unique_ptr<testsupport::ScriptedUi> ui;
    int seenMessages = 0;
    std::unique_ptr<Frapb2> workspace;
    std::unique_ptr<Frapb1> list;
};

TEST_F(BankActs, EachActIsWholeOrNotAtAll)
{
    // Each act starts from the files the one before left; its rows are found by what they hold.
    std::vector<testsupport::Act> acts;
    // A step of the act's kind again, in the same opening, on the workspace the act left.
    const auto again = [this](const std::function<void(Frapb2 &)> &step) {
        return [this, step] { step(*workspace); };
    };
    const auto bankError = [this](Frapb2 &w) {
        w.Mg->SetRow(RowOfKind(w, RowKind::Entry));
        OnDialog<bankrec::Frapb2m>("Frapb2m", [](bankrec::Frapb2m &d) {
            d.Text3->SetText(QStringLiteral("7.50"));
            d.Option1[0]->SetValue(true);
        });
        testsupport::Press(w.Command11);
    };
    acts.push_back(InWorkspace(QStringLiteral("adding a bank error"), bankError));
    acts.back().next = again(bankError);
    const auto addStatement = [this](const char *date) {
        return [this, date](Frapb2 &w) {
            OnDialog<bankrec::Frapb1m>("Frapb1m", [date](bankrec::Frapb1m &d) {
                d.Text2->SetText(QLatin1String(date));
                d.Text3->SetText(QStringLiteral("15.00"));
                d.Option1[1]->SetValue(true);
            });
            testsupport::Press(w.Command3);
        };
    };
    acts.push_back(InWorkspace(QStringLiteral("adding a statement"), addStatement("31/03/2024")));
    acts.back().next = again(addStatement("30/04/2024"));
    // The statement's row clicked, as the user does: the screen's check walks the statements,
    // and the row already current would not be sought again.
    const auto changeStatement = [this](const char *balance) {
        return [this, balance](Frapb2 &w) {
            testsupport::ClickCell(*w.MgView, StatementRow(w, 1));
            OnDialog<bankrec::Frapb1m>("Frapb1m", [balance](bankrec::Frapb1m &d) {
                d.Text3->SetText(QLatin1String(balance));
                d.Option1[0]->SetValue(true);
            });
            testsupport::Press(w.Command4);
        };
    };
    acts.push_back(InWorkspace(QStringLiteral("changing a statement"), changeStatement("1250.00")));
    acts.back().next = again(changeStatement("1260.00"));
    const auto deleteLastStatement = [](Frapb2 &w) {
        w.Mg->SetRow(StatementRow(w, w.Ws.LastStatement));
        testsupport::Press(w.Command5);
    };
    acts.push_back(InWorkspace(QStringLiteral("deleting the last statement"), deleteLastStatement));
    acts.back().next = again(deleteLastStatement);
    const auto seen = [](Frapb2 &w) {
        w.Mg->SetRow(RowOfKind(w, RowKind::Entry));
        testsupport::Press(w.Command13);
    };
    acts.push_back(InWorkspace(QStringLiteral("seen / not seen"), seen));
    acts.back().next = again(seen);
    const auto toDate = [this](RowKind kind, const char *date) {
        return [this, kind, date](Frapb2 &w) {
            w.Mg->SetRow(RowOfKind(w, kind));
            OnDialog<bankrec::Sdate>(
                "Sdate", [date](bankrec::Sdate &d) { d.Text1->SetText(QLatin1String(date)); });
            testsupport::Press(w.Command6);
        };
    };
    acts.push_back(InWorkspace(QStringLiteral("a line to another statement date"),
                               toDate(RowKind::Entry, "02/03/2024")));
    acts.back().next = again(toDate(RowKind::Entry, "04/03/2024"));
    acts.push_back(InWorkspace(QStringLiteral("a bank-only line to another date"),
                               toDate(RowKind::BankLine, "20/02/2024")));
    acts.back().next = again(toDate(RowKind::BankLine, "21/02/2024"));
    // The first line, from statement 1's block (or the opening's) to the end of 2's.
    const auto drag = [](Frapb2 &w) {
        testsupport::DragRow(*w.MgView, RowOfKind(w, RowKind::Entry), StatementRow(w, 2), 1);
    };
    acts.push_back(InWorkspace(QStringLiteral("a line dragged to another statement"), drag));
    acts.back().next = again(drag);
    acts.push_back(InWorkspace(QStringLiteral("deleting a bank-only line"), [](Frapb2 &w) {
        w.Mg->SetRow(RowOfKind(w, RowKind::BankLine));
        testsupport::Press(w.Command14);
    }));
    acts.push_back(InWorkspace(QStringLiteral("storing the rows (Terminer)"),
                               [](Frapb2 &w) { testsupport::Press(w.Command2); }));
    acts.push_back(
        InAccountList(QStringLiteral("an account put under reconciliation"), [this](Frapb1 &l) {
            OnDialog<bankrec::Frapb1i>("Frapb1i",
                                       [](bankrec::Frapb1i &d) { testsupport::Press(d.Command3); });
            testsupport::Press(l.Command3);
        }));
    acts.push_back(InAccountList(QStringLiteral("an account taken off"), [](Frapb1 &l) {
        l.Mg->SetRow(1);
        testsupport::Press(l.Command5);
    }));

    // Every refusal is a refused save, told as the workspace and its dialogs tell it, but the
    // deletions'.
    for (testsupport::Act &act : acts) {
        act.refusals = act.name.startsWith(QLatin1String("deleting"))
                               || act.name == QLatin1String("an account taken off")
                           ? testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                      QStringLiteral(" !"))
                           : testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                      QStringLiteral(" !"));
    }
    for (const testsupport::Act &act : acts)
        testsupport::ReportTried(act, testsupport::TryEveryPosition(act));
}

// The lines of a new piece that the voucher entry left unmarked are marked together when the
// workspace places them, or not at all and told; the grid shows what the file holds. (The
// voucher entry's own save is another act: it stands in here, and writes before the disk is
// armed.)
TEST_F(BankActs, NewPieceLinesAreMarkedTogetherOrNotAtAll)
{
    testsupport::InstallFailingSync();
    int piece = 30, position = 0;
    auto fault = testsupport::DiskFault::Full;
    app::RegisterWindow(QStringLiteral("Fsmb"), [] { app::St().DialogResult = true; });
    app::RegisterWindow(QStringLiteral("Secr"), [&] {
        app::AppState &s = app::St();
        qint64 first = 0;
        for (int line : {1, 2}) {
            const qint64 written = AddEntry({"DP", piece, line, QDate(2024, 2, 12), 700, "C"});
            s.RsEcr->SetBookmark(written);
            s.RsEcr->Edit();
            s.RsEcr->SetField(QStringLiteral("bbanq"), false);
            s.RsEcr->SetField(QStringLiteral("banqd"), QDate(100, 1, 1));
            s.RsEcr->SetField(QStringLiteral("numr"), 0);
            s.RsEcr->Update();
            first = first ? first : written;
        }
        s.RsEcr->SetBookmark(first);
        s.DialogResult = true;
        testsupport::ArmNthFailure(position, fault);
    });
    auto markedLines = [&] {
        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        int marked = 0;
        for (int line : {1, 2}) {
            ecr.Seek(QStringLiteral("="), {1, QStringLiteral("DP"), piece, line});
            marked += ecr.Bool(QStringLiteral("bbanq")) ? 1 : 0;
        }
        return marked;
    };
    PutOnAccount();
    Frapb2 w;
    w.Show(platform::Form::Modeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    testsupport::Press(w.Command12);   // as it is: its positions counted
    const int positions = testsupport::PositionsCounted();
    testsupport::ArmNthFailure(0);
    EXPECT_EQ(markedLines(), 2);
    ASSERT_GT(positions, 0);
    int before = 0, after = 0;
    for (position = 1; position <= positions; ++position) {
        ++piece;
        fault = position % 2 ? testsupport::DiskFault::Full : testsupport::DiskFault::IoError;
        const QString cause = fault == testsupport::DiskFault::Full
                                  ? QStringLiteral("disque plein")
                                  : QStringLiteral("erreur d'écriture");
        const int shown = int(ui->messageTexts().size());
        testsupport::Press(w.Command12);
        const bool failed = testsupport::NthFailed();
        testsupport::ArmNthFailure(0);
        const std::string context = "position " + std::to_string(position);
        EXPECT_TRUE(failed) << context;
        const int marked = markedLines();
        const QStringList told = ui->messageTexts().mid(shown);
        EXPECT_TRUE(marked == 0 || marked == 2) << context;
        if (marked == 0) {
            EXPECT_EQ(told,
                      QStringList{QStringLiteral("Enregistrement impossible : %1 !").arg(cause)})
                << context;
        } else {
            EXPECT_FALSE(told.join(QLatin1Char('\n')).contains(cause)) << context;
        }
        (marked == 0 ? before : after) += 1;
        bankrectest::ExpectSameAsRebuild(w.Ws, *w.Mg, context);
    }
    std::cout << "marking a new piece's lines: " << positions << " positions, " << positions
              << " tried, " << before << " before, " << after << " after\n";
    w.Unload();
    app::UnregisterWindow(QStringLiteral("Fsmb"));
    app::UnregisterWindow(QStringLiteral("Secr"));
}

}   // namespace
