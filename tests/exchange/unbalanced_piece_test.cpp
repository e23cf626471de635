// A piece whose debits and credits differ (a line's amount changed in the file, as a repair or a
// hand may leave it) is never validated, nor its year closed, nor filed in a FEC: each act is
// refused, names the piece and leaves the dossier and the base folder as they were.
#include "app/piece_balance.h"
#include "entry/validation_rules.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"
#include "exchange/fec_file.h"
#include "exchange/fec_window.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_years.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <limits>

namespace {

using app::St;
using testsupport::PieceLine;
using testsupport::PieceSpec;

class UnbalancedPiece : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        platform::hooks().today = [] { return QDate(2013, 1, 15); };
        testsupport::SetSiren(QStringLiteral("123456789"));
        // The validation reads its date box through the library.
        testsupport::CreateGenLib();
    }

    // A two-line piece of year 1 ("2012") that balances as written.
    static void AddPiece(const char *journal, int pinum, const QDate &date, bool validated)
    {
        AddPieceOf(journal, pinum, date, validated, {});
    }

    // The same with its own lines (none: the two that balance).
    static void AddPieceOf(const char *journal, int pinum, const QDate &date, bool validated,
                           const QList<PieceLine> &lines)
    {
        const bool expense = QLatin1String(journal) == QLatin1String("DP");
        PieceSpec p;
        p.jocod = QLatin1String(journal);
        p.pinum = pinum;
        p.ecdat = date;
        p.bval = validated;
        p.lines = lines;
        if (lines.isEmpty())
            p.lines = {PieceLine{expense ? QStringLiteral("606100") : QStringLiteral("512100"),
                                 QStringLiteral("D"), 895628},
                       PieceLine{expense ? QStringLiteral("512100") : QStringLiteral("706100"),
                                 QStringLiteral("C"), 895628}};
        testsupport::AddPiece(p);
    }

    // A line of year 1 changed straight in the table, as the sqlite3 shell would.
    static void EditLine(const char *journal, int pinum, int brnum,
                         const std::function<void(platform::db::Recordset &)> &change)
    {
        auto &ecr = *St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {1, QLatin1String(journal), pinum, brnum});
        ASSERT_FALSE(ecr.NoMatch());
        ecr.Edit();
        change(ecr);
        ecr.Update();
    }

    static void WriteAmount(const char *journal, int pinum, int brnum, qint64 cents)
    {
        EditLine(journal, pinum, brnum, [cents](platform::db::Recordset &ecr) {
            ecr.SetCents(QStringLiteral("ecmon"), cents);
        });
    }

    // The line's journal month.
    static void WriteMonth(const char *journal, int pinum, int brnum, int month)
    {
        EditLine(journal, pinum, brnum, [month](platform::db::Recordset &ecr) {
            ecr.SetField(QStringLiteral("jomois"), month);
        });
    }

    // Year 1 holds a balanced piece DP 1 in March and RC 16 in April, whose credit was changed
    // from 8 956,28 to 8 746,28.
    static void MakeYear(bool validated)
    {
        AddPiece("DP", 1, QDate(2012, 3, 5), validated);
        AddPiece("RC", 16, QDate(2012, 4, 10), validated);
        WriteAmount("RC", 16, 2, 874628);
    }

    // The same year, validated, then closed.
    static void MakeClosedYear()
    {
        MakeYear(true);
        auto &exo = *St().RsExo;
        testsupport::WorkIn(1);
        exo.Edit();
        exo.SetField(QStringLiteral("bclot"), true);
        exo.Update();
    }

    // The cases of a table start again from a year without lines.
    static void RemoveLines()
    {
        auto ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
        while (ecr->RecordCount() > 0) {
            ecr->MoveFirst();
            ecr->Delete();
        }
    }

    static int ValidatedLines()
    {
        auto ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
        int n = 0;
        for (platform::db::Recordset &line : ecr->Rows())
            n += line.Bool(QStringLiteral("bval"));
        return n;
    }

    // bclot and bfec of year 1, read afresh.
    static std::pair<bool, bool> ClosedAndFiled()
    {
        auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
        exo->SetIndex(QStringLiteral("exo01"));
        exo->Seek(QStringLiteral("="), {1});
        return {exo->Bool(QStringLiteral("bclot")), exo->Bool(QStringLiteral("bfec"))};
    }

    // The month closing of the receipts of April 2012 at its last day, confirmed: whether it
    // went through (its window gone).
    static bool CloseApril()
    {
        St().JournalCode = QStringLiteral("RC");
        St().EntryMonth = 4;
        St().EntryYear = 2012;
        entry::Farrete w;
        w.Show(platform::Form::Modeless);
        w.Text1->SetText(QStringLiteral("30/04/2012"));
        w.Command2->click();
        return !w.isVisible();
    }

    // The FEC of year 1, closing the year: whether it was made.
    bool FileTheYear() const
    {
        St().FecFiscalYear = 1;
        St().FecFileName = fec;
        St().RmeFileName = rme;
        exchange::Fecgen w;
        w.Show(platform::Form::Modeless);
        w.Check1->SetValue(1);
        w.Command1->click();
        return St().DialogResult;
    }

    // The files of the base folder of the FEC's and the notice's names, temporary ones included.
    QStringList FecFiles() const
    {
        return QDir(Base()).entryList({fec + QLatin1Char('*'), rme + QLatin1Char('*')},
                                      QDir::Files | QDir::Hidden);
    }

    // RC 16, validated, loses its second line; `complete` types in its window what completes it
    // from `lines` (none: the two that balance), which leaves that many lines validated.
    void CompletedInItsWindowThenClosedAndFiled(const QList<PieceLine> &lines,
                                                const std::function<void(entry::Secr &)> &complete,
                                                int validatedOnceCompleted);

    const QString fec = QStringLiteral("123456789FEC20121231.csv");
    const QString rme = QStringLiteral("123456789RME20121231.txt");
    const QString confirm = QStringLiteral("Confirmer l'arrêté des écritures");
    const QString piece16 = QString::fromUtf8(
        " : la pièce 16 du journal RC de l'exercice 2012 n'est pas équilibrée, ses débits et "
        "ses crédits diffèrent.\nOuvrez-la en modification depuis la saisie de son mois (menu "
        "Saisie, cochez « Visualiser les écritures validées », puis « modifier ») et complétez-la "
        "jusqu'à ce que ses débits égalent ses crédits, ou restaurez votre dernière sauvegarde.");
};

