// The model list Lect and the model dialog Lects, driven through their controls, with the chart
// of accounts picker played by a script.
#include "app/window_registry.h"
#include "genlib/print_pdf.h"
#include "models_fixture.h"
#include "platform/system/component.h"
#include "refdata/register_windows.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_list_window.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/suite_run.h"
#include "support/ui_driver.h"

#include <QTest>
#include <QWheelEvent>

namespace {

using modelstest::Balanced;
using refdata::Lect;
using refdata::Lects;

// Fixture for the Lect list and the Lects dialog, with the windows registered after the dossier
// opens.
class ModelWindows : public modelstest::ModelsFixture {
protected:
    void SetUp() override
    {
        ModelsFixture::SetUp();
        refdata::RegisterWindows();
    }

    void TearDown() override
    {
        // Removes the registrations a test may have made or replaced, including FakeChart's
        // Plancp, before the base tear-down.
        for (const char *name : {"Lect", "Plancp", "Lexo"})
            app::UnregisterWindow(QString::fromLatin1(name));
        ModelsFixture::TearDown();
    }

    // Plancp as the picker: records what it was given, then picks `account` (empty: cancels).
    // Like the real chart, it sets AddMode for its own account dialog.
    void FakeChart(const QString &account)
    {
        // The registered function stands in for Plancp. It records PickMode and PickKey, flips
        // AddMode, sets DialogResult true only when an account is given, and leaves RsPlancpt on
        // that account, sought through index plancpt01 with the account and "9".
        app::RegisterWindow(QStringLiteral("Plancp"), [this, account] {
            auto &s = app::St();
            pickMode = s.PickMode;
            pickKey = s.PickKey;
            // Flipping AddMode lets a test check that the dialog keeps its own mode after the
            // picker returns.
            s.AddMode = !s.AddMode;
            s.DialogResult = !account.isEmpty();
            if (!account.isEmpty()) {
                s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
                s.RsPlancpt->Seek(QStringLiteral("="), {account, QStringLiteral("9")});
            }
        });
    }

    // Fills line i of the dialog with an account and a side, as the user does.
    static void FillLine(Lects &d, int i, const char *account, refdata::Side side)
    {
        // Option[i][0] is the debit side and Option[i][1] the credit side.
        d.Text1[i]->SetText(QString::fromLatin1(account));
        d.Option[i][side == refdata::Side::Debit ? 0 : 1]->click();
    }

    // Reads the codes in column 0 from row 1 down; row 0 is the header.
    static QStringList Codes(const Lect &w)
    {
        QStringList c;
        for (int r = 1; r < w.Mg->Rows(); ++r)
            c << w.Mg->TextMatrix(r, 0);
        return c;
    }

    // What the fake Plancp last received.
    bool pickMode = false;
    QString pickKey;
};

// HONO has journal RC yet is listed with JournalCode DP, because in list mode every model shows.
TEST_F(ModelWindows, ListModeListsEveryModelAndShowsTheSelectedOne)
{
    EXPECT_TRUE(app::HasWindow(QStringLiteral("Lect")));
    AddModel(QStringLiteral("LOYER"), QStringLiteral("LOYER BUREAU"), QStringLiteral("DP"),
             {{"613200", "D", 80000}, {"512100", "C", 80000}});
    AddModel(QStringLiteral("HONO"), QStringLiteral("HONORAIRES"), QStringLiteral("RC"),
             Balanced());
    app::St().PickMode = false;
    app::St().JournalCode = QStringLiteral("DP");
    Lect w;
    w.Load();
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("piece-modele.htm"));
    EXPECT_EQ(Codes(w), QStringList({"HONO", "LOYER"}));
    // In list mode, Terminer (Command6) shows and Command1 is hidden.
    EXPECT_TRUE(w.Command6->isVisibleTo(&w));
    EXPECT_FALSE(w.Command1->isVisibleTo(&w));
    EXPECT_TRUE(w.Frame1->isVisibleTo(&w));
    EXPECT_TRUE(w.Command4->Enabled());

    w.Mg->SetRow(2);
    // Selecting row 2 shows LOYER's code and label and its lines, with 80000 cents as "800.00",
    // and moves the models recordset to LOYER.
    EXPECT_EQ(w.Label2->Caption(), QStringLiteral("LOYER LOYER BUREAU"));
    EXPECT_EQ(w.Mge->TextMatrix(1, 2), QStringLiteral("800.00"));
    EXPECT_EQ(w.Mge->TextMatrix(2, 3), QStringLiteral("800.00"));
    EXPECT_EQ(CurrentCode(), QStringLiteral("LOYER"));

