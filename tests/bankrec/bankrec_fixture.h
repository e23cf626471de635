// An open dossier with the working year 2024 (January to December), account 512100 under
// reconciliation, the library object, and builders for statements, entry lines and bank-only
// lines of that account.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "bankrec/workspace_window.h"
#include "platform/system/component.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"

#include <QDate>
#include <QTest>
#include <memory>

namespace bankrectest {

inline const QString Account = QStringLiteral("512100");

class BankFixture : public testsupport::AppFixture {
protected:
    // Order matters: the dossier is made and its database opened before any recordset is touched;
    // then the library object, the 2024 year record (numex 1, months 1 to 12), the current year
    // set to 1, a reconciliation row for year 1 and Account, RsPlancpt placed on Account, and
    // RsCrabr indexed on crabr01.
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        app::AppState &s = app::St();
        s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        // A null library object stops SetUp here, so no test runs without it.
        ASSERT_TRUE(s.GenLib);
        auto &exo = *s.RsExo;
        exo.AddNew();
        exo.SetField(QStringLiteral("numex"), 1);
        exo.SetField(QStringLiteral("Lib"), QStringLiteral("2024"));
        exo.SetField(QStringLiteral("moisd"), 1);
        exo.SetField(QStringLiteral("And"), 2024);
        exo.SetField(QStringLiteral("moisf"), 12);
        exo.SetField(QStringLiteral("anf"), 2024);
        exo.Update();
        // Leaves RsExo current on the year record just written.
        exo.SetBookmark(exo.LastModified());
        s.CurrentFiscalYear = 1;
        auto &crab = *s.RsCrab;
        crab.AddNew();
        crab.SetField(QStringLiteral("numex"), 1);
        crab.SetField(QStringLiteral("numcp"), Account);
        crab.Update();
        PutOnAccount();
        s.RsCrabr->SetIndex(QStringLiteral("crabr01"));
    }

    // RsPlancpt on the reconciled account; its bookmark.
    static qint64 PutOnAccount()
    {
        auto &plan = *app::St().RsPlancpt;
        plan.SetIndex(QStringLiteral("plancpt01"));
        // The key is Account followed by "9"; a miss is recorded by EXPECT_FALSE but not fatal,
        // and the bookmark is still returned.
        plan.Seek(QStringLiteral("="), {Account, QStringLiteral("9")});
        EXPECT_FALSE(plan.NoMatch());
        return plan.Bookmark();
    }