TEST_F(UnbalancedPiece, EveryActOnItsPeriodIsRefusedAndNamesThePiece)
{
    const struct Case {
        const char *act;
        bool validated;   // the year's pieces as the act finds them
        std::function<void()> run;
        QStringList told;
    } cases[] = {
        {"the month closing",
         false,
         [] { EXPECT_FALSE(CloseApril()); },
         {confirm, QStringLiteral("Arrêté impossible") + piece16}},
        {"the general validation",
         false,
         [] {
             entry::Farreteg w;
             w.Show(platform::Form::Modeless);
             w.Command2->click();
             EXPECT_TRUE(w.isVisible());
         },
         {confirm, QStringLiteral("Arrêté impossible") + piece16}},
        {"the year closing",
         true,
         [] {
             St().AddMode = false;
             testsupport::WorkIn(1);
             refdata::Lexon d;
             d.Show(platform::Form::Modeless);
             d.Check1->SetValue(1);
             d.Command1->click();
             EXPECT_TRUE(d.isVisible());
         },
         {QString::fromUtf8("Clôture impossible") + piece16}},
        {"the FEC, closing the year",
         true,
         [this] { EXPECT_FALSE(FileTheYear()); },
         {QString::fromUtf8("Le FEC n'a pas été généré et l'exercice n'a pas été marqué")
          + piece16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.act);
        RemoveLines();
        MakeYear(c.validated);
        const int validated = ValidatedLines();
        testsupport::ScriptedUi ui;
        c.run();
        EXPECT_EQ(ui.messageTexts(), c.told);
        EXPECT_EQ(ValidatedLines(), validated);
        EXPECT_EQ(ClosedAndFiled(), std::make_pair(false, false));
        EXPECT_EQ(FecFiles(), QStringList());
    }
}

// The refusal lists every piece that does not balance, in piece order; a piece outside the
// act's months does not stop it.
TEST_F(UnbalancedPiece, OnlyThePiecesOfTheActsMonthsCount)
{
    MakeYear(false);
    AddPiece("DP", 2, QDate(2012, 5, 7), false);
    WriteAmount("DP", 2, 1, 100);
    testsupport::ScriptedUi ui;
    {
        entry::Farreteg w;
        w.Show(platform::Form::Modeless);
        w.Command2->click();
    }
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{confirm, QString::fromUtf8(
                                        "Arrêté impossible : ces pièces ne sont pas équilibrées, "
                                        "leurs débits et leurs crédits diffèrent :\n"
                                        "    pièce 2 du journal DP de l'exercice 2012\n"
                                        "    pièce 16 du journal RC de l'exercice 2012\n"
                                        "Ouvrez chacune en modification depuis la "
                                        "saisie de son mois (menu Saisie, cochez « Visualiser "
                                        "les écritures validées », puis « modifier ») et "
                                        "complétez-la jusqu'à ce que ses débits égalent ses "
                                        "crédits, ou restaurez votre dernière sauvegarde.")}));
    EXPECT_EQ(ValidatedLines(), 0);

    // March of the expenses holds only DP 1, which balances.
    St().JournalCode = QStringLiteral("DP");
    St().EntryMonth = 3;
    St().EntryYear = 2012;
    entry::Farrete w;
    w.Show(platform::Form::Modeless);
    w.Text1->SetText(QStringLiteral("31/03/2012"));
    w.Command2->click();
    EXPECT_EQ(ui.messageTexts().mid(2), (QStringList{confirm, QStringLiteral("arrêté OK")}));
    EXPECT_EQ(ValidatedLines(), 2);
}

