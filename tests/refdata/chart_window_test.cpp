// The chart of accounts window and the account dialog, driven headless through their controls.
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "chart_fixture.h"
#include "genlib/print_pdf.h"
#include "platform/system/component.h"
#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/register_windows.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"

#include <QTest>

namespace {

using platform::MsgAnswer;
using refdata::Plancp;
using refdata::plancpm;

// Registers the windows and sets GenLib on top of the open dossier, so ShowWindow can find
// "Plancp" and "plancpm" by name.
class ChartWindow : public charttest::ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        // GenLib is filled before any window opens.
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        refdata::RegisterWindows();
    }

    // Shows the chart as the main window's "Plan comptable" or a picker does.
    static void Open(bool picker, const QString &key = QString())
    {
        // The window reads PickMode and PickKey as it opens: picker mode hides Command6, and the
        // key is put into the search box.
        app::St().PickMode = picker;
        app::St().PickKey = key;
        // ShowWindow returns only once the window has closed, so by then the scripted handlers
        // have run and the checks after Open see their results.
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("Plancp")));
    }

    static Plancp *Ready(QWidget *w)
    {
        auto *chart = qobject_cast<Plancp *>(w);
        // The grid is filled after the window shows. Waiting on GridReady keeps the checks from
        // reading an empty grid. A widget of another type fails the expectation and gives null.
        EXPECT_TRUE(chart && QTest::qWaitFor([chart] { return chart->GridReady; }));
        return chart;
    }

    // The unused bool only picks this overload for the dialog type.
    static plancpm *Ready(QWidget *w, bool)
    {
        auto *dialog = qobject_cast<plancpm *>(w);
        EXPECT_TRUE(dialog && QTest::qWaitFor([dialog] { return dialog->DialogReady; }));
        return dialog;
    }

    // Makes the row of an entry account current, as a click on it does.
    static void Select(Plancp *w, const QString &number)
    {
        // Rows.accounts holds a number only for entry-account rows, so a summary number or an
        // unlisted one gives -1 and fails the assertion.
        const int row = int(w->Rows.accounts.indexOf(number));
        ASSERT_GT(row, 0) << number.toStdString();
        w->Mg->SetRow(row);
    }

    // Column 0 text, indentation included while the tree is shown.
    static QString RowNumber(Plancp *w) { return w->Mg->TextMatrix(w->Mg->Row(), 0); }

    static bool Option(const char *field)
    {
        // The list options are kept on the dossier row as bcheck1, bcheck2 and bcheck3.
        return app::St().RsDossier->Field(QString::fromLatin1(field)).toBool();
    }
};

