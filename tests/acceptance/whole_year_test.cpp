// A whole year through the program's own windows, from a fresh base folder made from the
// delivered templates: the password and the login, a dossier, its identity, the fiscal year, two
// accounts and a voucher model; then the checks of what the windows show, computed here from what
// was typed, and a restart on the same folder that finds everything again.
#include "acceptance/person.h"

#include "app/startup.h"
#include "app/windows/dossiers.h"
#include "app/windows/identity.h"
#include "app/windows/login.h"
#include "app/windows/main_window.h"
#include "app/windows/welcome.h"
#include "platform/db/recordset.h"
#include "program/all_windows.h"
#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_list.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_list.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "taxreturn/tax_line_list.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

using acceptance::Type;
using app::St;

const QString Password = QStringLiteral("tav24");
const QString DossierName = QStringLiteral("Cabinet Lune");
const QString Siren = QStringLiteral("732829320");

// An account the run adds, with the 2035-A line it feeds as the line list shows it.
struct NewAccount {
    const char *number;
    const char *label;
    const char *line;
    const char *lineRow;
};
const NewAccount Accounts[] = {{"606800", "FOURNITURES INFORMATIQUES", "27", "27 "},
                               {"706300", "HONORAIRES EXPERTISES", "01AA", "1 AA"}};

class WholeYear : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        platform::hooks().today = [] { return QDate(2024, 4, 12); };
        program::RegisterEveryWindow();
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    }

    void TearDown() override
    {
        Quit();
        testsupport::AppFixture::TearDown();
    }

    // Closes the main window as the user does, which ends the run.
    void Quit()
    {
        if (!main)
            return;
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program's start up to the main window. The first start defines the password and adds
    // the dossier; a later one logs in and chooses it.
    void Start(bool first)
    {
        testsupport::ScriptedUi ui;
        if (first) {
            ui.onShow(QStringLiteral("Frmmp"), [](QWidget *widget) {
                auto &w = *qobject_cast<app::Frmmp *>(widget);
                Type(w.Text1, Password);
                acceptance::Click(w.Command1);
            });
        }
        ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmLogin *>(widget);
            QTest::qWait(50);   // the definition comes first on a first start
            Type(w.txtPassword, Password.toUpper());
            acceptance::Click(w.cmdOK);
        });
        ui.onShow(QStringLiteral("Accueil"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Accueil *>(widget);
            acceptance::WaitUntil([&w] { return w.Command1->Enabled(); });
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            Type(w.Text1, QStringLiteral("lune"));
            Type(w.Text3, DossierName);
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("frmdos"), [first](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdos *>(widget);
            QTest::qWait(20);
            if (first)
                acceptance::Click(w.Command3);
            ASSERT_EQ(w.List1->ListCount(), 1);
            w.List1->SetListIndex(0);
            acceptance::Click(w.Command1);
        });
        main = app::Main();
        ASSERT_TRUE(main);
        ASSERT_TRUE(main->isVisible());
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité Tavrin : ") + DossierName);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('|').toStdString();
    }

    // "Raison sociale": the practitioner's name and SIREN.
    void SetIdentity()
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Frs"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Frs *>(widget);
            Type(w.nom, QStringLiteral("Dr Lune"));
            Type(w.Text3, Siren);
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnuenv, main->mnurs);
        ASSERT_EQ(ui.shown(), QStringList{QStringLiteral("Frs")});
    }

    // "Choix de l'exercice": the year chosen as the working year, created first from the
    // proposal when `create`.
    void OpenYear(bool create)
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Lexon"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lexon *>(widget);
            EXPECT_EQ(w.Text5->Text(), QStringLiteral("2024"));
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("Lexo"), [create](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lexo *>(widget);
            if (create)
                acceptance::Click(w.Command3);
            ASSERT_EQ(w.Mg->TextMatrix(1, 0), QStringLiteral("2024"));
            w.Mg->SetRow(1);
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnufic, main->mnuexo);
        ASSERT_TRUE(St().FiscalYearOpen);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité : exercice 2024"));
    }

    // "Plan comptable": two accounts, each linked to its 2035-A line through the line list.
    void AddAccounts()
    {
        testsupport::ScriptedUi ui;
        int next = 0;
        ui.onShow(QStringLiteral("Plancp"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Plancp *>(widget);
            acceptance::WaitUntil([&w] { return w.GridReady; });
            for (int i = 0; i < 2; ++i)
                acceptance::Click(w.Command3);
            acceptance::Click(w.Command6);
        });
        ui.onShow(QStringLiteral("plancpm"), [&next](QWidget *widget) {
            auto &d = *qobject_cast<refdata::plancpm *>(widget);
            acceptance::WaitUntil([&d] { return d.DialogReady; });
            const NewAccount &a = Accounts[next++];
            Type(d.Text1, QLatin1String(a.number));
            Type(d.Text3, QString::fromUtf8(a.label));
            acceptance::Click(d.Command4);
            EXPECT_EQ(d.Label2->Caption(), QLatin1String(a.line));
            acceptance::Click(d.Command1);
        });
        ui.onShow(QStringLiteral("L2035"), [&next](QWidget *widget) {
            auto &w = *qobject_cast<taxreturn::L2035 *>(widget);
            acceptance::WaitUntil([&w] { return w.GridReady; });
            const QString row = QLatin1String(Accounts[next - 1].lineRow);
            for (int r = 1; r < w.Mg->Rows(); ++r) {
                if (w.Mg->TextMatrix(r, 0) == row)
                    w.Mg->SetRow(r);
            }
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnuparam, main->mnuplanc);
        EXPECT_EQ(next, 2);
    }

    // "Ecritures type": a model of the expenses, a supply paid from the bank.
    void AddModel()
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Lect"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lect *>(widget);
            acceptance::Click(w.Command3);
            acceptance::Click(w.Command6);
        });
        ui.onShow(QStringLiteral("Lects"), [](QWidget *widget) {
            auto &d = *qobject_cast<refdata::Lects *>(widget);
            Type(d.Text4, QStringLiteral("INFO"));
            Type(d.Text5, QStringLiteral("MATERIEL INFORMATIQUE"));
            d.Combo1->SetListIndex(2);   // the expenses
            Type(d.Text1[0], QStringLiteral("606800"));
            Click(d.Option[0][0]);
            Type(d.Text1[1], QStringLiteral("512100"));
            Click(d.Option[1][1]);
            acceptance::Click(d.Command1);
        });
        acceptance::Choose(main->mnuparam, main->mnuect);
    }

    static void Click(QAbstractButton *b) { acceptance::Click(b); }

    QPointer<app::Fcpt> main;
};

