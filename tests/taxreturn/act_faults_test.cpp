// The acts on the 2035-A lines tried with the disk refusing each of their writes in turn: each
// leaves the files as they were before or as they are after, tells a refusal with its cause, and
// the line list shows what the file holds.
#include "taxreturn_fixture.h"

#include "support/act_faults.h"
#include "support/grid_picture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"
#include "taxreturn/register_windows.h"
#include "taxreturn/tax_line_dialog.h"
#include "taxreturn/tax_line_grid.h"
#include "taxreturn/tax_line_list_window.h"

#include <memory>

namespace {

using namespace taxtest;
using taxreturn::F2035m;
using taxreturn::L2035;
using testsupport::Press;
using testsupport::WaitUntil;

class TaxLineActs : public TaxFixture {
protected:
    void SetUp() override
    {
        TaxFixture::SetUp();
        taxreturn::RegisterWindows();
        SetLines({{"04AD", 4, "AD", "Montant net", true},
                  {"07", 7, "", "Sept", false},
                  {"07AG", 7, "AG", "Sous-ligne", true, "04AD"},
                  {"12", 12, "", "Douze", false}});
        SetAccounts({{"606100", "9", "07"}, {"706100", "9", ""}});
    }

    // The act's frame: both databases closed and opened again on the dossier D1.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act = testsupport::ActOn(
            name, Base(), Base(QStringLiteral("D1/tavcptdb.mdb")), messages);
        act.close = [this] {
            window.reset();
            CloseDatabases();
        };
        act.open = [] {
            OpenDatabases();
            app::St().PickMode = false;
            L2035::SelectCode.clear();
        };
        act.screenAgrees = [this] { ListAgrees(); };
        return act;
    }

    // The line list on screen, as the main window's "La 2035" opens it, on the line `shown`.
    L2035 &OpenList(const QString &shown = QString())
    {
        window = std::make_unique<L2035>();
        window->Show(platform::Form::Modeless);
        WaitUntil([this] { return window->GridReady; });
        for (int r = 1; !shown.isEmpty() && r < window->Mg->Rows(); ++r) {
            if (window->Mg->TextMatrix(r, 0) == shown)
                window->Mg->SetRow(r);
        }
        return *window;
    }

    // The list shows what a fresh build from the file shows, row for row.
    void ListAgrees()
    {
        ASSERT_TRUE(window);
        platform::FlexGrid fresh;
        taxreturn::InitTaxLineGrid(fresh);
        const taxreturn::TaxLineList list = taxreturn::LoadTaxLineList(fresh, QString());
        EXPECT_EQ(testsupport::GridPicture(*window->Mg), testsupport::GridPicture(fresh));
        EXPECT_EQ(window->Rows.bookmarks, list.bookmarks);
    }

    testsupport::ScriptedUi ui;
    std::unique_ptr<L2035> window;
};

TEST_F(TaxLineActs, EachActIsWholeOrNotAtAll)
{
    ui.onShow("F2035m", [](QWidget *widget) {
        auto *d = qobject_cast<F2035m *>(widget);
        ASSERT_TRUE(d);
        WaitUntil([d] { return d->Combo1->ListCount() > 0; });
        if (d->Text2->Enabled()) {
            d->Text2->SetText(QStringLiteral("5"));
            d->Text1->SetText(QStringLiteral("AE"));
            d->Option1_1->SetValue(true);
            d->Combo1->SetListIndex(1);   // into 04AD
        }
        d->Text3->SetText(QStringLiteral("Produits divers"));
        testsupport::ConfirmOrCancel(*d, d->Command1, d->Command2);
    });

    // The refusals as the list's dialog and the list tell them.
    const QStringList saved = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                       QStringLiteral(" !"));
    const QStringList deleted = testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                         QStringLiteral(" !"));

    testsupport::Act add = Frame(QStringLiteral("adding a 2035-A line"));
    add.run = [this] { Press(OpenList().Command3); };
    add.refusals = saved;

    testsupport::Act change = Frame(QStringLiteral("changing a 2035-A line"));
    change.run = [this] { Press(OpenList(QStringLiteral("7 ")).Command4); };
    change.refusals = saved;
    change.next = [this] {
        Press(OpenList(QStringLiteral("12 ")).Command4);
        ListAgrees();
    };

    testsupport::Act deletion = Frame(QStringLiteral("deleting a 2035-A line"));
    deletion.run = [this] { Press(OpenList(QStringLiteral("12 ")).Command5); };
    deletion.refusals = deleted;

    testsupport::TryEachAct({&add, &change, &deletion});
}

}   // namespace