    // The workspace on screen, loaded on the account.
    static std::unique_ptr<bankrec::Frapb2> OpenWorkspace()
    {
        // RsPlancpt is placed on Account again on each call, whatever record a test left current,
        // before the window is built.
        PutOnAccount();
        auto w = std::make_unique<bankrec::Frapb2>();
        w->Show(platform::Form::Modeless);
        // A window that never shows is recorded as a failure, yet it is still returned for the
        // test to use and unload.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // Statement `numr` of the account; side "D" or "C".
    static qint64 AddStatement(int numr, const QDate &date, qint64 cents, const char *side)
    {
        return testsupport::AddStatement(Account, numr, date, cents, side);
    }

    // The opening balance at 31/12/2023 and the statements of January and February.
    static void AddOpeningAndTwoStatements()
    {
        // Statement 0 is the opening balance, dated the day before the year's first day: 1000.00
        // (100000 cents) on the credit side.
        AddStatement(0, QDate(2023, 12, 31), 100000, "C");
        AddStatement(1, QDate(2024, 1, 31), 120000, "C");
        AddStatement(2, QDate(2024, 2, 29), 90000, "D");
    }

    // The statements of AddOpeningAndTwoStatements and lines in each block and after them. The
    // workspace's rows: 1 sep, 2 N°0, 3-4 sep, 5 entry 03/01, 6 bank-only 05/01, 7 entry 10/01,
    // 8 N°1, 9 Compta, 10-11 sep, 12 entry 01/02, 13 N°2, 14 Compta, 15 sep, 16 entry 05/03
    // ("//"), 17 closing.
    static void AddSmallWorkspace()
    {
        AddOpeningAndTwoStatements();
        AddEntry({"RC", 2, 1, QDate(2024, 1, 3), 2000, "D"});
        AddEntry({"RC", 3, 1, QDate(2024, 1, 10), 30000, "D"});
        AddEntry({"DP", 13, 1, QDate(2024, 2, 1), 200000, "C"});
        AddEntry({"RC", 4, 1, QDate(2024, 3, 5), 5000, "D"});
        AddBankLine(QDate(2024, 1, 5), 1000, "C", 4);
    }

    // One accounting line to write to RsEcr; only jocod, pinum, brnum, banqd, cents and side must
    // be given.
    struct Line {
        const char *jocod;
        int pinum, brnum;
        QDate banqd;
        qint64 cents;
        const char *side;
        int banqt = 0;
        // banqt 0 and numr -1 unless set; these and banqd are written only for lines on Account.
        int numr = -1;
        QDate ecdat = {};   // banqd when null
        // Another account makes the line a plain entry with bbanq false.
        QString account = Account;
    };

    static qint64 AddEntry(const Line &l)
    {
        auto &ecr = *app::St().RsEcr;
        // Example: {"RC", 2, 1, 03/01/2024, 2000, "D"} has no ecdat, so ecdat becomes 03/01/2024
        // and joan, jomois and ecday become 2024, 1 and 3.
        const QDate ecdat = l.ecdat.isValid() ? l.ecdat : l.banqd;
        ecr.AddNew();
        ecr.SetField(QStringLiteral("numex"), 1);
        ecr.SetField(QStringLiteral("jocod"), QLatin1String(l.jocod));
        ecr.SetField(QStringLiteral("pinum"), l.pinum);
        ecr.SetField(QStringLiteral("brnum"), l.brnum);
        ecr.SetField(QStringLiteral("numcp"), l.account);
        ecr.SetField(QStringLiteral("ecdat"), ecdat);
        ecr.SetField(QStringLiteral("joan"), ecdat.year());
        ecr.SetField(QStringLiteral("jomois"), ecdat.month());
        ecr.SetField(QStringLiteral("ecday"), ecdat.day());
        ecr.SetCents(QStringLiteral("ecmon"), l.cents);
        ecr.SetField(QStringLiteral("ecsdc"), QLatin1String(l.side));
        ecr.SetField(QStringLiteral("bval"), false);
        // A line counts as a bank line only when its account is exactly Account.
        const bool bank = l.account == Account;
        ecr.SetField(QStringLiteral("bbanq"), bank);
        if (bank) {
            ecr.SetField(QStringLiteral("banqd"), l.banqd);
            ecr.SetField(QStringLiteral("banqt"), l.banqt);
            ecr.SetField(QStringLiteral("numr"), l.numr);
        }
        ecr.Update();
        // The bookmark of the row just written, for tests to find it again.
        return ecr.LastModified();
    }

    // Writes one bank-only line to RsAjb for Account in year 1; `kind` goes to banqt, and numpi
    // defaults to 1 and numr to -1.
    static qint64 AddBankLine(const QDate &date, qint64 cents, const char *side, int kind,
                              int numpi = 1, int numr = -1)
    {
        auto &ajb = *app::St().RsAjb;
        ajb.AddNew();
        ajb.SetField(QStringLiteral("numex"), 1);
        ajb.SetField(QStringLiteral("numcp"), Account);
        ajb.SetField(QStringLiteral("numpi"), numpi);
        ajb.SetField(QStringLiteral("ecdat"), date);
        ajb.SetCents(QStringLiteral("ecmon"), cents);
        ajb.SetField(QStringLiteral("ecsdc"), QLatin1String(side));
        ajb.SetField(QStringLiteral("banqt"), kind);
        ajb.SetField(QStringLiteral("numr"), numr);
        ajb.Update();
        return ajb.LastModified();
    }
};

}   // namespace bankrectest