    // The search box makes the first code beginning with its text current.
    w.Text1->SetText(QStringLiteral("H"));
    EXPECT_EQ(w.Mg->Row(), 1);
    w.Text1->SetText(QStringLiteral("LOYERS"));
    EXPECT_EQ(w.Mg->Row(), 1);

    // A double-click does not close the list; "Terminer" does, with False.
    app::St().DialogResult = true;
    emit w.Mg->DblClick();
    EXPECT_TRUE(app::St().DialogResult);
    w.Command6->click();
    EXPECT_FALSE(app::St().DialogResult);
    // Terminer also clears the help page that was set on load.
    EXPECT_EQ(app::St().HelpPage, QString());
}

// As a picker with JournalCode DP, the list shows ACHAT and LOYER (journal DP) and LOCAT (no
// journal); LORC, with journal RC, is not listed.
TEST_F(ModelWindows, PickerListsTheJournalAndChoosesByPickKey)
{
    AddModel(QStringLiteral("ACHAT"), QStringLiteral("ACHAT"), QStringLiteral("DP"), Balanced());
    AddModel(QStringLiteral("LOCAT"), QStringLiteral("LOCATION"), QString(), Balanced());
    AddModel(QStringLiteral("LOYER"), QStringLiteral("LOYER"), QStringLiteral("DP"), Balanced());
    AddModel(QStringLiteral("LORC"), QStringLiteral("RECETTE"), QStringLiteral("RC"), Balanced());
    auto &s = app::St();
    s.JournalCode = QStringLiteral("DP");
    s.PickMode = true;
    s.PickKey = QStringLiteral("LOY");
    testsupport::ScriptedUi ui;
    QStringList listed;
    ui.onShow(QStringLiteral("Lect"), [&listed](QWidget *window) {
        auto *w = static_cast<Lect *>(window);
        listed = Codes(*w);
        EXPECT_FALSE(w->Command6->isVisibleTo(w));
        // The search runs with PickKey once the window is on screen.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->Text1->Text() == "LOY"; }, 2000));
        EXPECT_EQ(w->Mg->Row(), 3);
        // In a picker a double-click chooses: ShowWindow returns with DialogResult true and the
        // recordset on LOYER.
        emit w->Mg->DblClick();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Lect")));
    EXPECT_EQ(listed, QStringList({"ACHAT", "LOCAT", "LOYER"}));
    EXPECT_TRUE(s.DialogResult);
    EXPECT_EQ(CurrentCode(), QStringLiteral("LOYER"));

    // "Annuler" gives False; a key that matches nothing leaves row 1.
    s.PickKey = QStringLiteral("ZZ");
    ui.onShow(QStringLiteral("Lect"), [](QWidget *window) {
        auto *w = static_cast<Lect *>(window);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->Text1->Text() == "ZZ"; }, 2000));
        EXPECT_EQ(w->Mg->Row(), 1);
        w->Command2->click();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Lect")));
    EXPECT_FALSE(s.DialogResult);
}

// On an add, the code box is enabled, no journal is chosen (index -1), and the line boxes show
// UnusedAccount.
TEST_F(ModelWindows, AddThroughTheDialogMakesTheNewModelCurrent)
{
    AddModel(QStringLiteral("B"), QStringLiteral("B"), QString(), Balanced());
    app::St().PickMode = false;
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Lects"), [](QWidget *window) {
        auto *d = static_cast<Lects *>(window);
        EXPECT_TRUE(d->Text4->Enabled());
        EXPECT_EQ(d->Combo1->ListIndex(), -1);
        EXPECT_EQ(d->Text1[0]->Text(), refdata::UnusedAccount());
        // " A " is stored as "A".
        d->Text4->SetText(QStringLiteral(" A "));
        d->Text5->SetText(QStringLiteral("ACHAT"));
        FillLine(*d, 0, "606100", refdata::Side::Debit);
        // Choosing debit puts ZeroAmount in the debit box and disables the credit box before 12.5
        // is typed.
        EXPECT_EQ(d->Text2[0]->Text(), refdata::ZeroAmount());
        EXPECT_FALSE(d->Text3[0]->Enabled());
        d->Text2[0]->SetText(QStringLiteral("12.5"));
        FillLine(*d, 2, "512100", refdata::Side::Credit);
        d->Command1->click();
    });
    Lect w;
    w.Load();
    w.Command3->click();
    // Command3 sets AddMode before the dialog opens.
    EXPECT_TRUE(app::St().AddMode);
    EXPECT_EQ(Codes(w), QStringList({"A", "B"}));
    // The list is filled again with the new model current, on row 1 and scrolled to the top.
    EXPECT_EQ(w.Mg->Row(), 1);
    EXPECT_EQ(w.Mg->TopRow(), 1);
    EXPECT_EQ(w.Label2->Caption(), QStringLiteral("A ACHAT"));
    EXPECT_EQ(w.Mge->TextMatrix(1, 2), QStringLiteral("12.50"));
    EXPECT_EQ(w.Mge->TextMatrix(3, 3), QStringLiteral("0000.00"));
    EXPECT_EQ(CurrentCode(), QStringLiteral("A"));
    auto &t = Typecr();
    // Combos left untouched write an empty journal and 0 for mp and delai.
    EXPECT_EQ(t.Text(QStringLiteral("journal")), QString());
    EXPECT_EQ(t.Int(QStringLiteral("mp")), 0);
    EXPECT_EQ(t.Int(QStringLiteral("delai")), 0);
}

