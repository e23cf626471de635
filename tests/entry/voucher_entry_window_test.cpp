// The voucher entry window Secr driven headless with real key events through its boxes and the
// library's keystroke engine: new pieces of both journals, a draft changed, a validated piece
// changed in its header, the day guard, and where the focus goes while a piece is typed.
#include "app/piece_balance.h"
#include "app/recalc.h"
#include "app/window_registry.h"
#include "entry/month_list_grid.h"
#include "entry/piece_save.h"
#include "entry/piece_write.h"
#include "entry/voucher_entry_window.h"
#include "piece_fixture.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"

#include <QApplication>
#include <QTest>
#include <limits>

namespace {

using entry::Secr;
using piecetest::Credit;
using piecetest::Debit;
using piecetest::Totals;
using testsupport::TypeOn;

class VoucherEntryWindow : public piecetest::PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        if (IsSkipped())
            return;
        platform::hooks().beep = [this] { ++beeps; };
    }

    void TearDown() override
    {
        for (const char *name : {"Lect", "Plancp"})
            app::UnregisterWindow(QString::fromLatin1(name));
        PieceFixture::TearDown();
    }

    // Shows the window as the user sees it, once its first timer tick has run.
    static void Open(Secr &w)
    {
        w.Show(platform::Form::Modeless);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.WindowReady; }));
    }

    static QWidget *Focus() { return QApplication::focusWidget(); }

    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

    int beeps = 0;
};

// A new expense piece typed key by key: day, label, accounts and amounts, balanced with "S".
TEST_F(VoucherEntryWindow, NewExpensePieceTypedAndBalancedWithS)
{
    auto &s = app::St();
    s.AddMode = true;
    Secr w;
    Open(w);
    EXPECT_EQ(w.Caption(), QString::fromUtf8("Saisie pièce comptable"));
    EXPECT_EQ(w.Label10->Caption(), QString::fromUtf8("Journal des Dépenses Mois : 3 / 2024"));
    EXPECT_EQ(w.Text5->Text(), QStringLiteral("12"));
    EXPECT_EQ(w.Text9->Text(), QStringLiteral("D 12"));
    EXPECT_EQ(Focus(), w.Text6);
    EXPECT_FALSE(w.Frame7->isEnabled());
    EXPECT_FALSE(w.Command5->Enabled());
    EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde = 0"));
    EXPECT_EQ(s.HelpPage, QStringLiteral("saisie-ecritures.htm"));

    TypeOn(w.Text6, QStringLiteral("1"));
    EXPECT_TRUE(w.Frame7->isEnabled());
    EXPECT_EQ(w.Text8->Text(), QStringLiteral("01/03/2024"));
    TypeOn(w.Text6, QStringLiteral("5"));
    EXPECT_EQ(w.Text8->Text(), QStringLiteral("15/03/2024"));
    Enter(w.Text6);
    EXPECT_TRUE(w.DayValid);
    EXPECT_EQ(Focus(), w.Text4);
    TypeOn(w.Text4, QStringLiteral("fournitures"));
    EXPECT_EQ(w.Text4->Text(), QStringLiteral("FOURNITURES"));
    w.Combo1->SetListIndex(3);
    EXPECT_EQ(w.Combo1->Text(), QString::fromUtf8("4 Chèque"));

    TypeOn(w.Text1[0], QStringLiteral("606100"));
    EXPECT_EQ(w.Label2[0]->Caption(), QString::fromUtf8("EAU, GAZ, ÉLECTRICITÉ"));
    EXPECT_EQ(Focus(), w.Text2[0]);
    TypeOn(w.Text2[0], QStringLiteral("100.0"));
    EXPECT_EQ(Focus(), w.Text2[0]);
    EXPECT_EQ(w.Text3[0]->Text(), entry::NoAmountText());
    TypeOn(w.Text2[0], QStringLiteral("0"));
    EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde 100.00"));
    EXPECT_EQ(Focus(), w.Text1[1]);   // two decimals typed: on to the next account
    TypeOn(w.Text1[1], QStringLiteral("512100"));
    EXPECT_EQ(Focus(), w.Text2[1]);
    QTest::keyClick(w.Text2[1], Qt::Key_S, Qt::ShiftModifier);

    EXPECT_EQ(w.Text3[1]->Text(), QStringLiteral("100.00"));
    EXPECT_TRUE(s.DialogResult);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.RsEcr->Index(), QStringLiteral("ecr01"));
    EXPECT_EQ(s.RsEcr->Int(QStringLiteral("brnum")), 1);
    EXPECT_EQ(s.RsEcr->Text(QStringLiteral("eclib")), QStringLiteral("FOURNITURES"));
    EXPECT_EQ(s.RsEcr->Text(QStringLiteral("refpi")), QStringLiteral("D 12"));
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 10000", "2 512100 C 10000"}));
    EXPECT_EQ(Counter("DP"), 12);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// A receipt: the credit side reached with Enter, which drops the debit side at once.
