// The fiscal-year dialog, the fiscal-year list and the main window's choice of the working year,
// driven through their controls.
#include "fiscal_year_fixture.h"

#include "app/ui/grid_wheel.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_list_window.h"
#include "refdata/register_windows.h"
#include "support/scripted_ui.h"
#include "support/suite_run.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QWheelEvent>

namespace {

using refdata::Lexo;
using refdata::Lexon;
using refdatatest::Year;

class FiscalYearWindows : public refdatatest::FiscalYearFixture {
protected:
    // The script of a Lexon that types a period and presses "Ok" (then "Annuler" when refused).
    static std::function<void(QWidget *)> TypeAndConfirm(QStringList boxes, bool closed = false)
    {
        // The boxes are captured by value because the script runs later, when the dialog is shown;
        // they fill Text1 to Text5 in that order, at most five, and boxes left out keep what Load
        // put in them.
        return [boxes, closed](QWidget *w) {
            auto *d = static_cast<Lexon *>(w);
            platform::TextBox *order[] = {d->Text1, d->Text2, d->Text3, d->Text4, d->Text5};
            for (int i = 0; i < boxes.size(); ++i)
                order[i]->SetText(boxes.at(i));
            // Check1 is set on every run, so closed = false also clears a closed flag the dialog
            // loaded.
            d->Check1->SetValue(closed ? 1 : 0);
            d->Command1->click();
            // A dialog still visible after Ok means the check refused the period; Annuler then
            // closes it so the modal call returns.
            if (d->isVisible())
                d->Command2->click();
        };
    }
};

TEST_F(FiscalYearWindows, DialogProposesTheComingYearFromNovember)
{
    // With AddMode set the dialog loads as a new year, proposing January to December of the
    // proposed year with that year as label.
    app::St().AddMode = true;
    for (const auto &[day, year] :
         {std::pair{QDate(2024, 11, 2), "2025"}, std::pair{QDate(2024, 10, 31), "2024"}}) {
        // The hook set in SetUp reads today at each call, so each pass sees its own date: 2
        // November 2024 proposes 2025, 31 October 2024 proposes 2024.
        today = day;
        Lexon d;
        d.Load();
        EXPECT_EQ(d.Text1->Text(), QStringLiteral("1"));
        EXPECT_EQ(d.Text2->Text(), QLatin1String(year));
        EXPECT_EQ(d.Text3->Text(), QStringLiteral("12"));
        EXPECT_EQ(d.Text4->Text(), QLatin1String(year));
        EXPECT_EQ(d.Text5->Text(), QLatin1String(year));
        EXPECT_EQ(d.Check1->Value(), 0);
        EXPECT_EQ(d.Caption(), QStringLiteral("Nouvel exercice"));
    }
}

TEST_F(FiscalYearWindows, DialogRefusalLeavesItOpenAndTheRowUnwritten)
{
    app::St().AddMode = true;
    Lexon d;
    d.Show(platform::Form::Modeless);
    d.Text1->SetText(QStringLiteral("-2"));
    d.Command1->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("mois début incorrect")});
    EXPECT_TRUE(d.isVisible());
    // No row exists after the refusal, so the check runs before anything is written.
    EXPECT_EQ(Exo().RecordCount(), 0);
    d.Text1->SetText(QStringLiteral("1"));
    d.Command1->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(app::St().DialogResult);
    // The accepted proposal was made on 15 June 2024, so the new row is numbered 1 and labelled
    // 2024.
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(Exo().Text(QStringLiteral("Lib")), QStringLiteral("2024"));
}