TEST_F(ModelWindows, CancelledAddAfterARefusedCodeLeavesTheShownModelToAct)
{
    AddModel(QStringLiteral("A"), QStringLiteral("PREMIER"), QString(), Balanced());
    AddModel(QStringLiteral("B"), QStringLiteral("SECOND"), QString(), Balanced());
    app::St().PickMode = false;
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Lects"), [](QWidget *window) {
        auto *d = static_cast<Lects *>(window);
        // The code A is taken, so Ok is refused with the message and the dialog stays open.
        d->Text4->SetText(QStringLiteral("A"));
        FillLine(*d, 0, "606100", refdata::Side::Debit);
        FillLine(*d, 1, "512100", refdata::Side::Credit);
        d->Command1->click();
        EXPECT_TRUE(d->isVisible());
        // Whatever moved the models' cursor meanwhile, the list acts on the model it shows.
        app::St().RsTypecr->MoveFirst();
        d->Command2->click();
    });
    ui.expectMessage(QString::fromUtf8("code déjà existant !"));
    Lect w;
    w.Load();
    w.Mg->SetRow(2);
    w.Command3->click();
    // A cancelled add gives false and writes nothing.
    EXPECT_FALSE(app::St().DialogResult);
    EXPECT_EQ(Typecr().RecordCount(), 2);

    // "Modifier" opens the model shown.
    QString opened;
    ui.onShow(QStringLiteral("Lects"), [&opened](QWidget *window) {
        auto *d = static_cast<Lects *>(window);
        opened = d->Text4->Text();
        EXPECT_FALSE(d->Text4->Enabled());
        // On a change the code box is disabled; the recordset is moved to A again before Cancel.
        app::St().RsTypecr->MoveFirst();
        d->Command2->click();
    });
    w.Command4->click();
    // Modifier opened B, the row shown, not A where the recordset was.
    EXPECT_EQ(opened, QStringLiteral("B"));

    // "Supprimer" deletes it, after the question.
    Typecr().MoveFirst();
    ui.expectMessage(QString::fromUtf8("Supprimer ce modèle de pièce ?"), platform::MsgAnswer::Yes);
    w.Command5->click();
    // The deletion question carries the title TAVRIN.
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("TAVRIN"));
    EXPECT_EQ(SeekModel(QStringLiteral("B")), 0);
    EXPECT_NE(SeekModel(QStringLiteral("A")), 0);
    EXPECT_EQ(Codes(w), QStringList({"A"}));

    // No answers Yes: nothing goes.
    ui.expectMessage(QString::fromUtf8("Supprimer ce modèle de pièce ?"), platform::MsgAnswer::No);
    // Answering No deletes nothing.
    w.Command5->click();
    EXPECT_EQ(Typecr().RecordCount(), 1);

    // Deleting the last model leaves one blank row, no model shown, nothing to act on.
    w.Command5->click();
    EXPECT_EQ(Typecr().RecordCount(), 0);
    EXPECT_EQ(w.Mg->Rows(), 2);
    EXPECT_EQ(w.Mg->TextMatrix(1, 0), QString());
    EXPECT_FALSE(w.Frame1->isVisibleTo(&w));
    EXPECT_FALSE(w.Command1->Enabled());
    EXPECT_FALSE(w.Command4->Enabled());
    EXPECT_FALSE(w.Command5->Enabled());
}