TEST_F(VoucherEntryWindow, NewReceiptPieceOnTheCreditSide)
{
    auto &s = app::St();
    s.AddMode = true;
    s.JournalCode = QStringLiteral("RC");
    Secr w;
    Open(w);
    EXPECT_EQ(w.Label10->Caption(), QStringLiteral("Journal des Recettes Mois : 3 / 2024"));
    EXPECT_EQ(w.Text9->Text(), QStringLiteral("R 7"));
    TypeOn(w.Text6, QStringLiteral("20"));
    Enter(w.Text6);
    TypeOn(w.Text4, QStringLiteral("HONORAIRES DUPONT"));
    w.Combo1->SetListIndex(2);
    TypeOn(w.Text1[0], QStringLiteral("706100"));
    Enter(w.Text2[0]);   // any key in the debit box drops the credit side
    EXPECT_EQ(w.Text3[0]->Text(), entry::NoAmountText());
    EXPECT_EQ(Focus(), w.Text3[0]);
    TypeOn(w.Text3[0], QStringLiteral("50.00"));
    EXPECT_EQ(w.Text2[0]->Text(), entry::NoAmountText());
    TypeOn(w.Text1[1], QStringLiteral("512100"));
    QTest::keyClick(w.Text2[1], Qt::Key_S);

    EXPECT_TRUE(s.DialogResult);
    EXPECT_EQ(PieceLines("RC", 7), QStringList({"1 706100 C 5000", "2 512100 D 5000"}));
    EXPECT_EQ(Counter("RC"), 7);
    EXPECT_EQ(AccountTotals("706100"), (Totals{0, 5000}));
}

// A draft piece opens with its lines, changes its amounts and is rewritten; "Annuler" on another
// opening writes nothing.
TEST_F(VoucherEntryWindow, DraftPieceChanged)
{
    auto &s = app::St();
    s.AddMode = true;
    entry::WritePiece(
        Boxes({Debit("606100", "100.00"), {QString(), "0.0", "0.0"}, Credit("512100", "100.00")}),
        12, true);
    SeekLine("DP", 12, 3);
    s.AddMode = false;
    {
        Secr w;
        Open(w);
        EXPECT_EQ(w.Text5->Text(), QStringLiteral("12"));
        EXPECT_EQ(w.Text6->Text(), QStringLiteral("15"));
        EXPECT_EQ(w.Text4->Text(), QStringLiteral("ACHAT"));
        EXPECT_EQ(w.Text8->Text(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(w.Combo1->ListIndex(), 3);
        EXPECT_FALSE(w.Text1[0]->Enabled());
        EXPECT_EQ(w.Text1[0]->palette().color(QPalette::Base), Secr::LockedColor());
        EXPECT_TRUE(w.Text2[0]->Enabled());
        EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("100.00"));
        EXPECT_FALSE(w.Text3[0]->Enabled());
        EXPECT_EQ(w.Text3[0]->Text(), entry::NoAmountText());
        for (int i : {1, 3, 4, 5}) {
            EXPECT_FALSE(w.Text2[i]->Enabled());
            EXPECT_EQ(w.Text3[i]->Text(), entry::NoAmountText());
        }
        EXPECT_TRUE(w.Text3[2]->Enabled());
        EXPECT_FALSE(w.Label8->isVisibleTo(&w));
        EXPECT_TRUE(w.Command5->Enabled());
        EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde 0.00"));

        TypeOn(w.Text2[0], QStringLiteral("120.00"));
        EXPECT_EQ(Focus(), w.Text2[0]);   // a loaded piece: the next line is locked
        EXPECT_FALSE(w.Command5->Enabled());
        TypeOn(w.Text3[2], QStringLiteral("120.00"));
        EXPECT_TRUE(w.Command5->Enabled());
        w.Command5->click();
        EXPECT_TRUE(s.DialogResult);
    }
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 12000", "3 512100 C 12000"}));
    EXPECT_EQ(AccountTotals("512100"), (Totals{0, 12000}));
    EXPECT_EQ(Counter("DP"), 12);

    SeekLine("DP", 12, 1);
    Secr w;
    Open(w);
    TypeOn(w.Text2[0], QStringLiteral("5.00"));
    w.Command6->click();
    EXPECT_FALSE(s.DialogResult);
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 12000", "3 512100 C 12000"}));
}

// A save the disk refuses names the disk's fault; the window stays open and the piece as it
// was.
TEST_F(VoucherEntryWindow, ASaveTheDiskRefusesNamesItsCause)
{
    using testsupport::WriteFailure;
    auto &s = app::St();
    s.AddMode = true;
    entry::WritePiece(Boxes({Debit("606100", "100.00"), Credit("512100", "100.00")}), 12, true);
    s.AddMode = false;
    const std::pair<WriteFailure, const char *> failures[] = {
        {WriteFailure::DiskFull, "Enregistrement impossible : disque plein !"},
        {WriteFailure::IoError, "Enregistrement impossible : erreur d'écriture !"}};
    for (const auto &[failure, message] : failures) {
        SCOPED_TRACE(message);
        SeekLine("DP", 12, 1);
        Secr w;
        Open(w);
        TypeOn(w.Text2[0], QStringLiteral("120.00"));
        TypeOn(w.Text3[1], QStringLiteral("120.00"));
        messages.clear();
        {
            testsupport::ScopedWriteFailure failing(failure);
            w.Command5->click();
        }
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 10000", "2 512100 C 10000"}));
        EXPECT_EQ(AccountTotals("512100"), (Totals{0, 10000}));
    }
}

// A new piece's number against the journal's counter and lines: above both when the counter fell
// behind its lines (a years' row from an older copy of the file), and none at the largest
// number, whose save is refused in words with nothing written.
TEST_F(VoucherEntryWindow, ANewPieceNumberIsAboveEveryNumberGivenOrRefusedInWords)
{
    const int largest = std::numeric_limits<int>::max();
    struct Case {
        const char *what;
        qint64 counter;
        int storedPiece;   // a piece of two lines stored under that number; 0: none
        int number;        // the number shown and saved; 0: none, refused
    };
    const Case cases[] = {
        {"the counter behind the lines", 11, 14, 15},
        {"the counter at the number before the largest", largest - 1, 0, largest},
        {"the counter at the largest", largest, 0, 0},
        {"the counter beyond the largest, set by a hand", qint64(largest) + 9, 0, 0},
        {"a line at the largest", 11, largest, 0},
    };
    auto &s = app::St();
    s.AddMode = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &exo = *s.RsExo;
        exo.Edit();
        exo.SetField(QStringLiteral("pinumd"), c.counter);
        exo.Update();
        for (int brnum = 1; c.storedPiece && brnum <= 2; ++brnum) {
            testsupport::LineSpec line;
            line.numex = Year;
            line.jocod = QStringLiteral("DP");
            line.pinum = c.storedPiece;
            line.brnum = brnum;
            line.numcp = QLatin1String(brnum == 1 ? "606100" : "512100");
            line.ecsdc = QLatin1String(brnum == 1 ? "D" : "C");
            line.cents = 2500;
            line.ecdat = QDate(2024, 3, 10);
            s.RsEcr->SetBookmark(testsupport::AddLine(*s.RsEcr, line));
            app::PostEntryToBalance(Year, *s.RsEcr, 1);
        }
        Secr w;
        Open(w);
        EXPECT_EQ(w.Text5->Text(), c.number ? QString::number(c.number) : QString());
        TypeOn(w.Text6, QStringLiteral("15"));
        Enter(w.Text6);
        TypeOn(w.Text4, QStringLiteral("ACHAT"));
        w.Combo1->SetListIndex(3);
        w.Text9->SetText(QStringLiteral("F9"));
        TypeOn(w.Text1[0], QStringLiteral("606100"));
        TypeOn(w.Text2[0], QStringLiteral("40.00"));
        TypeOn(w.Text1[1], QStringLiteral("512100"));
        messages.clear();
        QTest::keyClick(w.Text2[1], Qt::Key_S);
        if (c.number) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(PieceLines("DP", c.number),
                      QStringList({"1 606100 D 4000", "2 512100 C 4000"}));
            EXPECT_EQ(Counter("DP"), c.number);
        } else {
            EXPECT_EQ(messages,
                      QStringList{QString::fromUtf8(
                          "Enregistrement impossible : le journal des Dépenses a "
                          "atteint son dernier numéro de pièce possible (2147483647) !")});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(exo.Int(QStringLiteral("pinumd")), c.counter);
            EXPECT_EQ(AccountTotals("606100").debit, c.storedPiece ? 2500 : 0);
        }
        if (c.storedPiece || c.number) {
            // The next case starts from an empty journal.
            platform::db::Transaction t(*s.DbDossier);
            for (const int pinum : {c.storedPiece, c.number})
                if (pinum)
                    entry::RemovePieceLines(pinum);
            t.Commit();
        }
    }
    EXPECT_EQ(BrokenInvariants(), QStringList());
}