TEST_F(FiscalYearWindows, ChangeAfterAnOverlapRefusalSavesTheYearOpenedForChange)
{
    AddYear({1, "2024", 1, 2024, 12, 2024});
    AddYear({2, " Deux ", 1, 2025, 12, 2025, true});
    SelectYear(2);
    // In change mode Load fills the boxes from the row RsExo stands on, here year 2: Text5 shows
    // "Deux" without the blanks given to AddYear, and Check1 follows its bclot.
    app::St().AddMode = false;
    Lexon d;
    d.Show(platform::Form::Modeless);
    EXPECT_EQ(d.Text5->Text(), QStringLiteral("Deux"));
    EXPECT_EQ(d.Check1->Value(), 1);
    d.Text1->SetText(QStringLiteral("12"));
    d.Text2->SetText(QStringLiteral("2024"));
    // Start 12/2024 lies inside year 1, January to December 2024, so this is refused as an
    // overlap.
    d.Command1->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Exercice à cheval sur un autre")});
    d.Text2->SetText(QStringLiteral("2025"));
    d.Text5->SetText(QStringLiteral("2025 bis"));
    // Once 12/2025 to 12/2025 passes, the save still lands on year 2 rather than on a new row, and
    // year 1 keeps its label, as the next lines check.
    d.Command1->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 2);
    EXPECT_EQ(Exo().Int(QStringLiteral("moisd")), 12);
    EXPECT_EQ(Exo().Text(QStringLiteral("Lib")), QStringLiteral("2025 bis"));
    SelectYear(1);
    EXPECT_EQ(Exo().Text(QStringLiteral("Lib")), QStringLiteral("2024"));
    EXPECT_EQ(Exo().RecordCount(), 2);
}

TEST_F(FiscalYearWindows, EmptyListThenAYearCreatedFromTheProposal)
{
    testsupport::ScriptedUi ui;
    Lexo list;
    list.Load();
    // HelpPage is set at Load and cleared when a year is chosen.
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("exercice-comptable.htm"));
    EXPECT_FALSE(list.Frame1->isVisibleTo(&list));
    EXPECT_FALSE(list.Command1->Enabled());
    EXPECT_FALSE(list.Command4->Enabled());
    EXPECT_FALSE(list.Command5->Enabled());
    EXPECT_TRUE(list.Command3->Enabled());
    EXPECT_FALSE(list.Label4->isVisibleTo(&list));
    EXPECT_FALSE(list.Command6->Enabled());
    // With no year the grid keeps two rows, its header and one empty row; of the buttons checked,
    // only Command3 is enabled.
    EXPECT_EQ(list.Mg->Rows(), 2);

    // An empty box list keeps the proposal, so the year created is 2024, numbered 1, with nbec
    // shown as 0 in Label5.
    ui.onShow(QStringLiteral("Lexon"), TypeAndConfirm({}));
    list.Command3->click();
    ASSERT_EQ(Exo().RecordCount(), 1);
    EXPECT_EQ(list.YearRowCount, 1);
    EXPECT_EQ(list.Mg->TextMatrix(1, 0), QStringLiteral("2024"));
    EXPECT_TRUE(list.Frame1->isVisibleTo(&list));
    EXPECT_EQ(list.Label2->Caption(), QStringLiteral("2024"));
    EXPECT_EQ(list.Label5->Caption(), QStringLiteral("nombre d'écritures : 0"));
    EXPECT_TRUE(list.Command1->Enabled());
    EXPECT_TRUE(list.Command5->Enabled());

    // A refused creation left by "Annuler" keeps the selection and the current row.
    ui.onShow(QStringLiteral("Lexon"), TypeAndConfirm({"0"}));
    // Start month 0 is refused; the script then presses Annuler, and RsExo and the selected row
    // stay on year 1.
    list.Command3->click();
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("mois début incorrect"));
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(list.Mg->Row(), 1);
    EXPECT_EQ(Exo().RecordCount(), 1);
}

TEST_F(FiscalYearWindows, NewYearIsSelectedAndOpenYearsRuleNouveau)
{
    AddYear({1, "2023", 1, 2023, 12, 2023, true});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    testsupport::ScriptedUi ui;
    Lexo list;
    list.Load();
    // The grid lists the last year first, so row 1 holds year 2, the open 2024.
    EXPECT_EQ(list.Mg->Row(), 1);
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 2);
    EXPECT_TRUE(list.Command3->Enabled());

    ui.onShow(QStringLiteral("Lexon"), TypeAndConfirm({"1", "2025", "12", "2025", "2025"}));
    list.Command3->click();
    // Year 3 is open like year 2, which makes two open years: Command3 is disabled and Label4
    // shown, and the new year, being the latest, sits on row 1.
    EXPECT_EQ(list.LastCreatedYear, 3);
    EXPECT_EQ(list.Mg->Row(), 1);
    EXPECT_EQ(list.OpenYearCount, 2);
    EXPECT_FALSE(list.Command3->Enabled());
    EXPECT_TRUE(list.Label4->isVisibleTo(&list));

    // Closing the selected year through "Modifier" makes room at once.
    ui.onShow(QStringLiteral("Lexon"), TypeAndConfirm({"1", "2025", "12", "2025"}, true));
    list.Command4->click();
    EXPECT_EQ(list.Mg->TextMatrix(1, 5), QStringLiteral("OUI"));
    EXPECT_EQ(list.OpenYearCount, 1);
    EXPECT_TRUE(list.Command3->Enabled());
    EXPECT_FALSE(list.Label4->isVisibleTo(&list));
    EXPECT_TRUE(list.Label16->isVisibleTo(&list));
}