TEST_F(ModelWindows, ModifyChangesTheModelInPlace)
{
    AddModel(QStringLiteral("A"), QStringLiteral("PREMIER"), QStringLiteral("RC"),
             {{"706100", "C", 1250}, {"512100", "D", 0}}, 4, 30);
    AddModel(QStringLiteral("B"), QStringLiteral("SECOND"), QString(), Balanced());
    app::St().PickMode = false;
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Lects"), [](QWidget *window) {
        auto *d = static_cast<Lects *>(window);
        EXPECT_EQ(d->Text3[0]->Text(), QStringLiteral("12.50"));
        EXPECT_EQ(d->Text2[0]->Text(), refdata::NoAmount());
        EXPECT_TRUE(d->Option[0][1]->Value());
        EXPECT_EQ(d->Text2[1]->Text(), refdata::ZeroAmount());
        EXPECT_EQ(d->Combo1->Text(), QStringLiteral("RC Recettes"));
        // Combo2 and Combo3 are indexed by the stored mp and delai.
        EXPECT_EQ(d->Combo2->ListIndex(), 4);
        EXPECT_EQ(d->Combo3->ListIndex(), 30);
        // A loaded debit line switched to credit.
        d->Option[1][1]->click();
        EXPECT_EQ(d->Text2[1]->Text(), refdata::NoAmount());
        EXPECT_FALSE(d->Text2[1]->Enabled());
        EXPECT_EQ(d->Text3[1]->Text(), refdata::ZeroAmount());
        // Now credits only: refused, then line 1 made a debit by typing in its debit box.
        d->Command1->click();
        QTest::keyClick(d->Text2[0], Qt::Key_7);
        EXPECT_TRUE(d->Option[0][0]->Value());
        EXPECT_EQ(d->Text3[0]->Text(), refdata::NoAmount());
        d->Text5->SetText(QStringLiteral("CHANGE"));
        // The second Ok saves: the sides become D and C, while journal, mp and delai stay as
        // loaded.
        d->Command1->click();
    });
    ui.expectMessage(QString::fromUtf8("Votre écriture ne contient que des débits ou que des "
                                       "crédits ou ni débits ni crédits!"));
    Lect w;
    w.Load();
    w.Command4->click();
    EXPECT_TRUE(app::St().DialogResult);
    // The list is filled again: row 1, A, shows the new label, and no row was added.
    EXPECT_EQ(w.Mg->TextMatrix(1, 1), QStringLiteral("CHANGE"));
    EXPECT_EQ(Typecr().RecordCount(), 2);
    SeekModel(QStringLiteral("A"));
    auto &t = Typecr();
    EXPECT_EQ(t.Text(QStringLiteral("sens1")), QStringLiteral("D"));
    EXPECT_EQ(t.Text(QStringLiteral("sens2")), QStringLiteral("C"));
    EXPECT_EQ(t.Text(QStringLiteral("journal")), QStringLiteral("RC"));
    EXPECT_EQ(t.Int(QStringLiteral("mp")), 4);
    EXPECT_EQ(t.Int(QStringLiteral("delai")), 30);
}

TEST_F(ModelWindows, ChercherPicksAnAccountAndKeepsTheDialogsMode)
{
    // AddMode true makes the dialog an add.
    app::St().AddMode = true;
    FakeChart(QStringLiteral("706100"));
    Lects d;
    d.Load();
    // Chercher (Command3[0]) calls Plancp with PickMode on and PickKey set to the line's account
    // text, which is empty here.
    d.Command3[0]->click();
    EXPECT_TRUE(pickMode);
    EXPECT_EQ(pickKey, QString());
    // AddMode is true again after the fake flipped it.
    EXPECT_TRUE(app::St().AddMode);
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("706100"));
    EXPECT_EQ(d.Label2[0]->Caption(), QStringLiteral("HONORAIRES"));

    // Cancelled: the account text stays, its label goes.
    FakeChart(QString());
    d.Command3[0]->click();
    // The second Chercher sends the account already typed as PickKey. On cancel the text stays and
    // only the label is cleared.
    EXPECT_EQ(pickKey, QStringLiteral("706100"));
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("706100"));
    EXPECT_EQ(d.Label2[0]->Caption(), QString());

    // Still an add on "Ok".
    d.Option[0][1]->click();
    FillLine(d, 1, "512100", refdata::Side::Debit);
    d.Text4->SetText(QStringLiteral("HON"));
    d.Command1->click();
    EXPECT_TRUE(app::St().DialogResult);
    EXPECT_EQ(Typecr().RecordCount(), 1);
    EXPECT_EQ(CurrentCode(), QStringLiteral("HON"));
}