// A piece the file kept whose lines the disk cannot read back once kept (the commit's last sync
// failed, so the engine reads the file again): saved, and the window closes as on any save.
TEST_F(VoucherEntryWindow, ALineUnreadableOnceKeptIsNoRefusal)
{
    auto &s = app::St();
    s.AddMode = true;
    entry::WritePiece(Boxes({Debit("606100", "100.00"), Credit("512100", "100.00")}), 12, true);
    s.AddMode = false;
    SeekLine("DP", 12, 1);
    Secr w;
    Open(w);
    TypeOn(w.Text4, QStringLiteral("loyer relu"));
    messages.clear();
    {
        testsupport::ScopedSyncFailure lastSync(testsupport::SyncFailure::JournalAfterDatabase);
        testsupport::ScopedReadFailure unreadable("LOYER RELU");
        w.Command5->click();
        EXPECT_TRUE(testsupport::SyncFailed());
    }
    EXPECT_EQ(messages, QStringList());
    EXPECT_TRUE(s.DialogResult);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.RsEcr->Text(QStringLiteral("eclib")), QStringLiteral("LOYER RELU"));
}

// A validated piece: accounts, amounts and day locked; only its header is rewritten.
TEST_F(VoucherEntryWindow, ValidatedPieceChangedInItsHeaderOnly)
{
    AddStoredPiece("DP", 9, {{1, "606100", "D", 5000, true}, {2, "512100", "C", 5000, true}});
    SeekLine("DP", 9, 2);
    auto &s = app::St();
    s.AddMode = false;
    Secr w;
    Open(w);
    EXPECT_TRUE(w.Label8->isVisible());
    EXPECT_EQ(w.Label8->Caption(),
              QString::fromUtf8("PIECE VALIDEE : la modification des N° de compte et des "
                                "montants est impossible."));
    EXPECT_FALSE(w.Text6->Enabled());
    EXPECT_FALSE(w.Frame1->isEnabled());
    for (int i = 0; i < entry::PlaceCount; ++i) {
        EXPECT_FALSE(w.Text1[i]->Enabled());
        EXPECT_FALSE(w.Text2[i]->Enabled());
        EXPECT_FALSE(w.Text3[i]->Enabled());
        EXPECT_FALSE(w.Command3[i]->Enabled());
    }
    EXPECT_EQ(Focus(), w.Text4);
    TypeOn(w.Text4, QStringLiteral("loyer mars"));
    w.Combo1->SetListIndex(2);
    w.Command5->click();
    EXPECT_TRUE(s.DialogResult);
    for (int brnum : {1, 2}) {
        SeekLine("DP", 9, brnum);
        EXPECT_EQ(s.RsEcr->Text(QStringLiteral("eclib")), QStringLiteral("LOYER MARS"));
        EXPECT_EQ(s.RsEcr->Int(QStringLiteral("mp")), 3);
        EXPECT_EQ(s.RsEcr->Date(QStringLiteral("datpi")), QDate(2024, 3, 8));
        EXPECT_TRUE(s.RsEcr->Bool(QStringLiteral("bval")));
    }
    EXPECT_EQ(AccountTotals("606100"), (Totals{5000, 0}));
}