TEST_F(FiscalYearWindows, DeletionOnlyForAYearWithoutEntries)
{
    // Rows run last year first: row 1 year 3, row 2 year 2, row 3 year 1. Year 2 holds an entry
    // line, year 1 is closed with nbec 3, and year 3 has rows in the four year tables but no line.
    AddYear({1, "2023", 1, 2023, 12, 2023, true, 3});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    AddYear({3, "2025", 1, 2025, 12, 2025});
    AddLine(2, "RC", 1, QDate(2024, 4, 1));
    AddYearRows(3);
    testsupport::ScriptedUi ui;
    Lexo list;
    list.Load();
    for (int row : {2, 3}) {
        list.Mg->SetRow(row);
        EXPECT_FALSE(list.Command5->Enabled()) << row;
    }
    list.Mg->SetRow(1);
    EXPECT_TRUE(list.Command5->Enabled());
    // The first answer, No, leaves all three years; the second, Yes, deletes year 3 and rebuilds
    // the list with 2024 on top.
    ui.expectMessage(QStringLiteral("Supprimer cet Exercice ?"), platform::MsgAnswer::No);
    list.Command5->click();
    EXPECT_EQ(Exo().RecordCount(), 3);
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("TAVRIN"));

    ui.expectMessage(QStringLiteral("Supprimer cet Exercice ?"), platform::MsgAnswer::Yes);
    list.Command5->click();
    EXPECT_EQ(Exo().RecordCount(), 2);
    EXPECT_EQ(list.YearRowCount, 2);
    EXPECT_EQ(list.Mg->TextMatrix(1, 0), QStringLiteral("2024"));
    // Deleting year 3 also removed the soldcpt row that AddYearRows put there.
    EXPECT_EQ(YearRows(*app::St().RsSoldcpt, 3), 0);
}

TEST_F(FiscalYearWindows, OkAndDoubleClickChooseTheSelectedYear)
{
    AddYear({1, "2023", 1, 2023, 12, 2023});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    {
        Lexo list;
        list.Show(platform::Form::Modeless);
        // Row 2 holds year 1 since the last year is listed first, so Ok chooses year 1, clears
        // HelpPage and leaves RsExo on that year.
        list.Mg->SetRow(2);
        list.Command1->click();
        EXPECT_FALSE(list.isVisible());
        EXPECT_TRUE(app::St().DialogResult);
        EXPECT_EQ(app::St().CurrentFiscalYear, 1);
        EXPECT_EQ(app::St().HelpPage, QString());
        EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);
    }
    Lexo list;
    list.Show(platform::Form::Modeless);
    list.Mg->SetRow(1);
    // A double click acts as Ok on the selected row, here year 2.
    emit list.Mg->DblClick();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(app::St().CurrentFiscalYear, 2);
}