TEST_F(ModelWindows, SidesAndClearingOfALine)
{
    app::St().AddMode = true;
    Lects d;
    d.Load();
    d.Text4->SetText(QStringLiteral("X"));
    FillLine(d, 0, "606100", refdata::Side::Debit);
    FillLine(d, 1, "512100", refdata::Side::Credit);
    // A side chosen on a line not used puts an amount there: refused until "réinit".
    d.Option[2][0]->click();
    EXPECT_EQ(d.Text2[2]->Text(), refdata::ZeroAmount());
    testsupport::ScriptedUi ui;
    ui.expectMessage(QString::fromUtf8("zone débit ou crédit positionnée sans compte défini !"));
    d.Command1->click();
    EXPECT_EQ(Typecr().RecordCount(), 0);
    // réinit (Command4[2]) clears both sides, then disables and blanks the debit box.
    d.Command4[2]->click();
    EXPECT_FALSE(d.Option[2][0]->Value());
    EXPECT_FALSE(d.Option[2][1]->Value());
    EXPECT_FALSE(d.Text2[2]->Enabled());
    EXPECT_EQ(d.Text2[2]->Text(), refdata::NoAmount());
    // A later click on a side enables its box again.
    d.Option[2][1]->click();
    EXPECT_TRUE(d.Text3[2]->Enabled());
    d.Command4[2]->click();

    // An account that does not take entries reads "ERREUR" when the box is left.
    d.Text1[3]->SetText(QStringLiteral("60"));
    // The account is checked only when its box loses focus; 60 does not take entries and reads
    // ERREUR.
    emit d.Text1[3]->LostFocus();
    EXPECT_EQ(d.Label2[3]->Caption(), QStringLiteral("ERREUR"));
    d.Command4[3]->click();

    d.Command1->click();
    EXPECT_TRUE(app::St().DialogResult);
    EXPECT_EQ(Typecr().RecordCount(), 1);
}

TEST_F(ModelWindows, WheelScrollsTheListOnceItIsBuilt)
{
    // Thirty models, M01 to M30, so that the list can scroll.
    for (int n = 1; n <= 30; ++n)
        AddModel(QStringLiteral("M%1").arg(n, 2, 10, QLatin1Char('0')), QString(), QString(),
                 Balanced());
    app::St().PickMode = false;
    Lect w;
    w.Show(platform::Form::Modeless);
    // Without the mouse-wheel component the test goes through SKIP_OR_FAIL.
    if (!w.WheelHooked())
        SKIP_OR_FAIL("the mouse-wheel component is not built");
    w.Mg->SetTopRow(1);
    auto turn = [&w](int angle) {
        QWheelEvent e(QPointF(5, 5), QPointF(300, 200), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w, &e);
    };
    // One wheel notch down, -120, scrolls one row; +120 scrolls back.
    turn(-120);
    EXPECT_EQ(w.Mg->TopRow(), 2);
    turn(120);
    EXPECT_EQ(w.Mg->TopRow(), 1);
    // With GridReady false the wheel is ignored and the top row stays.
    w.GridReady = false;
    turn(-120);
    EXPECT_EQ(w.Mg->TopRow(), 1);
    w.Unload();
}