// A validated piece that does not balance (a line lost) opens with its lines open, but its day:
// an amount set, a line added, then saved validated again as a whole, the line left as it stood
// on its own row. Once it balances it is locked again, and nothing rewrites it.
TEST_F(VoucherEntryWindow, ValidatedPieceThatDoesNotBalanceIsCompletedAndValidatedAgain)
{
    AddStoredPiece("DP", 9, {{1, "606100", "D", 5000, true}, {2, "512100", "C", 3000, true}});
    SeekLine("DP", 9, 1);
    auto &s = app::St();
    s.AddMode = false;
    {
        Secr w;
        Open(w);
        EXPECT_FALSE(w.HeaderOnly);
        EXPECT_TRUE(w.Label8->isVisible());
        EXPECT_EQ(w.Label8->Caption(), QString::fromUtf8("PIECE VALIDEE NON EQUILIBREE : "
                                                         "complétez-la, elle sera validée à "
                                                         "nouveau."));
        testsupport::ExpectTextsWhole(&w);
        EXPECT_FALSE(w.Text6->Enabled());
        EXPECT_TRUE(w.Frame1->isEnabled());
        EXPECT_TRUE(w.Text2[0]->Enabled());
        EXPECT_TRUE(w.Text3[1]->Enabled());
        EXPECT_TRUE(w.Command3[2]->Enabled());
        EXPECT_FALSE(w.Command5->Enabled());

        TypeOn(w.Text3[1], QStringLiteral("40.00"));
        EXPECT_FALSE(w.Command5->Enabled());
        w.Command4->click();
        TypeOn(w.Text1[2], QStringLiteral("512100"));
        TypeOn(w.Text3[2], QStringLiteral("10.00"));
        ASSERT_TRUE(w.Command5->Enabled());
        w.Command5->click();
        EXPECT_TRUE(s.DialogResult);
    }
    EXPECT_EQ(PieceLines("DP", 9),
              QStringList({"1 606100 D 5000", "2 512100 C 4000", "3 512100 C 1000"}));
    for (int brnum : {1, 2, 3}) {
        SeekLine("DP", 9, brnum);
        EXPECT_TRUE(s.RsEcr->Bool(QStringLiteral("bval"))) << brnum;
        EXPECT_EQ(s.RsEcr->Date(QStringLiteral("datval")), QDate(2024, 4, 2)) << brnum;
        EXPECT_EQ(s.RsEcr->Int(QStringLiteral("ecday")), 10) << brnum;
        // Line 1 keeps its row, and its day of entry into the program.
        EXPECT_EQ(s.RsEcr->Date(QStringLiteral("opdat")),
                  brnum == 1 ? QDate(2024, 3, 10) : QDate(2024, 4, 2))
            << brnum;
    }
    EXPECT_EQ(AccountTotals("512100"), (Totals{0, 5000}));
    EXPECT_EQ(AccountTotals("606100"), (Totals{5000, 0}));

    SeekLine("DP", 9, 1);
    {
        Secr w;
        Open(w);
        EXPECT_TRUE(w.HeaderOnly);
        EXPECT_EQ(w.Label8->Caption(),
                  QString::fromUtf8("PIECE VALIDEE : la modification des N° de compte et des "
                                    "montants est impossible."));
        EXPECT_FALSE(w.Text2[0]->Enabled());
    }
    EXPECT_THROW(entry::MendPiece(Boxes({Debit("606100", "60.00"), Credit("512100", "60.00")}), 9),
                 platform::db::DbError);
    EXPECT_EQ(PieceLines("DP", 9),
              QStringList({"1 606100 D 5000", "2 512100 C 4000", "3 512100 C 1000"}));
}

