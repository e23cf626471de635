// The 2035-A line list and line dialog driven through their controls, and the account dialog
// picking a line from the list.
#include "taxreturn_fixture.h"

#include "app/window_registry.h"
#include "genlib/print_pdf.h"
#include "platform/system/component.h"
#include "refdata/account_dialog.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "taxreturn/register_windows.h"
#include "taxreturn/tax_line_dialog.h"
#include "taxreturn/tax_line_list_window.h"

#include <QTest>

namespace {

using namespace taxtest;
using platform::MsgAnswer;
using taxreturn::F2035m;
using taxreturn::L2035;

class LineWindows : public TaxFixture {
protected:
    void SetUp() override
    {
        TaxFixture::SetUp();
        // The real library, so that the keys typed into the dialog's boxes below go through its
        // keystroke engine as in the program.
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        taxreturn::RegisterWindows();
        // Cleared so that the list opens on its first row; the list keeps the code of the line
        // last shown here, as the end of AddChangeRefuseAndDelete checks.
        L2035::SelectCode.clear();
        SetLines({{"04AD", 4, "AD", "Montant net", true},
                  {"07", 7, "", "Sept", false},
                  {"07AG", 7, "AG", "Sous-ligne", true, "04AD"},
                  {"12", 12, "", "Douze", false}});
        SetAccounts({{"606100", "9", "07"}, {"706100", "9", ""}});
    }

    // Casts the shown window to the line list and waits until its grid is filled; a wrong class or
    // a wait that runs out records a failure, and the test goes on.
    static L2035 *Ready(QWidget *w)
    {
        auto *list = qobject_cast<L2035 *>(w);
        EXPECT_TRUE(list && QTest::qWaitFor([list] { return list->GridReady; }));
        return list;
    }

    // The line dialog is ready once its combo of target lines has been filled.
    static F2035m *ReadyDialog(QWidget *w)
    {
        auto *d = qobject_cast<F2035m *>(w);
        EXPECT_TRUE(d && QTest::qWaitFor([d] { return d->Combo1->ListCount() > 0; }));
        return d;
    }

    static void Select(L2035 *w, const QString &numberRubric)
    {
        for (int r = 1; r < w->Mg->Rows(); ++r) {
            if (w->Mg->TextMatrix(r, 0) == numberRubric) {
                w->Mg->SetRow(r);
                return;
            }
        }
        ADD_FAILURE() << numberRubric.toStdString();
    }

    // PickMode chooses between the plain list, which shows Command6, and the picker, which shows
    // Command1 and Command2; the window is opened by its registered name, and the ScriptedUi
    // handler set for "L2035" then drives it.
    static void Open(bool picker)
    {
        app::St().PickMode = picker;
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("L2035")));
    }
};