// RC 16, validated, lost its credit line: completed in its window, it no longer stops the
// closing of its month nor the FEC of its year.
void UnbalancedPiece::CompletedInItsWindowThenClosedAndFiled(
    const QList<PieceLine> &lines, const std::function<void(entry::Secr &)> &complete,
    int validatedOnceCompleted)
{
    AddPieceOf("DP", 1, QDate(2012, 3, 5), true, {});
    AddPieceOf("RC", 16, QDate(2012, 4, 10), true, lines);
    AddPieceOf("RC", 17, QDate(2012, 4, 20), false, {});
    auto &ecr = *St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 16, 2});
    ASSERT_FALSE(ecr.NoMatch());
    ecr.Delete();

    testsupport::ScriptedUi ui;
    EXPECT_FALSE(CloseApril());
    ASSERT_EQ(ui.messageTexts().size(), 2);
    EXPECT_TRUE(ui.messageTexts()[1].startsWith(QStringLiteral("Arrêté impossible")));

    ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 16, 1});
    St().AddMode = false;
    {
        entry::Secr w;
        w.Show(platform::Form::Modeless);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.WindowReady; }));
        complete(w);
        w.Command5->click();
        EXPECT_TRUE(St().DialogResult);
    }
    EXPECT_EQ(ValidatedLines(), validatedOnceCompleted);

    EXPECT_TRUE(CloseApril());
    EXPECT_EQ(ui.messageTexts().mid(2), (QStringList{confirm, QStringLiteral("arrêté OK")}));
    EXPECT_EQ(ValidatedLines(), validatedOnceCompleted + 2);

    EXPECT_TRUE(FileTheYear());
    EXPECT_EQ(ClosedAndFiled(), std::make_pair(true, true));
    EXPECT_TRUE(FecFiles().contains(fec));
}

// Its lines on the six places: the credit typed on the place its line had.
TEST_F(UnbalancedPiece, APieceCompletedInItsWindowIsClosedAndFiled)
{
    CompletedInItsWindowThenClosedAndFiled(
        {},
        [](entry::Secr &w) {
            w.Command4->click();
            testsupport::TypeOn(w.Text1[1], QStringLiteral("706100"));
            testsupport::TypeOn(w.Text3[1], QStringLiteral("8956.28"));
        },
        4);
}

// With a line of no amount the six places cannot show it: the credit is a line added to the two
// it kept.
TEST_F(UnbalancedPiece, APieceThePlacesCannotShowCompletedByALineAddedIsClosedAndFiled)
{
    CompletedInItsWindowThenClosedAndFiled(
        {PieceLine{QStringLiteral("512100"), QStringLiteral("D"), 895628},
         PieceLine{QStringLiteral("706100"), QStringLiteral("C"), 895628},
         PieceLine{QStringLiteral("706100"), QStringLiteral("C"), 0}},
        [](entry::Secr &w) {
            ASSERT_TRUE(w.AddingLines);
            testsupport::TypeOn(w.Text1[0], QStringLiteral("706100"));
            QTest::keyClick(w.Text2[0], Qt::Key_Return);
            testsupport::TypeOn(w.Text3[0], QStringLiteral("8956.28"));
        },
        5);
}