// A line's amount emptied, or made a text, by another program reads 0 everywhere: the piece's
// month lists it, the checks name it « montant illisible », and it opens to be completed, its
// amount typed again on the place its line had, then balances with every amount a number.
TEST_F(VoucherEntryWindow, AnAmountEmptiedOrMadeTextElsewhereIsListedOpenedAndCompleted)
{
    const struct Case {
        const char *amount;
        int pinum;
        qint64 creditsAfter;   // of 512100, the pieces completed so far
    } cases[] = {{"NULL", 9, 5000}, {"'douze'", 10, 10000}};
    auto &s = app::St();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        AddStoredPiece("DP", c.pinum,
                       {{1, "606100", "D", 5000, true}, {2, "512100", "C", 5000, true}});
        const QString file = s.DbDossier->Path();
        app::CloseDossierDatabase();
        testsupport::WriteRaw(file, QByteArray("UPDATE ecr SET ecmon = ") + c.amount
                                        + " WHERE pinum = " + QByteArray::number(c.pinum)
                                        + " AND brnum = 2");
        ASSERT_TRUE(app::OpenDossierDatabase());
        s.RsExo->Seek(QStringLiteral("="), {Year});
        ASSERT_TRUE(app::RecalculateTotals());
        const QList<app::PieceToCheck> found = app::UnbalancedPiecesOf(app::YearScope(Year));
        EXPECT_EQ(found, (QList<app::PieceToCheck>{{Year, QStringLiteral("DP"), c.pinum}}));
        EXPECT_TRUE(!found.isEmpty() && found.first().unreadableAmount);

        platform::FlexGrid g;
        entry::MonthListGrid list(g);
        list.InitGrid();
        list.Build(entry::MonthQuery{Year, QStringLiteral("DP"), 3, 2024, true});
        QStringList shown;
        for (int r = 0; r < g.Rows(); ++r) {
            if (list.RowPiece(r) == c.pinum && g.RowHeight(r) > 0)
                shown << g.TextMatrix(r, entry::ColAccount) + QLatin1Char('|')
                             + g.TextMatrix(r, entry::ColDebit) + QLatin1Char('|')
                             + g.TextMatrix(r, entry::ColCredit);
        }
        EXPECT_EQ(shown, QStringList({"606100|50.00|", "512100||"}));

        SeekLine("DP", c.pinum, 1);
        s.AddMode = false;
        {
            Secr w;
            Open(w);
            EXPECT_EQ(w.Label8->Caption(), QString::fromUtf8("PIECE VALIDEE NON EQUILIBREE : "
                                                             "complétez-la, elle sera validée à "
                                                             "nouveau."));
            EXPECT_EQ(w.Text3[1]->Text(), QStringLiteral("0.00"));
            TypeOn(w.Text3[1], QStringLiteral("50.00"));
            ASSERT_TRUE(w.Command5->Enabled());
            w.Command5->click();
            EXPECT_TRUE(s.DialogResult);
        }
        EXPECT_EQ(PieceLines("DP", c.pinum), QStringList({"1 606100 D 5000", "2 512100 C 5000"}));
        EXPECT_EQ(app::UnbalancedPiecesOf(app::YearScope(Year)), QList<app::PieceToCheck>());
        EXPECT_EQ(AccountTotals("512100"), (Totals{0, c.creditsAfter}));
    }
}

// A piece the six places cannot show that does not balance keeps its lines out of sight: the
// places take lines to add under its header, which stays as it is, and the balance is the piece's.
// Once it balances, a validated one is locked again.
TEST_F(VoucherEntryWindow, UnbalancedPieceThePlacesCannotShowTakesLinesAdded)
{
    const struct Case {
        const char *what;
        QList<piecetest::Stored> lines;
        const char *notice;
        const char *balance;
        QStringList after;
    } cases[] = {
        {"validated, three lines of their own labels",
         {{1, "606100", "D", 3000, true, "A"},
          {2, "606300", "D", 2000, true, "B"},
          {8, "512100", "C", 4000, true, "C"}},
         "PIECE VALIDEE NON EQUILIBREE : les lignes saisies s'ajoutent à ses 3 lignes.",
         "Solde 10.00",
         {"1 606100 D 3000", "2 606300 D 2000", "8 512100 C 4000", "9 512100 C 1000"}},
        {"a draft of one line numbered 8",
         {{8, "606100", "D", 1000}},
         "PIECE NON EQUILIBREE : les lignes saisies s'ajoutent à sa ligne.",
         "Solde 10.00",
         {"8 606100 D 1000", "9 512100 C 1000"}},
    };
    auto &s = app::St();
    s.AddMode = false;
    int pinum = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++pinum;
        AddStoredPiece("DP", pinum, c.lines);
        const QStringList rows = StoredRows("DP", pinum);
        const bool validated = c.lines.first().validated;
        SeekLine("DP", pinum, c.lines.last().brnum);
        {
            Secr w;
            Open(w);
            EXPECT_TRUE(w.AddingLines);
            EXPECT_FALSE(w.HeaderOnly);
            EXPECT_TRUE(w.Label8->isVisible());
            EXPECT_EQ(w.Label8->Caption(), QString::fromUtf8(c.notice));
            testsupport::ExpectTextsWhole(&w);
            EXPECT_EQ(w.Text4->Text(), QString::fromLatin1(c.lines.last().label));
            for (QWidget *header :
                 {static_cast<QWidget *>(w.Text6), static_cast<QWidget *>(w.Text4),
                  static_cast<QWidget *>(w.Text8), static_cast<QWidget *>(w.Text9),
                  static_cast<QWidget *>(w.Combo1), static_cast<QWidget *>(w.Frame1)})
                EXPECT_FALSE(header->isEnabled());
            for (int i = 0; i < entry::PlaceCount; ++i) {
                EXPECT_EQ(w.Text1[i]->Text(), QString()) << i;
                EXPECT_TRUE(w.Text1[i]->Enabled()) << i;
                EXPECT_TRUE(w.Text2[i]->Enabled()) << i;
            }
            EXPECT_EQ(w.Label9->Caption(), QString::fromLatin1(c.balance));
            EXPECT_FALSE(w.Command5->Enabled());
            EXPECT_EQ(Focus(), w.Text1[0]);

            TypeOn(w.Text1[0], QStringLiteral("512100"));
            EXPECT_EQ(Focus(), w.Text2[0]);
            TypeOn(w.Text3[0], QStringLiteral("1"));
            EXPECT_FALSE(w.Command5->Enabled());
            EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde 9.00"));
            TypeOn(w.Text3[0], QStringLiteral("0.00"));
            EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde 0.00"));
            EXPECT_EQ(Focus(), w.Text1[1]);   // on to the next line's account, as in a new piece
            ASSERT_TRUE(w.Command5->Enabled());
            w.Command5->click();
            EXPECT_TRUE(s.DialogResult);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(PieceLines("DP", pinum), c.after);
        EXPECT_EQ(StoredRows("DP", pinum).mid(0, rows.size()), rows);
        SeekLine("DP", pinum, 9);
        EXPECT_EQ(s.RsEcr->Bool(QStringLiteral("bval")), validated);

        // Balanced, it opens for its header only, as every piece the places cannot show.
        {
            Secr w;
            Open(w);
            EXPECT_FALSE(w.AddingLines);
            EXPECT_TRUE(w.HeaderOnly);
            EXPECT_EQ(w.Label8->isVisible(), validated);
            EXPECT_FALSE(w.Text1[0]->Enabled());
            EXPECT_FALSE(w.Text2[0]->Enabled());
        }
        EXPECT_THROW(
            entry::AddToPiece(Boxes({Credit("512100", "1.00")}), pinum, s.RsEcr->Bookmark()),
            platform::db::DbError);
    }
    EXPECT_EQ(AccountTotals("512100"), (Totals{0, 4000 + 1000 + 1000}));
}

