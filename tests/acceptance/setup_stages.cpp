// The whole-year run's first stages: the program's start to the main window (the password, the
// login and the dossier), the dossier's identity, the working year, two accounts and a voucher
// model.
#include "acceptance/whole_year.h"

#include "app/startup.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/identity_window.h"
#include "app/windows/login_window.h"
#include "app/windows/welcome_window.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"
#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_list_window.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_list_window.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"
#include "taxreturn/tax_line_list_window.h"

#include <QCoreApplication>

namespace acceptance {

void WholeYear::SetUp()
{
    testsupport::AppFixture::SetUp();
    platform::hooks().today = [] { return QDate(2024, 4, 12); };
    program::RegisterEveryWindow();
    CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
}

void WholeYear::TearDown()
{
    Quit();
    testsupport::AppFixture::TearDown();
}

// Closes the main window as the user does, which ends the run (closing the working year
// first when one is open).
void WholeYear::Quit()
{
    if (!main)
        return;
    testsupport::ScriptedUi ui;
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's start up to the main window. The first start defines the password and adds
// the dossier; a later one logs in and chooses it.
void WholeYear::Start(bool first)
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
        testsupport::ClickEntry(*w.List1, 0);
        acceptance::Click(w.Command1);
    });
    main = app::Main();
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité Tavrin : ") + DossierName);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('|').toStdString();
}

// "Raison sociale": the practitioner's name and SIREN.
void WholeYear::SetIdentity()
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
void WholeYear::OpenYear(bool create)
{
    testsupport::ScriptedUi ui;
    if (yearClosed)
        ui.expectMessage(QStringLiteral("Attention : exercice clôturé !"));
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
        testsupport::ClickCell(*w.MgView, 1);
        acceptance::Click(w.Command1);
    });
    acceptance::Choose(main->mnufic, main->mnuexo);
    ASSERT_TRUE(St().FiscalYearOpen);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité : exercice 2024"));
}

// "Plan comptable": two accounts, each linked to its 2035-A line through the line list.
void WholeYear::AddAccounts()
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
                testsupport::ClickCell(*w.MgView, r);
        }
        acceptance::Click(w.Command1);
    });
    acceptance::Choose(main->mnuparam, main->mnuplanc);
    EXPECT_EQ(next, 2);
}

// "Ecritures type": a model of the expenses, a supply paid from the bank.
void WholeYear::AddModel()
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
        testsupport::ChooseEntry(*d.Combo1, 2);   // the expenses
        Type(d.Text1[0], QStringLiteral("606800"));
        Click(d.Option[0][0]);
        Type(d.Text2[0], QStringLiteral("250.00"));
        Type(d.Text1[1], QStringLiteral("512100"));
        Click(d.Option[1][1]);
        Type(d.Text3[1], QStringLiteral("250.00"));
        acceptance::Click(d.Command1);
    });
    acceptance::Choose(main->mnuparam, main->mnuect);
}

}   // namespace acceptance