TEST_F(ChartWindow, ListModeAddsAnAccountAndKeepsTheOptions)
{
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        EXPECT_EQ(app::St().HelpPage, QStringLiteral("plan-comptable.htm"));
        QString help;
        const auto open = platform::hooks().openDocument;
        // openDocument is swapped to capture the help target instead of opening it, then put back
        // so other tests see the real hook.
        platform::hooks().openDocument = [&help](const QString &target) {
            help = target;
            return true;
        };
        w->Command7->click();   // "?": the page the window set
        platform::hooks().openDocument = open;
        EXPECT_TRUE(help.endsWith(QLatin1String("/help/plan-comptable.htm"))) << help.toStdString();
        EXPECT_TRUE(w->WheelHooked());
        // In list mode the close button shows and the pick button is hidden.
        EXPECT_TRUE(w->Command6->Visible());
        EXPECT_FALSE(w->Command1->Visible());
        EXPECT_EQ(w->Mg->Row(), 1);
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("Récapitulatif (1)"));
        EXPECT_TRUE(w->Command4->Enabled());
        // Row 1 is the summary account 4, which can be modified but not deleted.
        EXPECT_FALSE(w->Command5->Enabled());
        // The search box takes three characters, and typing moves to the first entry account
        // starting with "512".
        QTest::keyClicks(w->Text1, QStringLiteral("5122"));   // three characters are typed
        EXPECT_EQ(w->Text1->Text(), QStringLiteral("512"));
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 512100"));
        EXPECT_TRUE(w->Command5->Enabled());
        // Command3 opens the dialog in add mode; once it returns, the new account is current and
        // scrolled into view.
        w->Command3->click();
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 618500"));
        EXPECT_TRUE(w->Mg->RowIsVisible(w->Mg->Row()));
        EXPECT_EQ(w->Label2->Caption(), QStringLiteral("618500 CONGRES"));
        // Label6 warns because 618500 is in class 6 and has no 2035-A link.
        EXPECT_EQ(w->Label6->Caption(), QStringLiteral("Pb: ce compte n'alimente pas la 2035!"));
        // Reloading without indentation keeps the current account and narrows the number column to
        // 1200.
        w->Check1->click();   // the selected account stays selected
        EXPECT_EQ(RowNumber(w), QStringLiteral("618500"));
        EXPECT_EQ(w->Mg->ColWidth(0), 1200);
        w->Command6->click();
    });
    ui.onShow("plancpm", [](QWidget *widget) {
        plancpm *d = Ready(widget, true);
        EXPECT_FALSE(d->Frame3->isVisibleTo(d));
        QTest::keyClicks(d->Text1, QStringLiteral("618500"));
        // The link frame appears only once the typed number falls in class 6 or 7.
        EXPECT_TRUE(d->Frame3->isVisibleTo(d));
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("Pb: pas de liaison avec la 2035 !"));
        EXPECT_FALSE(d->Command4->Enabled());   // no 2035-A line list in this program yet
        // The label is stored as CONGRES even though it is typed in lower case.
        QTest::keyClicks(d->Text3, QStringLiteral("congres"));
        d->Command1->click();
    });
    Open(false);
    // The list mode hands nothing back, and the help page is cleared when the window closes.
    EXPECT_FALSE(app::St().DialogResult);
    EXPECT_TRUE(app::St().HelpPage.isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("618500"), "pclib"), QStringLiteral("CONGRES"));
    EXPECT_EQ(Stored(QStringLiteral("618500"), "pcniv"), QStringLiteral("9"));
    EXPECT_TRUE(Option("bcheck1"));
    // Only Check1 was clicked, so only bcheck1 is set on the dossier row.
    EXPECT_FALSE(Option("bcheck2"));

    // The next opening starts with the option; closing without a click writes nothing.
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        // Check1 starts from bcheck1, so the first row is the bare 445660 and no summary row comes
        // before it.
        EXPECT_EQ(w->Check1->Value(), 1);
        EXPECT_EQ(w->Mg->TextMatrix(1, 0), QStringLiteral("445660"));
        w->Command6->click();
    });
    // The write counter shows that closing without touching the option writes nothing to the
    // dossier row.
    const quint64 writes = platform::db::Counters().writesOutsideTransaction;
    Open(false);
    EXPECT_EQ(platform::db::Counters().writesOutsideTransaction, writes);
}