TEST_F(LineWindows, AddChangeRefuseAndDelete)
{
    testsupport::ScriptedUi ui;
    int dialogStep = 0;
    ui.onShow("L2035", [](QWidget *widget) {
        L2035 *w = Ready(widget);
        EXPECT_TRUE(w->Command6->Visible());
        EXPECT_FALSE(w->Command1->Visible());
        EXPECT_EQ(w->Mg->Row(), 1);
        EXPECT_EQ(w->Frame1->Caption(), QStringLiteral("Ligne :4"));
        EXPECT_EQ(w->Label2->Caption(), QStringLiteral("04AD Montant net"));
        EXPECT_EQ(w->Label3->Caption(), QStringLiteral("(Recettes)"));
        EXPECT_FALSE(w->Command5->Enabled());   // a sub-line totals into it

        w->Command3->click();   // add 5 AE: becomes current
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 0), QStringLiteral("5 AE"));
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("Cumul en 04AD Montant net"));
        EXPECT_EQ(w->Label3->Caption(), QStringLiteral("A déduire (Recettes)"));
        EXPECT_TRUE(w->Command5->Enabled());
        w->Command3->click();   // 05 AE again: refused, nothing written

        Select(w, QStringLiteral("4 AD"));
        w->Command4->click();   // a line with a sub-line gets no target: refused, then none
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 2), QStringLiteral("Montant net modifié"));

        Select(w, QStringLiteral("7 "));
        EXPECT_FALSE(w->Command5->Enabled());   // an account feeds it
        Select(w, QStringLiteral("12 "));
        ASSERT_TRUE(w->Command5->Enabled());
        // Deleting needs the Yes given to "Supprimer cette ligne ?". The four lines left are 04AD,
        // 05AE, 07 and 07AG, and the first row becomes current again.
        w->Command5->click();
        EXPECT_EQ(w->Mg->Row(), 1);
        EXPECT_EQ(w->Rows.lineCount, 4);
        EXPECT_EQ(app::St().AddMode, false);
        w->Command6->click();
    });
    // dialogStep counts the dialog's openings; each case below is one opening.
    ui.onShow("F2035m", [&dialogStep](QWidget *widget) {
        F2035m *d = ReadyDialog(widget);
        switch (dialogStep++) {
        case 0:
            EXPECT_EQ(d->Combo1->ListCount(), 4);   // none, 04AD, 07, 12
            // Neither side option is set yet, which raises "choisir dépenses ou recettes".
            d->Command1->click();                   // no side yet: refused
            QTest::keyClicks(d->Text2, QStringLiteral("5"));
            QTest::keyClicks(d->Text1, QStringLiteral("ae"));
            EXPECT_EQ(d->Text1->Text(), QStringLiteral("AE"));
            d->Option1_1->SetValue(true);
            // Check1 is stored as badeduire, and index 1 of the combo is 04AD; the stored record
            // is checked after the window closes.
            d->Check1->SetValue(1);
            QTest::keyClicks(d->Text3, QStringLiteral("Produits"));
            d->Combo1->SetListIndex(1);
            d->Command1->click();
            break;
        case 1:
            // "05" with "AE" makes the same code 05AE as step 0, so OK is refused with "Code
            // existant", and Command2 cancels the dialog.
            QTest::keyClicks(d->Text2, QStringLiteral("05"));
            QTest::keyClicks(d->Text1, QStringLiteral("AE"));
            d->Option1_0->SetValue(true);
            d->Command1->click();
            d->Command2->click();
            break;
        case 2:
            // When changing a line, its number cannot be edited, and its side is loaded from the
            // record.
            EXPECT_FALSE(d->Text2->Enabled());
            EXPECT_EQ(d->Text2->Text(), QStringLiteral("4"));
            EXPECT_TRUE(d->Option1_1->Value());
            // Neither the line itself nor its sub-line is offered.
            for (int i = 0; i < d->Combo1->ListCount(); ++i)
                EXPECT_FALSE(d->Combo1->List(i).startsWith(QStringLiteral("4 "))) << i;
            d->Combo1->SetListIndex(d->Combo1->ListCount() - 1);   // 12 Douze
            d->Command1->click();
            d->Combo1->SetListIndex(0);
            d->Text3->SetText(QStringLiteral("Montant net modifié"));
            d->Command1->click();
            break;
        }
    });
    // The messages the three dialog openings and the deletion raise; only the deletion's
    // confirmation is given an answer, Yes.
    ui.expectMessage(QStringLiteral("choisir dépenses ou recettes"));
    ui.expectMessage(QStringLiteral("Code existant ligne+ rubrique!"));
    ui.expectMessage(QStringLiteral("Cette ligne a des sous-lignes : elle ne peut pas être "
                                    "totalisée dans une autre ligne."));
    ui.expectMessage(QStringLiteral("Supprimer cette ligne ?"), MsgAnswer::Yes);
    Open(false);
    EXPECT_EQ(dialogStep, 3);
    // The last way out was Command6, and it leaves DialogResult false.
    EXPECT_FALSE(app::St().DialogResult);
    // Entry 1 is the duplicate-code refusal.
    EXPECT_EQ(ui.messages().at(1).title, QStringLiteral("TAVRIN"));

    // Checks the records the acts wrote, sought by code in index a203501.
    auto &rs = A2035();
    rs.SetIndex(QStringLiteral("a203501"));
    rs.Seek(QStringLiteral("="), {QStringLiteral("05AE")});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Int(QStringLiteral("nol")), 5);
    EXPECT_EQ(rs.Text(QStringLiteral("soustot")), QStringLiteral("04AD"));
    EXPECT_TRUE(rs.Bool(QStringLiteral("brec")));
    EXPECT_TRUE(rs.Bool(QStringLiteral("badeduire")));
    rs.Seek(QStringLiteral("="), {QStringLiteral("04AD")});
    EXPECT_EQ(rs.Text(QStringLiteral("soustot")), QString());
    EXPECT_EQ(rs.Text(QStringLiteral("Lib")), QStringLiteral("Montant net modifié"));
    rs.Seek(QStringLiteral("="), {QStringLiteral("12")});
    EXPECT_TRUE(rs.NoMatch());
    // The four records are 04AD, 05AE, 07 and 07AG.
    EXPECT_EQ(rs.RecordCount(), 4);

    // The next opening comes back on the line last shown.
    ui.onShow("L2035", [](QWidget *widget) {
        L2035 *w = Ready(widget);
        // After the deletion, row 1 (4 AD) was the line last shown.
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 0), QStringLiteral("4 AD"));
        w->Command6->click();
    });
    Open(false);
}

