// The fiscal year's deletion, creation and change tried with the disk refusing each of their
// writes in turn: the year and all its rows go whole or not at all, a refusal is told with its
// cause, the list shows the years the file holds and its selected year is one of them.
#include "fiscal_year_fixture.h"

#include "platform/grid/flexgrid.h"
#include "refdata/fiscal_year_dialog.h"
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

    // The list shows what a fresh build from the file shows, and the year it selects is the
    // current row of RsExo, out of any edit: what its "OK" would choose.
    void YearListAgrees()
    {
        ASSERT_TRUE(list);
        platform::FlexGrid fresh;
        refdata::InitYearGrid(fresh);
        auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
        refdata::FillYearGrid(fresh, *exo, list->LastCreatedYear);
        EXPECT_EQ(Picture(*list->Mg), Picture(fresh));
        EXPECT_EQ(list->YearRowCount, exo->RecordCount());
        EXPECT_EQ(Exo().GetEditMode(), platform::db::EditMode::None);
        const int row = list->Mg->Row();
        ASSERT_TRUE(row >= 1 && row <= list->YearBookmarks.size());
        EXPECT_EQ(Exo().Bookmark(), list->YearBookmarks.at(row - 1));
    }

    // The list on screen, built, its row `row` selected.
    Lexo &OpenList(int row)
    {
        list = std::make_unique<Lexo>();
        list->Show(platform::Form::Modeless);
        testsupport::WaitUntil([this] { return list->GridReady; });
        list->Mg->SetRow(row);
        return *list;
    }

    // The year dialog types `typed` as the next year or label, then confirms; when its write
    // is refused the user cancels. Whether it stayed open, and the label it showed then, are
    // kept for YearDialogAgrees.
    void TypeInYearDialog()
    {
        ui->onShow(QStringLiteral("Lexon"), [this](QWidget *widget) {
            auto &d = *qobject_cast<refdata::Lexon *>(widget);
            if (St().AddMode) {
                for (auto *box : {d.Text2, d.Text4, d.Text5})
                    box->SetText(typed);
                d.Check1->SetValue(1);
            } else {
                d.Text5->SetText(typed);
            }
            testsupport::Press(d.Command1);
            dialogStayed = d.isVisible();
            dialogLabel = d.Text5->Text();
            if (dialogStayed)
                testsupport::Press(d.Command2);
        });
    }

    // The dialog closed as saved exactly when the file kept the year typed, and stayed open on
    // what was typed when it did not.
    void YearDialogAgrees()
    {
        bool kept = false;
        auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
        if (exo->RecordCount() > 0) {
            for (platform::db::Recordset &row : exo->Rows())
                kept = kept || row.Text(QStringLiteral("Lib")) == typed;
        }
        EXPECT_EQ(dialogStayed, !kept);
        EXPECT_EQ(dialogLabel, typed);
    }

    std::optional<testsupport::ScriptedUi> ui;
    int seen = 0;
    QString typed;
    bool dialogStayed = false;
    QString dialogLabel;
    std::unique_ptr<Lexo> list;
};

TEST_F(YearActs, EachActIsWholeOrNotAtAll)
{
    // Three years, the first two closed (so that "Nouveau" is offered), each with totals,
    // statements and bank lines; the last, deleted, has three rows of each.
    AddYear({1, "2023", 1, 2023, 12, 2023, true});
    AddYear({2, "2024", 1, 2024, 12, 2024, true});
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
    deletion.refusals = testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                 QStringLiteral(" !"));
    deletion.run = [this] {
        Lexo &w = OpenList(1);
        ASSERT_TRUE(w.Command5->Enabled());
        testsupport::Press(w.Command5);
    };
    deletion.screenAgrees = [this] { YearListAgrees(); };
    // The year before it, now first in the list.
    deletion.next = [this] {
        list->Mg->SetRow(1);
        ASSERT_TRUE(list->Command5->Enabled());
        testsupport::Press(list->Command5);
        YearListAgrees();
    };

    // A closed year after the last, through "Nouveau"; then the year after it.
    TypeInYearDialog();
    testsupport::Act creation = Frame(QStringLiteral("creating a fiscal year"));
    creation.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                 QStringLiteral(" !"));
    creation.run = [this] {
        typed = QStringLiteral("2026");
        testsupport::Press(OpenList(2).Command3);
    };
    creation.screenAgrees = [this] {
        YearListAgrees();
        YearDialogAgrees();
    };
    creation.next = [this] {
        typed = QStringLiteral("2027");
        testsupport::Press(list->Command3);
        YearListAgrees();
    };

    // The label of the second year in the list, through "Modifier"; then again.
    testsupport::Act change = Frame(QStringLiteral("changing a fiscal year"));
    change.refusals = creation.refusals;
    change.run = [this] {
        typed = QStringLiteral("EXO 2024");
        testsupport::Press(OpenList(2).Command4);
    };
    change.screenAgrees = [this] {
        YearListAgrees();
        YearDialogAgrees();
    };
    change.next = [this] {
        typed = QStringLiteral("EXO 2024 BIS");
        testsupport::Press(list->Command4);
        YearListAgrees();
    };

    testsupport::TryEachAct({&deletion, &creation, &change});
}

}   // namespace