TEST_F(ChartWindow, RefusedAccountsLeaveNothingWritten)
{
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Ready(widget)->Command3->click();
        qobject_cast<Plancp *>(widget)->Command6->click();
    });
    ui.onShow("plancpm", [](QWidget *widget) {
        plancpm *d = Ready(widget, true);
        // Each refusal shows a message and leaves the dialog open: a number already used, the same
        // number padded with spaces, and a blank number.
        QTest::keyClicks(d->Text1, QStringLiteral("512200"));
        d->Command1->click();
        EXPECT_TRUE(d->isVisible());
        d->Text1->SetText(QStringLiteral(" 512200 "));
        d->Command1->click();
        EXPECT_TRUE(d->isVisible());
        d->Text1->SetText(QStringLiteral("   "));
        d->Command1->click();
        EXPECT_TRUE(d->isVisible());
        d->Text1->SetText(QString());
        // The dialog's number box stops typing at eight characters.
        QTest::keyClicks(d->Text1, QStringLiteral("123456789"));   // eight characters at most
        EXPECT_EQ(d->Text1->Text(), QStringLiteral("12345678"));
        // Command2 leaves without saving.
        d->Command2->click();
    });
    // The expected messages are matched in the order they are shown.
    ui.expectMessage(QStringLiteral("Compte existant!"));
    ui.expectMessage(QStringLiteral("Compte existant!"));
    ui.expectMessage(QString::fromUtf8("N°Compte obligatoire!"));
    // The record count before and after proves that no refused attempt added a row.
    const qint64 before = Plan().RecordCount();
    Open(false);
    EXPECT_EQ(Plan().RecordCount(), before);
    for (const auto &m : ui.messages())
        EXPECT_EQ(m.title, QStringLiteral("TAVRIN"));
    EXPECT_EQ(Stored(QStringLiteral("512200"), "pclib"), QStringLiteral("BANQUE 2"));
}

TEST_F(ChartWindow, ModifyingKeepsTheStoredLinkAndUpdatesTheRowInPlace)
{
    // The link is written straight into the stored row, with a code that has no 2035-A line.
    ASSERT_TRUE(FindAccount(QStringLiteral("606400")));
    Plan().Edit();
    Plan().SetField(QStringLiteral("a2035"), QStringLiteral("99ZZ"));   // a line that is gone
    Plan().Update();
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        Select(w, QStringLiteral("606400"));
        const int row = w->Mg->Row();
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 606400"));
        // The stored code is shown split, even though no line matches it.
        EXPECT_EQ(w->Mg->TextMatrix(row, 2), QStringLiteral("99 ZZ"));
        // Modifying rewrites the current grid row in place, so the same row stays current and
        // shows the new label.
        w->Command4->click();
        EXPECT_EQ(w->Mg->Row(), row);
        EXPECT_EQ(w->Mg->TextMatrix(row, 1), QStringLiteral("FOURNITURES BUREAU"));
        EXPECT_EQ(w->Mg->TextMatrix(row, 2), QStringLiteral("99 ZZ"));
        w->Command6->click();
    });
    ui.onShow("plancpm", [](QWidget *widget) {
        plancpm *d = Ready(widget, true);
        // The number cannot be changed in modify mode.
        EXPECT_FALSE(d->Text1->Enabled());
        EXPECT_EQ(d->Text1->Text(), QStringLiteral("606400"));
        // Label2 shows the raw stored code, and Label4 warns because no line matches it.
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("99ZZ"));
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("Pb: pas de liaison avec la 2035 !"));
        d->Text3->SetText(QStringLiteral("FOURNITURES BUREAU"));
        d->Command1->click();
    });
    Open(false);
    // Saving keeps the unmatched link rather than clearing it.
    EXPECT_EQ(Stored(QStringLiteral("606400"), "a2035"), QStringLiteral("99ZZ"));
    EXPECT_EQ(Stored(QStringLiteral("606400"), "pclib"), QStringLiteral("FOURNITURES BUREAU"));
}