// "Imprimer" prints the list, not the lines of the model shown, and gives the list back as it was.
TEST_F(ModelWindows, PrintsTheListAndKeepsTheRowShown)
{
    try {
        // Printing needs the library object; CannotCreateObject is the case where it is not built.
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    } catch (const platform::CannotCreateObject &) {
        SKIP_OR_FAIL("the library component is not built");
    }
    AddModel(QStringLiteral("ACHAT"), QStringLiteral("ACHAT FOURNITURES"), QString(), Balanced());
    AddModel(QStringLiteral("LOYER"), QStringLiteral("LOYER MENSUEL"), QString(), Balanced());
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    testsupport::PrintWhenAsked(ui);
    app::St().PickMode = false;
    Lect w;
    w.Show(platform::Form::Modeless);
    // Row 2, LOYER, is shown before printing.
    w.Mg->SetRow(2);
    w.Command8->click();
    // After printing the list is as before: ready, redrawing, on row 2 with the selection to
    // column 1, and the recordset back on LOYER.
    EXPECT_TRUE(w.GridReady);
    EXPECT_TRUE(w.Mg->Redraw());
    EXPECT_EQ(w.Mg->Row(), 2);
    EXPECT_EQ(w.Mg->ColSel(), 1);
    EXPECT_EQ(CurrentCode(), QStringLiteral("LOYER"));
    w.Unload();
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    for (const char *s : {"Modèles de pièce", "Ecritures type", "ACHAT FOURNITURES", "LOYER"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // 606100 is an account of the models' lines, so its absence shows that the lines grid is not
    // printed.
    EXPECT_FALSE(text.contains(QStringLiteral("606100")));
}

// Typing through the keystroke engine: the account's label follows each key, a key in an amount
// box chooses that side.
TEST_F(ModelWindows, TypingThroughTheKeystrokeEngine)
{
    try {
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    } catch (const platform::CannotCreateObject &) {
        SKIP_OR_FAIL("the library component is not built");
    }
    app::St().AddMode = true;
    Lects d;
    d.Show(platform::Form::Modeless);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Text1[0]->SetText(QString());
    d.Text1[0]->SetFocus();
    QTest::keyClicks(d.Text1[0], QStringLiteral("70610"));
    // Five digits show no label yet; the sixth makes 706100, and HONORAIRES shows.
    EXPECT_EQ(d.Label2[0]->Caption(), QString());
    QTest::keyClick(d.Text1[0], Qt::Key_0);
    EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("706100"));
    EXPECT_EQ(d.Label2[0]->Caption(), QStringLiteral("HONORAIRES"));
    QTest::keyClicks(d.Text1[0], QStringLiteral("123"));
    // Further digits stop at eight characters.
    EXPECT_EQ(d.Text1[0]->Text().size(), 8);

    d.Text3[0]->SetFocus();
    QTest::keyClicks(d.Text3[0], QStringLiteral("12.5"));
    // Typing in the credit box chooses credit and blanks the debit box; the typed text stays.
    EXPECT_TRUE(d.Option[0][1]->Value());
    EXPECT_EQ(d.Text2[0]->Text(), refdata::NoAmount());
    EXPECT_EQ(d.Text3[0]->Text(), QStringLiteral("12.5"));
    d.Unload();
}

// A box that shows a mark ("inutilisé", "////////", "0000.00") is selected whole when the user
// enters it, by click as by Tab, so that what is typed replaces the mark.
TEST_F(ModelWindows, TypingReplacesTheMarkOfABoxEnteredByClickOrByTab)
{
    testsupport::CreateGenLib();
    app::St().AddMode = true;
    Lects d;
    d.Show(platform::Form::Modeless);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Option[3][1]->click();   // line 4's credit box reads "0000.00"
    ASSERT_EQ(d.Text3[3]->Text(), refdata::ZeroAmount());
    struct Case {
        const char *what;
        platform::TextBox *box;
        platform::TextBox *tabFrom;   // entered by Tab from that box; by click when null
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        {"account by click", d.Text1[0], nullptr, "606400", "606400"},
        {"account by Tab", d.Text1[1], d.Text3[0], "512", "512"},
        {"amount by click", d.Text2[2], nullptr, "12.5", "12.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString mark = c.box->Text();
        if (c.tabFrom) {
            c.tabFrom->SetFocus();
            // At most ten Tabs are pressed; the focus check below fails if the box is never
            // reached.
            for (int n = 0; n < 10 && !c.box->hasFocus(); ++n)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            QTest::mouseClick(c.box, Qt::LeftButton, Qt::NoModifier,
                              QPoint(c.box->width() / 2, c.box->height() / 2));
        }
        ASSERT_TRUE(c.box->hasFocus());
        EXPECT_EQ(c.box->SelStart(), 0);
        // The whole mark is selected on entry, so the typed text replaces it.
        EXPECT_EQ(c.box->SelLength(), mark.size());
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->Text(), QString::fromLatin1(c.expected));
    }
    // The zero of a chosen side is a mark too.
    QTest::mouseClick(d.Text3[3], Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.Text3[3]->width() / 2, d.Text3[3]->height() / 2));
    // The ZeroAmount in the chosen credit box is also selected whole on entry.
    EXPECT_EQ(d.Text3[3]->SelLength(), refdata::ZeroAmount().size());
    d.Unload();
}

}   // namespace