// Every box of a validated piece that takes no input has the locked grey of its line boxes, the
// day box and the model code box "saisir ou" too: none is drawn blank, as a box to type in.
TEST_F(VoucherEntryWindow, ValidatedPieceShowsItsDisabledBoxesDisabled)
{
    AddStoredPiece("DP", 9, {{1, "606100", "D", 5000, true}, {2, "512100", "C", 5000, true}});
    SeekLine("DP", 9, 2);
    app::St().AddMode = false;
    Secr w;
    Open(w);
    const QImage shot = w.grab().toImage();
    // The colour inside a box, beside its right border, where no text stands.
    const auto inside = [&](const QWidget *box) {
        const QRect r(box->mapTo(&w, QPoint(0, 0)), box->size());
        return QColor(shot.pixel(r.right() - 3, r.center().y()));
    };
    int disabled = 0;
    for (const platform::TextBox *box : w.findChildren<platform::TextBox *>()) {
        if (box->isEnabled() || !box->isVisible())
            continue;
        ++disabled;
        const char *which = box == w.Text7 ? "saisir ou" : box == w.Text6 ? "JOUR" : "a line's box";
        EXPECT_EQ(inside(box).name(), Secr::LockedColor().name()) << which;
    }
    EXPECT_EQ(disabled, 2 + 3 * entry::PlaceCount);   // the day, the model code and the lines
    EXPECT_NE(inside(w.Text4).name(), Secr::LockedColor().name());
}

// A piece the six places cannot show (a line numbered 8, lines with their own labels) opens for
// its header only and keeps every line as it was.
TEST_F(VoucherEntryWindow, ImportedPieceKeepsEveryLine)
{
    AddStoredPiece("DP", 4,
                   {{1, "606100", "D", 300, false, "A"},
                    {2, "606300", "D", 200, false, "B"},
                    {8, "512100", "C", 500, false, "C"}});
    SeekLine("DP", 4, 1);
    auto &s = app::St();
    s.AddMode = false;
    Secr w;
    Open(w);
    EXPECT_TRUE(w.HeaderOnly);
    EXPECT_FALSE(w.Label8->isVisibleTo(&w));
    EXPECT_FALSE(w.Text2[0]->Enabled());
    TypeOn(w.Text9, QStringLiteral("X"));
    w.Command5->click();
    EXPECT_TRUE(s.DialogResult);
    EXPECT_EQ(PieceLines("DP", 4),
              QStringList({"1 606100 D 300", "2 606300 D 200", "8 512100 C 500"}));
    QStringList labels;
    for (int brnum : {1, 2, 8}) {
        SeekLine("DP", 4, brnum);
        labels << s.RsEcr->Text(QStringLiteral("eclib"));
        EXPECT_EQ(s.RsEcr->Text(QStringLiteral("refpi")), QStringLiteral("X"));
    }
    EXPECT_EQ(labels, QStringList({"A", "B", "C"}));
}

// An account with no amount before the first amount is dropped from its box once the piece is
// past the date question; answered No, the question leaves every box as typed.
TEST_F(VoucherEntryWindow, LeadingAccountDroppedOnlyPastTheDateQuestion)
{
    auto &s = app::St();
    s.AddMode = true;
    Secr w;
    Open(w);
    TypeOn(w.Text6, QStringLiteral("15"));
    Enter(w.Text6);
    TypeOn(w.Text4, QStringLiteral("achat"));
    w.Combo1->SetListIndex(3);
    w.Text8->SetText(QStringLiteral("16/03/2024"));
    const QList<entry::PlaceBoxes> places{
        {QStringLiteral("606300"), entry::NoAmountText(), entry::NoAmountText()},
        Debit("606100", "10.00"),
        Credit("512100", "10.00")};
    for (int i = 0; i < places.size(); ++i) {
        w.Text1[i]->SetText(places[i].account);
        w.Text2[i]->SetText(places[i].debit);
        w.Text3[i]->SetText(places[i].credit);
    }
    w.UpdateBalance();
    const QString question = QString::fromUtf8("Date pièce > Date écriture ! Continue ?");

    answers = {platform::MsgAnswer::No};
    w.Command5->click();
    EXPECT_EQ(messages, QStringList({question}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1[0]->Text(), QStringLiteral("606300"));

    messages.clear();
    answers = {platform::MsgAnswer::Yes};
    w.Command5->click();
    EXPECT_EQ(messages, QStringList({question}));
    EXPECT_TRUE(s.DialogResult);
    EXPECT_EQ(w.Text1[0]->Text(), QString());
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"2 606100 D 1000", "3 512100 C 1000"}));
}