// With AddMode set, leaving the rubric box sets the side. As the cases show, a rubric beginning
// with "A" gives receipts, and any other rubric, the empty one included, gives expenses.
TEST_F(LineWindows, RubricChoosesTheSideWhenAdding)
{
    app::St().AddMode = true;
    F2035m d;
    d.Load();
    EXPECT_FALSE(d.Option1_0->Value());
    EXPECT_FALSE(d.Option1_1->Value());
    const struct {
        const char *rubric;
        bool receipts;
    } cases[] = {{"AG", true}, {"BA", false}, {"", false}, {"A", true}};
    for (const auto &c : cases) {
        d.Text1->SetText(QString::fromLatin1(c.rubric));
        emit d.Text1->LostFocus();
        EXPECT_EQ(d.Option1_1->Value(), c.receipts) << c.rubric;
        EXPECT_EQ(d.Option1_0->Value(), !c.receipts) << c.rubric;
    }
}

// Command4 of the account dialog for 706100 opens the list as a picker. A double-click on 7 AG
// picks that line into the dialog's labels, and Command1 then stores 07AG as the account's a2035.
TEST_F(LineWindows, AccountDialogPicksALine)
{
    ASSERT_TRUE(FindAccount(QStringLiteral("706100")));
    app::St().AddMode = false;
    testsupport::ScriptedUi ui;
    ui.onShow("plancpm", [](QWidget *widget) {
        auto *d = qobject_cast<refdata::plancpm *>(widget);
        ASSERT_TRUE(d && QTest::qWaitFor([d] { return d->DialogReady; }));
        ASSERT_TRUE(d->Command4->Enabled());
        d->Command4->click();
        // The picked code is shown in Label2 and its label in Label4.
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("07AG"));
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("Sous-ligne"));
        d->Command1->click();
    });
    ui.onShow("L2035", [](QWidget *widget) {
        L2035 *w = Ready(widget);
        EXPECT_TRUE(w->Command1->Visible());
        EXPECT_TRUE(w->Command2->Visible());
        EXPECT_FALSE(w->Command6->Visible());
        Select(w, QStringLiteral("7 AG"));
        emit w->Mg->DblClick();
    });
    {
        refdata::plancpm dialog;
        dialog.Show(platform::Form::Modal);
    }
    EXPECT_EQ(ui.shown(), QStringList({"plancpm", "L2035"}));
    EXPECT_TRUE(app::St().DialogResult);
    EXPECT_FALSE(app::St().AddMode);
    EXPECT_EQ(Stored(QStringLiteral("706100"), "a2035"), QStringLiteral("07AG"));
}

TEST_F(LineWindows, PrintsTheLines)
{
    // PdfOutput catches what is printed, and PrintWhenAsked answers the print dialog that Command8
    // raises.
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    ui.onShow("L2035", [](QWidget *widget) {
        L2035 *w = Ready(widget);
        Select(w, QStringLiteral("7 AG"));
        w->Command8->click();
        // Once printing is done, the grid is back as it was: the same line current, the whole row
        // selected, and redraw on.
        EXPECT_TRUE(w->GridReady);
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 0), QStringLiteral("7 AG"));
        EXPECT_EQ(w->Mg->ColSel(), 4);
        EXPECT_TRUE(w->Mg->Redraw());
        w->Command6->click();
    });
    testsupport::PrintWhenAsked(ui);
    Open(false);
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    for (const char *s : {"Lignes de la 2035", "CABINET DURAND", "Montant net", "04 AD"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The title bar's close box leaves as the way out the window shows does: "Terminer" in the plain
// list, "Annuler" when picking; both leave DialogResult False.
TEST_F(LineWindows, CloseBoxLeavesThroughTheShownWayOut)
{
    // Runs once as the plain list and once as the picker.
    for (const bool picker : {false, true}) {
        SCOPED_TRACE(picker ? "picker" : "list");
        testsupport::ScriptedUi ui;
        ui.onShow("L2035", [picker](QWidget *widget) {
            L2035 *w = Ready(widget);
            EXPECT_EQ(w->CloseCommand(), picker ? w->Command2 : w->Command6);
            // DialogResult is set to true first, so that the check after Open proves the close box
            // reset it.
            app::St().DialogResult = true;
            w->close();
            EXPECT_TRUE(w->isHidden());
        });
        Open(picker);
        EXPECT_FALSE(app::St().DialogResult);
    }
}

}   // namespace