// Every amount of RC 16, validated, made no number outside the program (a text as the sqlite3
// shell takes it, or emptied): its debits and credits read 0 against 0, yet the check made at
// the opening names it « montant illisible » and the FEC is refused naming it the same, no file
// left; its amounts typed again on the places they had, the year is filed.
TEST_F(UnbalancedPiece, APieceWhoseAmountsAreNoNumberIsNamedRefusedThenMendedAndFiled)
{
    const QString refused = QString::fromUtf8(
        "Le FEC n'a pas été généré et l'exercice n'a pas été marqué : la pièce 16 du journal RC "
        "de l'exercice 2012 a un montant illisible, ses débits et ses crédits ne peuvent être "
        "comparés.\nOuvrez-la en modification depuis la saisie de son mois (menu Saisie, cochez "
        "« Visualiser les écritures validées », puis « modifier ») et complétez-la jusqu'à ce que "
        "ses débits égalent ses crédits, ou restaurez votre dernière sauvegarde.");
    for (const char *amount : {"'3011,98'", "NULL"}) {
        SCOPED_TRACE(amount);
        RemoveLines();
        AddPiece("DP", 1, QDate(2012, 3, 5), true);
        AddPiece("RC", 16, QDate(2012, 4, 10), true);
        const QString file = St().DbDossier->Path();
        app::CloseDossierDatabase();
        testsupport::WriteRaw(file, QByteArray("UPDATE ecr SET ecmon = ") + amount
                                        + " WHERE jocod = 'RC' AND pinum = 16; UPDATE exo SET "
                                          "bclot = 0, bfec = 0");
        testsupport::ScriptedUi ui;
        ASSERT_TRUE(app::OpenDossierDatabase());
        St().DbDossier->WaitForCheck();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts()[0].contains(
            QString::fromUtf8("    journal RC, exercice 2012, pièce 16 (montant illisible)\n")));
        testsupport::WorkIn(1);

        EXPECT_FALSE(FileTheYear());
        EXPECT_EQ(ui.messageTexts().mid(1), QStringList{refused});
        EXPECT_EQ(ClosedAndFiled(), std::make_pair(false, false));
        EXPECT_EQ(FecFiles(), QStringList());

        auto &ecr = *St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 16, 1});
        ASSERT_FALSE(ecr.NoMatch());
        St().AddMode = false;
        St().JournalCode = QStringLiteral("RC");
        St().EntryMonth = 4;
        St().EntryYear = 2012;
        {
            entry::Secr w;
            w.Show(platform::Form::Modeless);
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.WindowReady; }));
            EXPECT_TRUE(w.Mending);
            testsupport::TypeOn(w.Text2[0], QStringLiteral("3011.98"));
            testsupport::TypeOn(w.Text3[1], QStringLiteral("3011.98"));
            w.Command5->click();
            EXPECT_TRUE(St().DialogResult);
        }
        EXPECT_EQ(ValidatedLines(), 4);
        EXPECT_EQ(app::UnbalancedPiecesOf(app::YearScope(1)), QList<app::PieceToCheck>());
        EXPECT_TRUE(FileTheYear());
        EXPECT_EQ(ui.messageTexts().mid(2), QStringList{QStringLiteral("Fichiers générés Ok")});
        EXPECT_EQ(ClosedAndFiled(), std::make_pair(true, true));
        EXPECT_TRUE(FecFiles().contains(fec));
        QFile::remove(Base(fec));
        QFile::remove(Base(rme));
    }
}

// A piece counts whole, whatever the months of its lines: RC 16, its debit in April and its
// credit in May, is summed with both lines whichever month is validated.
TEST_F(UnbalancedPiece, APieceOverTwoMonthsIsCheckedWhole)
{
    const struct Case {
        qint64 credit;
        int month;
        bool refused;
    } cases[] = {
        {874628, 4, true},
        {874628, 5, true},
        {895628, 4, false},
        {895628, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("credit %1, month %2")
                         .arg(QString::number(c.credit), QString::number(c.month))
                         .toStdString());
        RemoveLines();
        AddPiece("RC", 16, QDate(2012, 4, 10), false);
        WriteMonth("RC", 16, 2, 5);
        WriteAmount("RC", 16, 2, c.credit);
        EXPECT_EQ(entry::UnbalancedRefusal({{QStringLiteral("RC"), {c.month, 2012}}}),
                  c.refused ? QStringLiteral("Arrêté impossible") + piece16 : QString());
    }
}