// Before a valid day is accepted, the other boxes send the user back to the day box.
TEST_F(VoucherEntryWindow, DayGuard)
{
    app::St().AddMode = true;
    Secr w;
    Open(w);
    w.Text1[0]->SetFocus();
    EXPECT_EQ(messages, QStringList({QString::fromUtf8("Jour écriture non saisi ou erroné")}));
    EXPECT_EQ(Focus(), w.Text6);
    messages.clear();

    TypeOn(w.Text6, QStringLiteral("45"));   // 4 proposes a date, 45 nothing
    EXPECT_EQ(w.Text8->Text(), QStringLiteral("04/03/2024"));
    Enter(w.Text6);   // not accepted: the label box refuses the focus
    EXPECT_FALSE(w.DayValid);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Focus(), w.Text6);

    messages.clear();
    w.Command3[0]->click();
    EXPECT_EQ(messages, QStringList({QString::fromUtf8("Jour écriture non saisi ou erroné!")}));
    EXPECT_EQ(beeps, 1);

    w.Text6->SetText(QStringLiteral("10"));
    w.Text4->SetFocus();   // leaving the day box with a valid day accepts it
    EXPECT_TRUE(w.DayValid);
    EXPECT_EQ(Focus(), w.Text4);
    w.Text6->SetFocus();
    QTest::keyClick(w.Text6, Qt::Key_Up);   // Up in the day box goes to "Annuler"
    EXPECT_EQ(Focus(), w.Command6);
}

// Where the focus goes while amounts and accounts are typed.
TEST_F(VoucherEntryWindow, FocusFollowsTheTyping)
{
    app::St().AddMode = true;
    Secr w;
    Open(w);
    TypeOn(w.Text6, QStringLiteral("5"));
    Enter(w.Text6);
    TypeOn(w.Text1[0], QStringLiteral("999"));   // no such account: the focus stays
    EXPECT_EQ(Focus(), w.Text1[0]);
    Enter(w.Text1[0]);
    EXPECT_EQ(Focus(), w.Text1[0]);
    w.Text4->SetFocus();
    EXPECT_EQ(w.Label2[0]->Caption(), QStringLiteral("ERREUR"));

    TypeOn(w.Text2[1], QStringLiteral(".50"));   // the point third from the end: complete
    EXPECT_EQ(Focus(), w.Text1[2]);
    EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde .50"));
    TypeOn(w.Text2[2], QStringLiteral("12.34"));
    EXPECT_EQ(Focus(), w.Text1[3]);
    w.Text2[2]->SetFocus();
    w.Text2[2]->SetSelStart(1);
    QTest::keyClick(w.Text2[2], Qt::Key_5);   // editing in the middle: the focus stays
    EXPECT_EQ(Focus(), w.Text2[2]);

    // "S" on a line holding an amount, or with no account, does nothing, not even type.
    QTest::keyClick(w.Text2[2], Qt::Key_S);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Text2[2]->Text().contains(QLatin1Char('S')));
    TypeOn(w.Text3[4], QStringLiteral("s"));
    EXPECT_EQ(w.Text3[4]->Text(), QStringLiteral("0.0"));
    w.Command6->click();
}

// Letters and amounts over 999999.99 never reach an amount box; the day takes two digits.
TEST_F(VoucherEntryWindow, AmountBoxesRefuseBadKeys)
{
    app::St().AddMode = true;
    Secr w;
    Open(w);
    TypeOn(w.Text6, QStringLiteral("123"));
    EXPECT_EQ(w.Text6->Text(), QStringLiteral("12"));
    Enter(w.Text6);
    const int before = beeps;
    TypeOn(w.Text2[0], QStringLiteral("1x2"));
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("12"));
    EXPECT_GT(beeps, before);
    TypeOn(w.Text3[1], QStringLiteral("12345678"));
    EXPECT_EQ(w.Text3[1]->Text(), QStringLiteral("123456.78"));   // the point comes by itself
    EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde -123444.78"));
    w.Command6->click();
}