TEST_F(ChartWindow, LinkPickedInTheLineListKeepsTheDialogsMode)
{
    // A stand-in for the 2035-A line list: it adds a line of its own, then picks "26".
    app::RegisterWindow(QStringLiteral("L2035"), [] {
        app::AppState &s = app::St();
        EXPECT_TRUE(s.PickMode);
        // The line list sets AddMode and leaves the a2035 recordset on line "26"; the dialog must
        // still save as a modification.
        s.AddMode = true;
        s.RsA2035->SetIndex(QStringLiteral("a203501"));
        s.RsA2035->Seek(QStringLiteral("="), {QStringLiteral("26")});
        s.DialogResult = true;
    });
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        Select(w, QStringLiteral("606100"));
        w->Command4->click();
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 2), QStringLiteral("26"));
        EXPECT_FALSE(w->Mg->TextMatrix(w->Mg->Row(), 3).isEmpty());
        // The window remembers that it opened as a list, so a double click does not pick, even
        // though the line list left PickMode true.
        w->Mg->DblClick();   // still the list, though PickMode is now True
        EXPECT_TRUE(w->isVisible());
        w->Command6->click();
    });
    ui.onShow("plancpm", [](QWidget *widget) {
        plancpm *d = Ready(widget, true);
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("20"));
        ASSERT_TRUE(d->Command4->Enabled());
        d->Command4->click();
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("26"));
        d->Command1->click();
    });
    const qint64 before = Plan().RecordCount();
    Open(false);
    // Unregistered so that later tests do not reach this window.
    app::UnregisterWindow(QStringLiteral("L2035"));
    // An unchanged count shows that the save modified 606100 and added no row.
    EXPECT_EQ(Plan().RecordCount(), before);
    EXPECT_EQ(Stored(QStringLiteral("606100"), "a2035"), QStringLiteral("26"));
    EXPECT_FALSE(app::St().DialogResult);
}

TEST_F(ChartWindow, PickerHandsBackAnEntryAccount)
{
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        EXPECT_FALSE(w->Command6->Visible());
        // The key reaches the search box after the window shows, so the test waits for it before
        // checking that 512200 is current.
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->Text1->Text() == "512200"; }));
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 512200"));
        EXPECT_TRUE(w->Mg->RowIsVisible(w->Mg->Row()));
        EXPECT_TRUE(w->Command1->Enabled());
        // Row 5 is the summary account 51; a double click there neither picks nor closes, and the
        // pick button turns off.
        w->Mg->SetRow(5);   // the summary account "51"
        w->Mg->DblClick();
        EXPECT_FALSE(w->Command1->Enabled());
        EXPECT_TRUE(w->isVisible());
        // Row 7 is 512100, an entry account, so a double click picks it and closes the window.
        w->Mg->SetRow(7);
        w->Mg->DblClick();
        EXPECT_FALSE(w->isVisible());
    });
    Open(true, QStringLiteral("512200"));
    EXPECT_TRUE(app::St().DialogResult);
    // The picked account is left as the plan's current row, on its usual index.
    EXPECT_EQ(Plan().Text(QStringLiteral("numcp")), QStringLiteral("512100"));
    EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));

    // An account that is not listed leaves the first row current; "Annuler" hands back nothing.
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->Text1->Text() == "99"; }));
        // "99" matches no entry account, so the current row stays at 1.
        EXPECT_EQ(w->Mg->Row(), 1);
        w->Command2->click();
    });
    Open(true, QStringLiteral("99"));
    EXPECT_FALSE(app::St().DialogResult);
}

TEST_F(ChartWindow, OnlyUnusedEntryAccountsAreDeleted)
{
    // A line of year 2 naming 606100 puts that account in use.
    AddEntryLine(2, QStringLiteral("606100"));
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        Select(w, QStringLiteral("606100"));
        // Delete is off for an account in use and on for the unused 618100.
        EXPECT_FALSE(w->Command5->Enabled());
        Select(w, QStringLiteral("618100"));
        ASSERT_TRUE(w->Command5->Enabled());
        w->Command5->click();   // answered No
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 618100"));
        w->Command5->click();   // answered Yes
        // After the deletion the list reloads with one account fewer, and row 1 becomes current.
        EXPECT_EQ(w->Mg->Row(), 1);
        EXPECT_EQ(w->Rows.rowCount, charttest::SmallChart().size() - 1);
        w->Command6->click();
    });
    // The first confirmation is answered No and the second Yes, in the order the clicks ask.
    ui.expectMessage(QStringLiteral("Supprimer ce Compte ?"), MsgAnswer::No);
    ui.expectMessage(QStringLiteral("Supprimer ce Compte ?"), MsgAnswer::Yes);
    Open(false);
    EXPECT_FALSE(FindAccount(QStringLiteral("618100")));
    EXPECT_TRUE(FindAccount(QStringLiteral("606100")));
    EXPECT_EQ(ui.messages().at(0).title, QStringLiteral("TAVRIN"));
}

