// The dialogs of the reference data and of the bank reconciliation, which other windows open, on
// the same realistic dossier as the registered windows: each stands still while driven, lies
// whole inside its window, shows its texts whole and opens at the same size every time; those
// whose size is given open at that size.
#include "window_checks.h"

#include "app/state.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "platform/forms/form.h"
#include "platform/system/twips.h"
#include "refdata/account_dialog.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/voucher_model_dialog.h"
#include "support/dossier_fixture.h"

#include <QDate>
#include <functional>
#include <memory>

namespace {

struct Dialog {
    const char *name;
    std::function<std::unique_ptr<platform::Form>()> make;
    QSize twips;   // the size the dialog is given; empty when its code fixes one of its own
};

template <class T>
std::function<std::unique_ptr<platform::Form>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

class DialogsFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        app::AppState &s = app::St();
        // The bank account the bank dialogs work on: the delivered chart's bank, under
        // reconciliation in the working year.
        s.RsCrab->AddNew();
        s.RsCrab->SetField(QStringLiteral("numex"), 1);
        s.RsCrab->SetField(QStringLiteral("numcp"), QStringLiteral("512100"));
        s.RsCrab->Update();
        s.RsCrabr->SetIndex(QStringLiteral("crabr01"));
        s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
        s.RsPlancpt->Seek(QStringLiteral("="), {QStringLiteral("512100"), QStringLiteral("9")});
        ASSERT_FALSE(s.RsPlancpt->NoMatch());
        s.AddMode = true;
        s.DialogDate = QDate(2012, 3, 31);
    }
};

// Opens the dialog modeless, drives it, and gives its faults and its size.
QSize OpenAndCheck(const Dialog &d, QStringList &faults)
{
    std::unique_ptr<platform::Form> w = d.make();
    w->Show(platform::Form::Modeless);
    if (!w->PlacesFixed())
        faults << QStringLiteral("its places are not fixed: no design size");
    faults << windowstest::FaultsOf(*w);
    const QSize size = w->size();
    w->Unload();
    return size;
}

TEST_F(DialogsFixture, DialogsStandStillAtTheirSize)
{
    const Dialog dialogs[] = {
        {"Lexon", Make<refdata::Lexon>(), {}},
        {"plancpm", Make<refdata::plancpm>(), {}},
        {"Lects", Make<refdata::Lects>(), {}},
        {"Frapb1i", Make<bankrec::Frapb1i>(), {}},
        {"Frapb1m", Make<bankrec::Frapb1m>(), {}},
        {"Frapb2m", Make<bankrec::Frapb2m>(), {7905, 4380}},
        {"Sdate", Make<bankrec::Sdate>(), {4680, 3780}},
        {"Frapb2", Make<bankrec::Frapb2>(), {11880, 7620}},
    };
    for (const Dialog &d : dialogs) {
        SCOPED_TRACE(d.name);
        QStringList faults;
        const QSize first = OpenAndCheck(d, faults);
        EXPECT_EQ(faults, QStringList());
        QStringList again;
        EXPECT_EQ(OpenAndCheck(d, again), first) << "the size changes between openings";
        if (!d.twips.isEmpty()) {
            EXPECT_EQ(first, QSize(platform::TwipsToPixels(d.twips.width()),
                                   platform::TwipsToPixels(d.twips.height())));
        }
    }
}

} // namespace