TEST_F(WholeYear, FromTheTemplatesToTheFecFile)
{
    Start(true);
    SetIdentity();
    OpenYear(true);
    AddAccounts();
    AddModel();

    // What the windows wrote.
    auto &entete = *St().RsEntete;
    entete.MoveFirst();
    EXPECT_EQ(entete.Text(QStringLiteral("siren")), Siren);
    auto &plan = *St().RsPlancpt;
    plan.SetIndex(QStringLiteral("plancpt01"));
    for (const NewAccount &a : Accounts) {
        plan.Seek(QStringLiteral("="), {QLatin1String(a.number), QStringLiteral("9")});
        ASSERT_FALSE(plan.NoMatch()) << a.number;
        EXPECT_EQ(plan.Text(QStringLiteral("a2035")), QLatin1String(a.line));
    }
    auto &models = *St().RsTypecr;
    models.SetIndex(QStringLiteral("typecr01"));
    models.Seek(QStringLiteral("="), {QStringLiteral("INFO")});
    ASSERT_FALSE(models.NoMatch());
    EXPECT_EQ(models.Text(QStringLiteral("journal")), QStringLiteral("DP"));

    // A restart on the same folder finds the dossier, its year, accounts and model.
    Quit();
    app::ResetState();
    Start(false);
    OpenYear(false);
}

} // namespace