// The lines are summed in the order the file holds them: a piece whose lines lie apart, another
// piece's between them, is summed whole, and so is one whose lines give its journal in another
// case, as the lines' key reads it.
TEST_F(UnbalancedPiece, APieceWhoseLinesLieApartIsSummedWhole)
{
    const auto moveLine = [](int pinum, int to) {
        EditLine("RC", pinum, 1, [to](platform::db::Recordset &ecr) {
            ecr.SetField(QStringLiteral("pinum"), to);
            ecr.SetField(QStringLiteral("brnum"), 3);
        });
    };
    const auto lowerCase = [] {
        EditLine("RC", 16, 3, [](platform::db::Recordset &ecr) {
            ecr.SetField(QStringLiteral("jocod"), QStringLiteral("rc"));
        });
    };
    const struct Case {
        const char *what;
        std::function<void()> change;
        QList<app::PieceToCheck> unbalanced;
    } cases[] = {
        {"as written", [] {}, {}},
        {"a credit changed",
         [] { WriteAmount("RC", 17, 2, 100); },
         {{1, QStringLiteral("RC"), 17}}},
        {"a journal in lower case", lowerCase, {}},
        {"a journal in lower case, its debit changed",
         [&] {
             lowerCase();
             WriteAmount("RC", 16, 3, 100);
         },
         {{1, QStringLiteral("RC"), 16}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveLines();
        // In the file: RC 17's debit, RC 16's credit, DP 1, RC 16's debit, RC 17's credit.
        AddPiece("RC", 16, QDate(2012, 4, 10), false);
        AddPiece("DP", 1, QDate(2012, 4, 12), false);
        AddPiece("RC", 17, QDate(2012, 4, 20), false);
        moveLine(16, 17);
        moveLine(17, 16);
        c.change();
        EXPECT_EQ(app::UnbalancedPiecesOf(app::YearScope(1)), c.unbalanced);
    }
}

// An amount the program never writes (euros with decimals, as a hand may leave them) is read as
// the cursors read it, on a debit as on a credit.
TEST_F(UnbalancedPiece, AnAmountWithDecimalsIsReadAsTheCursorsReadIt)
{
    const struct Case {
        const char *change;
        QList<app::PieceToCheck> unbalanced;
    } cases[] = {
        {"UPDATE ecr SET ecmon = 8956.284 WHERE jocod = 'RC' AND brnum = 1", {}},
        {"UPDATE ecr SET ecmon = 8956.284 WHERE jocod = 'RC' AND brnum = 2", {}},
        {"UPDATE ecr SET ecmon = 8956.3 WHERE jocod = 'RC' AND brnum = 1",
         {{1, QStringLiteral("RC"), 16}}},
        {"UPDATE ecr SET ecmon = 8956.3 WHERE jocod = 'RC' AND brnum = 2",
         {{1, QStringLiteral("RC"), 16}}},
    };
    const QString file = St().DbDossier->Path();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        RemoveLines();
        AddPiece("DP", 1, QDate(2012, 4, 5), false);
        AddPiece("RC", 16, QDate(2012, 4, 10), false);
        app::CloseDossierDatabase();
        testsupport::WriteRaw(file, c.change);
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(app::UnbalancedPiecesOf(app::YearScope(1)), c.unbalanced);
    }
}

// Debits and credits whose difference goes past the range of 64-bit cents do not balance: the
// piece is refused, its sum never wrapped.
TEST_F(UnbalancedPiece, ASumPastTheRangeDoesNotBalance)
{
    AddPiece("RC", 16, QDate(2012, 4, 10), false);
    WriteAmount("RC", 16, 1, std::numeric_limits<qint64>::max());
    WriteAmount("RC", 16, 2, -1);
    EXPECT_EQ(entry::UnbalancedRefusal({{QStringLiteral("RC"), {4, 2012}}}),
              QStringLiteral("Arrêté impossible") + piece16);
    EXPECT_EQ(app::UnbalancedPiecesOf(app::YearScope(1)),
              (QList<app::PieceToCheck>{{1, QStringLiteral("RC"), 16}}));
}

// A closed year's months are out of the entry's reach: the FEC of such a year, refused, says to
// open the year again first.
TEST_F(UnbalancedPiece, TheRefusalForAClosedYearSaysToOpenItAgainFirst)
{
    MakeClosedYear();
    testsupport::ScriptedUi ui;
    EXPECT_FALSE(FileTheYear());
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QString::fromUtf8("Le FEC n'a pas été généré et l'exercice n'a pas été "
                                            "marqué")
                          + piece16
                          + QString::fromUtf8(" Un exercice clôturé se rouvre d'abord (« Choix "
                                              "de l'exercice », « Modifier », décochez "
                                              "« Clôturé »).")});
    EXPECT_EQ(FecFiles(), QStringList());
}

// Only the closing is refused: a year closed before its piece went unbalanced is saved, kept
// closed or reopened, as before.
TEST_F(UnbalancedPiece, AYearClosedAlreadyIsSavedAsBefore)
{
    MakeClosedYear();
    for (const bool closed : {true, false}) {
        const refdata::FiscalYearInput input{QStringLiteral("2012"), QStringLiteral("1"),
                                             QStringLiteral("2012"), QStringLiteral("12"),
                                             QStringLiteral("2012"), closed};
        EXPECT_EQ(refdata::CheckFiscalYear(input, 1), QStringList()) << closed;
    }
}

}   // namespace
