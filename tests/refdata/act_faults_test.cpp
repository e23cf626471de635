// The fiscal year's deletion tried with the disk refusing each of its writes in turn: the year
// and all its rows go whole or not at all, a refusal is told with its cause, and the list shows
// the years the file holds.
#include "fiscal_year_fixture.h"

#include "platform/grid/flexgrid.h"
#include "refdata/fiscal_year_grid.h"
#include "refdata/fiscal_year_list_window.h"
#include "support/act_faults.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <memory>
#include <optional>

namespace {

using app::St;
using refdata::Lexo;
using refdatatest::Year;

class YearActs : public refdatatest::FiscalYearFixture {
protected:
    void SetUp() override
    {
        FiscalYearFixture::SetUp();
        ui.emplace();
    }

    void TearDown() override
    {
        list.reset();
        ui.reset();
        FiscalYearFixture::TearDown();
    }

    // The act's frame: the dossier closed and opened again.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act;
        act.name = name;
        act.folder = Base();
        act.dossierFile = Base(QStringLiteral("D1/tavcptdb.mdb"));
        act.close = [this] {
            list.reset();
            app::CloseDossierDatabase();
        };
        act.open = [] { ASSERT_TRUE(app::OpenDossierDatabase()); };
        act.messages = [this] { return ui->messageTexts().mid(seen); };
        act.clearMessages = [this] { seen = int(ui->messages().size()); };
        return act;
    }

    static QStringList Picture(const platform::FlexGrid &g)
    {
        QStringList rows;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The list shows what a fresh build from the file shows.
    void YearListAgrees()
    {
        ASSERT_TRUE(list);
        platform::FlexGrid fresh;
        refdata::InitYearGrid(fresh);
        auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
        refdata::FillYearGrid(fresh, *exo, 0);
        EXPECT_EQ(Picture(*list->Mg), Picture(fresh));
        EXPECT_EQ(list->YearRowCount, exo->RecordCount());
    }

    std::optional<testsupport::ScriptedUi> ui;
    int seen = 0;
    std::unique_ptr<Lexo> list;
};

TEST_F(YearActs, EachActIsWholeOrNotAtAll)
{
    // Three years, each with totals, statements and bank lines; the last, deleted, has three
    // rows of each.
    AddYear({1, "2023", 1, 2023, 12, 2023, true});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    AddYear({3, "2025", 1, 2025, 12, 2025});
    for (int numex : {1, 2, 3})
        AddYearRows(numex);
    for (const char *account : {"514", "530"}) {
        for (auto *rs :
             {St().RsSoldcpt.get(), St().RsCrab.get(), St().RsCrabr.get(), St().RsAjb.get()}) {
            rs->AddNew();
            rs->SetField(QStringLiteral("numex"), 3);
            rs->SetField(QStringLiteral("numcp"), QLatin1String(account));
            rs->Update();
        }
    }

    testsupport::Act deletion = Frame(QStringLiteral("deleting a fiscal year"));
    deletion.run = [this] {
        list = std::make_unique<Lexo>();
        list->Show(platform::Form::Modeless);
        testsupport::WaitUntil([this] { return list->GridReady; });
        list->Mg->SetRow(1);
        ASSERT_TRUE(list->Command5->Enabled());
        testsupport::Press(list->Command5);
    };
    deletion.screenAgrees = [this] { YearListAgrees(); };

    testsupport::TryEachAct({&deletion});
}

}   // namespace