// Voucher models: picked in the list (lines, delay and payment method) or typed by code (lines
// only), the label built from what was typed; inversion and reset keep the texts.
TEST_F(VoucherEntryWindow, ModelsInversionAndReset)
{
    auto &typecr = *app::St().RsTypecr;
    const auto addModel = [&](const char *code, const char *label, qint64 amount, int mp,
                              int delay) {
        typecr.AddNew();
        typecr.SetField(QStringLiteral("typec"), QString::fromLatin1(code));
        typecr.SetField(QStringLiteral("libec"), QString::fromLatin1(label));
        typecr.SetField(QStringLiteral("journal"), QStringLiteral("DP"));
        typecr.SetField(QStringLiteral("mp"), mp);
        typecr.SetField(QStringLiteral("delai"), delay);
        for (int n = 1; n <= 6; ++n) {
            typecr.SetField(QStringLiteral("nocp%1").arg(n), n == 1   ? QStringLiteral("606100")
                                                             : n == 2 ? QStringLiteral("512100")
                                                                      : QString());
            typecr.SetField(QStringLiteral("sens%1").arg(n), n == 2 ? "C" : "D");
            typecr.SetCents(QStringLiteral("mont%1").arg(n), n <= 2 ? amount : 0);
        }
        typecr.Update();
    };
    addModel("EDF", "ELECTRICITE", 0, 4, 15);
    addModel("LOYER", "LOYER", 10000, 3, 30);
    QString pickKey;
    app::RegisterWindow(QStringLiteral("Lect"), [&] {
        auto &s = app::St();
        pickKey = s.PickKey;
        s.AddMode = !s.AddMode;
        typecr.Seek(QStringLiteral("="), {QStringLiteral("EDF")});
        s.DialogResult = true;
    });
    auto &s = app::St();
    s.AddMode = true;
    s.PreferVoucherModels = true;   // the picker opens by itself
    Secr w;
    Open(w);
    EXPECT_TRUE(s.AddMode);
    EXPECT_EQ(w.Text7->Text(), QStringLiteral("EDF"));
    EXPECT_EQ(w.ModelDelay, 15);
    EXPECT_EQ(w.Combo1->ListIndex(), 3);
    EXPECT_EQ(w.Text4->Text(), QStringLiteral("ELECTRICITE"));
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.Text3[0]->Text(), entry::NoAmountText());
    EXPECT_FALSE(w.Text3[0]->Enabled());
    EXPECT_EQ(w.Text3[1]->Text(), QStringLiteral("0.00"));
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(w.Text1[i]->Enabled());
    EXPECT_EQ(w.Label9->Caption(), QStringLiteral("Solde 0.00"));
    EXPECT_FALSE(w.Command5->Enabled());
    TypeOn(w.Text6, QStringLiteral("15"));
    EXPECT_EQ(w.Text8->Text(), QStringLiteral("29/02/2024"));
    Enter(w.Text6);

    // The typed code brings its lines and label, not its delay nor its payment method.
    w.Text4->SetText(QStringLiteral("ACHAT"));
    w.Text4->SetFocus();
    w.Text7->SetFocus();   // the label box was left: "ACHAT" is what was typed
    TypeOn(w.Text7, QStringLiteral("LOYER"));
    EXPECT_EQ(w.Text4->Text(),
              (QStringLiteral("ACHAT  LOYER") + QString(30, QLatin1Char(' '))).left(30));
    EXPECT_EQ(w.ModelDelay, 15);
    EXPECT_EQ(w.Combo1->ListIndex(), 3);
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("100.00"));
    EXPECT_TRUE(w.Command5->Enabled());
    EXPECT_EQ(Focus(), w.Command5);

    w.Command2->click();   // inverted: 606100 on the credit, locks with it
    EXPECT_EQ(w.Text3[0]->Text(), QStringLiteral("100.00"));
    EXPECT_TRUE(w.Text3[0]->Enabled());
    EXPECT_EQ(w.Text2[0]->Text(), entry::NoAmountText());
    EXPECT_FALSE(w.Text2[0]->Enabled());
    EXPECT_EQ(w.Text2[0]->palette().color(QPalette::Base), Secr::LockedColor());
    EXPECT_EQ(Focus(), w.Text3[0]);
    EXPECT_TRUE(w.Command5->Enabled());
    w.Command2->click();
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("100.00"));
    EXPECT_TRUE(w.Text2[0]->Enabled());

    w.Command4->click();   // reset: every box usable, texts kept
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.Text1[i]->Enabled());
        EXPECT_TRUE(w.Text3[i]->Enabled());
    }
    EXPECT_EQ(w.Text3[0]->Text(), entry::NoAmountText());
    EXPECT_EQ(w.PieceLoaded, 0);
    EXPECT_EQ(Focus(), w.Text2[0]);
    // The amount boxes in line order, then the label box and "Valider" (each move shifts the
    // controls it passes, as tab positions do).
    QList<QWidget *> amounts;
    for (int i = 0; i < 6; ++i)
        amounts << w.Text2[i] << w.Text3[i];
    const int start = int(w.TabOrder().indexOf(w.Text2[0]));
    EXPECT_EQ(w.TabOrder().mid(start, 12), amounts);
    EXPECT_GT(w.TabOrder().indexOf(w.Text4), start + 11);
    EXPECT_EQ(w.TabOrder().indexOf(w.Command5), 14);
    w.Command6->click();
}

// "Chercher": only below a line with an account; Annuler empties the line's account label.
TEST_F(VoucherEntryWindow, AccountSearch)
{
    QStringList keys;
    QString answer;
    app::RegisterWindow(QStringLiteral("Plancp"), [&] {
        auto &s = app::St();
        keys << s.PickKey;
        s.DialogResult = !answer.isEmpty();
        if (!answer.isEmpty()) {
            s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
            s.RsPlancpt->Seek(QStringLiteral("="), {answer, QStringLiteral("9")});
        }
    });
    app::St().AddMode = true;
    Secr w;
    Open(w);
    TypeOn(w.Text6, QStringLiteral("5"));
    Enter(w.Text6);
    w.Command3[2]->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(keys.isEmpty());
    answer = QStringLiteral("613200");
    w.Text1[0]->SetText(entry::NoAmountText());
    w.Command3[0]->click();
    EXPECT_EQ(keys, QStringList({QString()}));
    EXPECT_EQ(w.Text1[0]->Text(), QStringLiteral("613200"));
    EXPECT_EQ(w.Label2[0]->Caption(), QStringLiteral("LOYER DES LOCAUX"));
    answer.clear();
    w.Command3[0]->click();
    EXPECT_EQ(keys.last(), QStringLiteral("613200"));
    EXPECT_EQ(w.Label2[0]->Caption(), QString());
    EXPECT_EQ(w.Text1[0]->Text(), QStringLiteral("613200"));
    w.Command6->click();
}

}   // namespace