TEST_F(FiscalYearWindows, MainWindowOpensTheChosenYear)
{
    AddYear({1, "2023", 1, 2023, 12, 2023, true});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    // RegisterWindows lets the main window show the list by name, which is how the script below is
    // matched.
    refdata::RegisterWindows();
    testsupport::ScriptedUi ui;
    int rowToChoose = 0;
    ui.onShow(QStringLiteral("Lexo"), [&rowToChoose](QWidget *w) {
        auto *list = static_cast<Lexo *>(w);
        // Row 0 is the header; with rowToChoose 0 the script presses Command2 instead, leaving no
        // year open.
        list->Mg->SetRow(rowToChoose);
        (rowToChoose ? list->Command1 : list->Command2)->click();
    });
    app::Fcpt main;
    ASSERT_TRUE(main.mnuexo->isEnabled());
    EXPECT_FALSE(main.mnusais->menuAction()->isEnabled());
    EXPECT_FALSE(main.mnuvoir->menuAction()->isEnabled());

    main.mnuexo->trigger();   // cancelled
    EXPECT_FALSE(app::St().FiscalYearOpen);
    EXPECT_FALSE(main.mnuvoir->menuAction()->isEnabled());

    rowToChoose = 1;
    // Row 1 holds year 2, open, so the entry and view menus come on, the file menu goes off, the
    // title names 2024, and no message is shown.
    main.mnuexo->trigger();
    EXPECT_TRUE(app::St().FiscalYearOpen);
    EXPECT_EQ(app::St().CurrentFiscalYear, 2);
    EXPECT_TRUE(main.mnusais->menuAction()->isEnabled());
    EXPECT_TRUE(main.mnuvoir->menuAction()->isEnabled());
    EXPECT_FALSE(main.mnufic->menuAction()->isEnabled());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Comptabilité : exercice 2024"));
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    ui.expectMessage(QStringLiteral("fermer l'exercice en cours ?"), platform::MsgAnswer::Yes);
    EXPECT_FALSE(main.CloseRequest());
    // Row 2 holds year 1, which is closed: choosing it brings the warning, and entry and import
    // stay off while viewing stays on.
    rowToChoose = 2;
    ui.expectMessage(QStringLiteral("Attention : exercice clôturé !"));
    main.mnuexo->trigger();
    EXPECT_EQ(app::St().CurrentFiscalYear, 1);
    EXPECT_FALSE(main.mnusais->menuAction()->isEnabled());
    EXPECT_FALSE(main.mnuimport->isEnabled());
    EXPECT_TRUE(main.mnuvoir->menuAction()->isEnabled());
    // Three list windows were shown, one for each trigger, the cancelled one included.
    EXPECT_EQ(ui.shown(), (QStringList{"Lexo", "Lexo", "Lexo"}));
}

TEST(GridWheel, OneRowPerNotchWithinTheLimits)
{
    platform::FlexGrid grid;
    // Twenty rows with one fixed; each call moves the top row by one and returns false at the
    // limit, so going from row 1 down to row 15 takes 14 calls, and back up to row 1 takes 14.
    grid.SetRows(20);
    grid.SetCols(2);
    grid.SetFixedRows(1);
    int downs = 0;
    while (app::ui::GridWheelDown(grid))
        ++downs;
    EXPECT_EQ(grid.TopRow(), 15);   // stops at the row count minus 5
    EXPECT_EQ(downs, 14);
    int ups = 0;
    while (app::ui::GridWheelUp(grid))
        ++ups;
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(ups, 14);
}

TEST_F(FiscalYearWindows, WheelScrollsTheListOnceItIsBuilt)
{
    for (int n = 1; n <= 30; ++n)
        AddYear({n, QString::number(1999 + n), 1, 1999 + n, 12, 1999 + n, true});
    Lexo list;
    list.Show(platform::Form::Modeless);
    if (!list.WheelHooked())
        SKIP_OR_FAIL("the mouse-wheel component is not built");
    list.Mg->SetTopRow(1);
    auto turn = [&list](int angle) {
        // The angle delta is in eighths of a degree; 120 is one standard notch, and a negative
        // value scrolls down.
        QWheelEvent e(QPointF(5, 5), QPointF(300, 200), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list, &e);
    };
    turn(-120);
    EXPECT_EQ(list.Mg->TopRow(), 2);
    turn(120);
    EXPECT_EQ(list.Mg->TopRow(), 1);
    // With GridReady false the wheel leaves the top row where it is.
    list.GridReady = false;
    turn(-120);
    EXPECT_EQ(list.Mg->TopRow(), 1);
}

TEST_F(FiscalYearWindows, AListThatCannotBeReadIsReportedNotShownEmpty)
{
    AddYear({1, QStringLiteral("2024"), 1, 2024, 12, 2024});
    // Dropping RsExo makes reading the years fail when the list is shown.
    app::St().RsExo.reset();
    testsupport::ScriptedUi ui;
    ui.expectUnexpectedError();
    Lexo list;
    list.Show(platform::Form::Modeless);
    EXPECT_EQ(ui.unexpectedErrors().size(), 1);
    // After the failure the list is still marked ready with redraw on, so it is not left frozen,
    // and Ok stays disabled with no year to choose.
    EXPECT_TRUE(list.GridReady);
    EXPECT_TRUE(list.Mg->Redraw());
    EXPECT_FALSE(list.Command1->Enabled());
}

}   // namespace