// The boxes' limits stop typing only: a longer number put in by the program shows whole.
TEST_F(ChartWindow, LimitsStopTypingNotTheNumbersShown)
{
    // A level-8 number of nine characters, one more than the dialog's number box accepts by
    // typing.
    AddAccount({"8RESULTAT", "RESULTAT", "8"});
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        QTest::keyClicks(w->Text1, QStringLiteral("5122"));
        EXPECT_EQ(w->Text1->Text(), QStringLiteral("512"));
        EXPECT_EQ(RowNumber(w), QStringLiteral("- - - - - - - - - 512100"));
        // The loop finds the row whose number ends with 8RESULTAT, whatever its indentation.
        for (int r = 1; r < w->Mg->Rows(); ++r) {
            if (w->Mg->TextMatrix(r, 0).endsWith(QStringLiteral("8RESULTAT")))
                w->Mg->SetRow(r);
        }
        // The dialog opens on that row with the full nine-character number shown.
        w->Command4->click();
        w->Command6->click();
    });
    ui.onShow("plancpm", [](QWidget *widget) {
        plancpm *d = Ready(widget, true);
        EXPECT_EQ(d->Text1->Text(), QStringLiteral("8RESULTAT"));
        d->Text3->SetText(QStringLiteral("RESULTAT DE L'EXERCICE"));
        d->Command1->click();
    });
    Open(false);
    // Only the chart and its dialog were shown; no refusal message appeared.
    EXPECT_EQ(ui.shown(), (QStringList{"Plancp", "plancpm"}));
    auto &plan = Plan();
    // The seek uses level 8, because FindAccount looks only at level 9.
    plan.Seek(QStringLiteral("="), {QStringLiteral("8RESULTAT"), QStringLiteral("8")});
    ASSERT_FALSE(plan.NoMatch());
    EXPECT_EQ(plan.Field(QStringLiteral("pclib")).toString(),
              QStringLiteral("RESULTAT DE L'EXERCICE"));
}

TEST_F(ChartWindow, PrintsTheListAsShown)
{
    // PdfOutput collects what the print run writes, so the page text can be searched.
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        // Check2 hides the class 6 and 7 accounts that have no line, such as 618100.
        w->Check2->click();
        w->Command8->click();
        EXPECT_TRUE(w->GridReady);
        // After printing, the grid is ready again and redraws as before.
        EXPECT_TRUE(w->Mg->Redraw());
        w->Command6->click();
    });
    // Answers the print dialog when the window asks for it.
    testsupport::PrintWhenAsked(ui);
    Open(false);
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    for (const char *s : {"Plan comptable", "CABINET DURAND", "606400", "FOURNITURES", "15 BF",
                          "Loyer et charges locatives", "512100"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("618100")));   // hidden by the option
}

TEST_F(ChartWindow, MainWindowMenuOpensTheListMode)
{
    // Stale picker state is set on purpose, to check that the menu opens the list mode anyway and
    // clears the result.
    app::St().PickMode = true;   // as a picker elsewhere left it
    app::St().DialogResult = true;
    testsupport::ScriptedUi ui;
    ui.onShow("Plancp", [](QWidget *widget) {
        Plancp *w = Ready(widget);
        EXPECT_FALSE(w->OpenedAsPicker);
        w->Command6->click();
    });
    // The main window's menu entry is triggered directly, without showing the main window.
    app::Fcpt main;
    ASSERT_TRUE(main.mnuplanc->isEnabled());
    main.mnuplanc->trigger();
    EXPECT_EQ(ui.shown(), QStringList({QStringLiteral("Plancp")}));
    EXPECT_FALSE(app::St().DialogResult);
}

}   // namespace
