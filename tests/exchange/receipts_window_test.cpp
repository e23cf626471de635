// The receipts import's layout row and default file, and its window driven as a user.
#include "app/database_notices.h"
#include "app/window_registry.h"
#include "exchange/receipts_grid.h"
#include "exchange/receipts_window.h"
#include "exchange/register_windows.h"
#include "platform/system/paths.h"
#include "receipts_fixture.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace {

using app::St;
using receiptstest::ReceiptsImport;

TEST_F(ReceiptsImport, LayoutRowColumnTextsAndTheDefaultFile)
{
    EXPECT_FALSE(exchange::ReadLayoutRow().has_value());
    exchange::AddLayoutRow();
    exchange::ReceiptsLayout layout = exchange::ReadLayoutRow().value();
    EXPECT_EQ(layout.invoiceDate, 13);
    EXPECT_EQ(layout.titleLines, 2);
    layout.amountsInCents = true;
    layout.methodCodes[0] = "CB ";
    exchange::WriteLayoutRow(layout);
    EXPECT_TRUE(exchange::ReadLayoutRow()->amountsInCents);
    EXPECT_EQ(exchange::ReadLayoutRow()->methodCodes[0], "CB ");

    const std::pair<const char *, int> columns[] = {{"7", 7}, {" 12", 12}, {"2.6", 3},  {"abc", 0},
                                                    {"", 0},  {"-3", 0},   {"99999", 0}};
    for (const auto &[text, column] : columns)
        EXPECT_EQ(exchange::ColumnOfText(text), column) << text;

    const QString folder = exchange::ReceiptsFolder("D1");
    EXPECT_EQ(folder, platform::NativePath("c:\\Facturation tavrin\\D1\\"));
    EXPECT_TRUE(exchange::ReceiptsFolder("../D1").isEmpty());
    EXPECT_TRUE(exchange::DefaultReceiptsFile("D1").isEmpty());
    QDir().mkpath(folder);
    for (const char *name :
         {"ecr2zzz.csv", "ECR2_0001.csv", "ECR2_0002.CSV", "ECR1_9.csv", "ECR2_0003.txt"}) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(exchange::DefaultReceiptsFile("D1"), QDir(folder).filePath("ECR2_0002.CSV"));
}

// The window, opened from the registry as the main window's menu does.
class ReceiptsWindow : public ReceiptsImport {
protected:
    void SetUp() override
    {
        ReceiptsImport::SetUp();
        testsupport::CreateGenLib();
        exchange::RegisterWindows();
        QDir().mkpath(exchange::ReceiptsFolder("D1"));
    }
    void TearDown() override
    {
        app::UnregisterWindow(QStringLiteral("Fecgen"));
        app::UnregisterWindow(QStringLiteral("Fimportr"));
        ReceiptsImport::TearDown();
    }

    static QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(exchange::ReceiptsFolder("D1")).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Runs `script` on the window once its layout row is loaded, then presses "Annuler".
    void Open(const std::function<void(exchange::Fimportr &)> &script)
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Fimportr"), [&](QWidget *w) {
            auto &window = *static_cast<exchange::Fimportr *>(w);
            testsupport::WaitUntil([] { return St().RsFic->RecordCount() == 1; });
            QTest::qWait(10);
            script(window);
            testsupport::Press(window.Command1);
        });
        for (const auto &[text, answer] : expected)
            ui.expectMessage(text, answer);
        expected.clear();
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("Fimportr")));
        messages = ui.messageTexts();
    }

    QList<QPair<QString, platform::MsgAnswer>> expected;
    QStringList messages;
};

TEST_F(ReceiptsWindow, FirstOpeningWritesTheDefaultLayoutAndOffersTheLastFile)
{
    WriteFile("ECR2_1.csv", "x");
    const QString last = WriteFile("ECR2_2.csv", "x");
    Open([&](exchange::Fimportr &w) {
        for (int k = 1; k <= 13; ++k)
            EXPECT_EQ(w.Text[std::size_t(k)]->Text(), QString::number(k));
        EXPECT_EQ(w.Text[22]->Text(), "9");
        EXPECT_EQ(w.Combo1->Text(), "2  lignes de titre");
        EXPECT_EQ(w.Combo1->List(1), "1  ligne de titre");
        EXPECT_EQ(w.Check1->Value(), 0);
        EXPECT_EQ(w.Text[23]->Text(), last);
        EXPECT_TRUE(w.Command2->Enabled());
        EXPECT_FALSE(w.MgView->isVisibleTo(&w));
        // Letters in a column box are stored as no column; the cents box is saved too.
        w.Text[6]->SetText("abc");
        w.Check1->SetValue(1);
    });
    const auto stored = exchange::ReadLayoutRow().value();
    EXPECT_EQ(stored.reference, 0);
    EXPECT_TRUE(stored.amountsInCents);
}

TEST_F(ReceiptsWindow, CheckThenImportOnceThenBackToTheFirstStep)
{
    const QString bad = WriteFile("bad.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                        Line("1", "2", "99999999", "", "9")}));
    const QString good = WriteFile("good.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                          Line("1", "2", "70600000", "", "10")}));
    expected = {{"Fichier non retrouvé !", platform::MsgAnswer::OK},
                {"Importation terminée : 1 pièce(s), 2 ligne(s) en brouillard "
                 "(pièces 42 à 42).",
                 platform::MsgAnswer::OK}};
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(QStringLiteral("/nowhere/none.csv"));
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 0);

        w.Text[23]->SetText(bad);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 1);
        EXPECT_EQ(w.Command2->Caption(), "relancer");
        EXPECT_TRUE(w.MgView->isVisibleTo(&w));
        EXPECT_TRUE(w.Command4->Enabled());
        EXPECT_EQ(w.Label28->Caption(), "1");
        EXPECT_EQ(w.Label38->Caption(), "1");
        EXPECT_EQ(w.Mg->Rows(), 3);

        testsupport::Press(w.Command4);
        EXPECT_FALSE(w.MgView->isVisibleTo(&w));
        EXPECT_EQ(w.Label28->Caption(), "0");
        w.Text[23]->SetText(good);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 2);
        EXPECT_EQ(w.Command2->Caption(), "importer");
        EXPECT_FALSE(w.Command4->Enabled());

        testsupport::Press(w.Command2);   // imports
        EXPECT_EQ(w.ImportStep, 0);
        EXPECT_EQ(w.Command2->Caption(), "Lancer");
        EXPECT_FALSE(w.MgView->isVisibleTo(&w));

        testsupport::Press(w.Command2);   // a new check, not a second import
        EXPECT_EQ(w.ImportStep, 2);
    });
    EXPECT_EQ(ReceiptLines().size(), 2u);
    EXPECT_EQ(StoredReceiptCounter(), 42);
    EXPECT_FALSE(St().DialogResult);
}

// A file saved by a spreadsheet in UTF-8: its thousands blanks and euro signs read, an amount
// with a letter and a line number too large shown as written in red, and the number told.
TEST_F(ReceiptsWindow, ASpreadsheetFileShowsItsFaultsWhereTheyStand)
{
    const QString narrow(QChar(0x202F));
    const QString text = "Journal;Pièce\r\ntitre\r\n"
                         + QStringList{Line("1", "1", "51200000", "1" + narrow + "250,00", "",
                                            "20120310", "Hélène"),
                                       Line("1", "999999999999", "70600000", "", "1 250,00 €"),
                                       Line("2", "1", "51200000", "12a,50", ""),
                                       Line("2", "2", "70600000", "", "12a,50")}
                               .join("\r\n")
                         + "\r\n";
    const QString path = WriteFile("tableur.csv", "\xEF\xBB\xBF" + text.toUtf8());
    expected = {{"Bloquent l'importation (lignes marquées en rouge dans la colonne Jnal) :\n"
                 "- Numéros de pièce ou de ligne négatifs ou trop grands : 1 ligne(s).",
                 platform::MsgAnswer::OK}};
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(path);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 1);
        EXPECT_EQ(w.Label34->Caption(), "2");   // the two lines with "12a,50"
        EXPECT_EQ(w.Label38->Caption(), "0");   // both pieces balance
        EXPECT_EQ(w.Mg->TextMatrix(1, 5), "1250.00");
        EXPECT_EQ(w.Mg->TextMatrix(1, 7), "Hélène");
        EXPECT_EQ(w.Mg->TextMatrix(2, 6), "1250.00");
        EXPECT_EQ(w.Mg->TextMatrix(2, 2), "999999999999");
        EXPECT_EQ(w.Mg->TextMatrix(4, 5), "12a,50");
        for (const auto &[row, col] : {std::pair{2, 2}, {4, 5}, {5, 6}})
            EXPECT_EQ(w.Mg->CellFormatAt(row, col).fore, exchange::kReceiptsErrorColour);
    });
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(ReceiptLines().size(), 0u);
}

// One check of a UTF-8 file that holds a slip of each kind: a label of 33 characters, "10 50"
// for an amount, a line numbered -1 and one byte that is not UTF-8. The grid shows the cut label
// in a colour of its own and the faults in red, and the message tells what the counts do not;
// once the file is mended the check passes, and the import writes what the grid showed.
TEST_F(ReceiptsWindow, ACheckShowsEachSlipAndTheImportWritesWhatTheGridShowed)
{
    const QString label = QString::fromUtf8("Séances rééducation Hélène Bézier");
    const auto file = [&](const QString &amount, const QString &lineNumber,
                          const QByteArray &eAcute) {
        const QStringList lines{Line("101", "1", "51200000", amount, "", "20120310", label),
                                Line("101", "2", "70600000", "", amount, "20120310", label),
                                Line("102", lineNumber, "51200000", "20", ""),
                                Line("102", "2", "70600000", "", "20"),
                                Line("103", "1", "51200000", "5", "", "20120310", "Cafe"),
                                Line("103", "2", "70600000", "", "5", "20120310", "Cafe")};
        QByteArray bytes =
            QString("Journal;Pièce\r\ntitre\r\n" + lines.join("\r\n") + "\r\n").toUtf8();
        // The label of the seventh line of the file.
        return bytes.replace("Cafe;5", "Caf" + eAcute + ";5").replace("Cafe;", "Caf\xC3\xA9;");
    };
    const QString path = WriteFile("slips.csv", file("10 50", "-1", "\xE9"));
    const QString cut = label.left(30);
    QString shown;
    expected = {{"Bloquent l'importation (lignes marquées en rouge dans la colonne Jnal) :\n"
                 "- Numéros de pièce ou de ligne négatifs ou trop grands : 1 ligne(s).\n"
                 "- Caractères illisibles (UTF-8 non valide) : ligne(s) 7 du fichier.\n"
                 "Avertissements, qui ne bloquent pas l'importation :\n"
                 "- Libellés de plus de 30 caractères, coupés à 30 : 2 ligne(s).",
                 platform::MsgAnswer::OK},
                {"Avertissements, qui ne bloquent pas l'importation :\n"
                 "- Libellés de plus de 30 caractères, coupés à 30 : 2 ligne(s).",
                 platform::MsgAnswer::OK},
                {"Importation terminée : 3 pièce(s), 6 ligne(s) en brouillard (pièces 42 à 44).",
                 platform::MsgAnswer::OK}};
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(path);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 1);
        EXPECT_EQ(w.Label34->Caption(), "2");   // "10 50", twice
        const platform::FlexGrid &g = *w.Mg;
        ASSERT_EQ(g.Rows(), 9);   // six lines, two separators
        const auto fore = [&](int row, int col) {
            return g.CellFormatAt(row, col).hasFore ? g.CellFormatAt(row, col).fore : 0u;
        };
        EXPECT_EQ(g.TextMatrix(1, 5), "10 50");
        EXPECT_EQ(g.TextMatrix(2, 6), "10 50");
        EXPECT_EQ(g.TextMatrix(1, 7), cut);
        EXPECT_EQ(g.TextMatrix(4, 2), "-1");
        EXPECT_EQ(g.TextMatrix(7, 7), "Caf" + QString(QChar::ReplacementCharacter));
        EXPECT_EQ(g.TextMatrix(8, 7), QString::fromUtf8("Café"));
        for (const auto &[row, col] : {std::pair{1, 5}, {2, 6}, {4, 2}, {7, 7}})
            EXPECT_EQ(fore(row, col), exchange::kReceiptsErrorColour) << row << "," << col;
        for (int row : {1, 2})
            EXPECT_EQ(fore(row, 7), exchange::kReceiptsCutColour) << row;
        EXPECT_EQ(fore(8, 7), 0u);
        // The journal cell, always in view, marks the lines that block: a wrong amount, a
        // number the books cannot hold, an unreadable byte; not a cut label, nor a sound line.
        for (int row : {1, 2, 4, 7})
            EXPECT_EQ(fore(row, 0), exchange::kReceiptsErrorColour) << row;
        for (int row : {5, 8})
            EXPECT_EQ(fore(row, 0), 0u) << row;

        // The mended file: 10,50, line 1 and an é in UTF-8.
        WriteFile("slips.csv", file("10,50", "1", "\xC3\xA9"));
        testsupport::Press(w.Command2);   // "relancer"
        EXPECT_EQ(w.ImportStep, 2);
        EXPECT_EQ(g.TextMatrix(1, 5), "10.50");
        EXPECT_EQ(fore(1, 7), exchange::kReceiptsCutColour);
        for (int row = 1; row < g.Rows(); ++row)
            EXPECT_EQ(fore(row, 0), 0u) << row;
        shown = g.TextMatrix(1, 7);
        testsupport::Press(w.Command2);   // "importer"
    });
    EXPECT_EQ(messages.size(), 3);
    const auto lines = ReceiptLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(shown, cut);
    EXPECT_EQ(lines[0].eclib, shown);
    EXPECT_EQ(lines[1].eclib, shown);
    EXPECT_EQ(lines[0].cents, 1050);
    EXPECT_EQ(lines[4].eclib, QString::fromUtf8("Café"));
}

// A first opening on a full disk: the layout row it adds is refused and told with its cause,
// the boxes show the default layout, two title lines included; once there is room the layout
// typed is saved as the window closes, in one row.
TEST_F(ReceiptsWindow, ALayoutRowRefusedAtOpeningIsAddedByTheNextSave)
{
    testsupport::ScriptedUi ui;
    // Full from before the window shows, so that its first tick finds the disk full.
    std::optional<testsupport::ScopedWriteFailure> full;
    full.emplace(testsupport::WriteFailure::DiskFull);
    ui.onShow(QStringLiteral("Fimportr"), [&full](QWidget *widget) {
        auto &w = *static_cast<exchange::Fimportr *>(widget);
        testsupport::WaitUntil([&w] { return w.Timer1->Interval() == 0; });
        full.reset();
        EXPECT_EQ(St().RsFic->GetEditMode(), platform::db::EditMode::None);
        EXPECT_EQ(w.Combo1->Text(), "2  lignes de titre");
        w.Text[7]->SetText("12");
        testsupport::Press(w.Command1);
    });
    ui.expectMessage(QString::fromUtf8("Enregistrement impossible : disque plein !"));
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Fimportr")));
    EXPECT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(St().RsFic->RecordCount(), 1);
    const exchange::ReceiptsLayout stored = exchange::ReadLayoutRow().value();
    EXPECT_EQ(stored.label, 12);
    EXPECT_EQ(stored.titleLines, 2);
}

// A layout the disk refuses stays in the boxes as typed, the window open: "Lancer" checks
// nothing, "Annuler" does not leave, "Réinitialiser" keeps the default layout shown; once there
// is room the layout shown is saved as the window closes. On a disk that stays full a second
// "Annuler" leaves all the same, told again, the file as it was.
TEST_F(ReceiptsWindow, ARefusedLayoutStaysTypedAndIsSavedAtTheClose)
{
    using Button = platform::CommandButton *exchange::Fimportr::*;
    const QString file = WriteFile("good.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                          Line("1", "2", "70600000", "", "10")}));
    const QString refused = QString::fromUtf8("Enregistrement impossible : disque plein !");
    exchange::AddLayoutRow();
    const struct {
        const char *name;
        Button pressed;
        const char *shown;   // the label's column in its box after the refusal
        int stored;          // the label's column the file holds once the window is closed
        bool staysFull;
    } cases[] = {
        {"Lancer", &exchange::Fimportr::Command2, "12", 12, false},
        {"Annuler", &exchange::Fimportr::Command1, "12", 12, false},
        {"Réinitialiser", &exchange::Fimportr::Command3, "7", 7, false},
        {"Annuler on a disk that stays full", &exchange::Fimportr::Command1, "12", 11, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exchange::ReceiptsLayout layout = exchange::ReadLayoutRow().value();
        layout.label = 11;
        exchange::WriteLayoutRow(layout);
        std::optional<testsupport::ScopedWriteFailure> full;
        Open([&](exchange::Fimportr &w) {
            // The first tick shows the layout stored: it comes before anything is typed.
            testsupport::WaitUntil([&w] { return w.Timer1->Interval() == 0; });
            w.Text[23]->SetText(file);
            w.Text[7]->SetText("12");
            full.emplace(testsupport::WriteFailure::DiskFull);
            testsupport::Press(w.*c.pressed);
            if (!c.staysFull)
                full.reset();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.ImportStep, 0);
            EXPECT_EQ(w.Text[7]->Text(), QLatin1String(c.shown));
        });
        full.reset();
        EXPECT_EQ(messages, QStringList(c.staysFull ? 2 : 1, refused));
        EXPECT_EQ(exchange::ReadLayoutRow()->label, c.stored);
    }
}

// Once a refused layout has kept the window open, the user types again (after a check on the
// layout saved meanwhile, or not): a new refusal keeps it open once more, what was typed in the
// boxes, rather than leave at once without it; the layout is saved at the close once there is
// room.
TEST_F(ReceiptsWindow, ALaterRefusalKeepsTheWindowOpenAgain)
{
    const QString file = WriteFile("bad.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                         Line("1", "2", "99999999", "", "10")}));
    const QString refused = QString::fromUtf8("Enregistrement impossible : disque plein !");
    exchange::AddLayoutRow();
    for (const bool checkedBetween : {false, true}) {
        SCOPED_TRACE(checkedBetween ? "the layout saved by a check between" : "typed again");
        std::optional<testsupport::ScopedWriteFailure> full;
        Open([&](exchange::Fimportr &w) {
            testsupport::WaitUntil([&w] { return w.Timer1->Interval() == 0; });
            w.Text[23]->SetText(file);
            w.Text[7]->SetText("12");
            full.emplace(testsupport::WriteFailure::DiskFull);
            testsupport::Press(w.Command1);
            ASSERT_TRUE(w.isVisible());
            if (checkedBetween) {
                full.reset();
                testsupport::Press(w.Command2);   // "Lancer": the layout saved, the file checked
                ASSERT_EQ(w.ImportStep, 1);
                testsupport::Press(w.Command4);   // back to the boxes
                full.emplace(testsupport::WriteFailure::DiskFull);
            }
            w.Text[7]->SetText("13");
            testsupport::Press(w.Command1);
            EXPECT_TRUE(w.isVisible()) << "the second refusal left at once";
            EXPECT_EQ(w.Text[7]->Text(), QLatin1String("13"));
            full.reset();
        });
        EXPECT_EQ(messages.count(refused), 2);
        EXPECT_EQ(exchange::ReadLayoutRow()->label, 13);
    }
}

// A dossier found damaged while the window is open (its database reopened after the check, and
// the check made at the opening finding it damaged) refuses the import as it refuses every write:
// the user reads the refusal once, as it comes, and nothing is imported.
TEST_F(ReceiptsWindow, AnImportRefusedByADamagedDossierIsToldOnce)
{
    const QString path = WriteFile("good.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                          Line("1", "2", "70600000", "", "10")}));
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString refused = app::WriteRefusedNotice(platform::ShownPath(file),
                                                    platform::db::WriteRefusal::Damaged);
    const QString folder = platform::ShownPath(QFileInfo(file).path());
    const QString found = app::DamageFoundNotice(platform::ShownPath(file), folder, true);
    expected = {{found, platform::MsgAnswer::OK}, {refused, platform::MsgAnswer::OK}};
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(path);
        testsupport::Press(w.Command2);
        ASSERT_EQ(w.ImportStep, 2);
        EXPECT_EQ(ReopenFoundDamaged(), file);
        testsupport::Press(w.Command2);   // "importer"
        EXPECT_EQ(w.ImportStep, 0);
    });
    EXPECT_EQ(messages, (QStringList{found, refused}));
    EXPECT_EQ(ReceiptLines().size(), 0u);
    EXPECT_EQ(StoredReceiptCounter(), 41);
}

// The keyboard: Enter in a column box presses the default button "Lancer"; while the grid covers
// the layout and file boxes Tab reaches none of them, and reaches them again once it goes; each
// check shows the grid from its first column.
TEST_F(ReceiptsWindow, TheKeyboardAndTheGridOfEachCheck)
{
    const QString path = WriteFile("bad.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                                         Line("1", "2", "99999999", "", "10")}));
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(path);
        testsupport::Activate(w);
        w.Text[5]->SetFocus();
        QTest::keyClick(w.Text[5], Qt::Key_Return);
        ASSERT_EQ(w.ImportStep, 1);
        ASSERT_TRUE(w.MgView->isVisibleTo(&w));

        const auto underGrid = [&](QWidget *f) {
            return f && (w.Frame2->isAncestorOf(f) || w.Frame4->isAncestorOf(f));
        };
        const auto tabs = [&](int count) {
            QSet<QWidget *> reached;
            for (int k = 0; k < count; ++k) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus)
                    break;
                reached.insert(focus);
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            return reached;
        };
        const QSet<QWidget *> withGrid = tabs(30);
        for (QWidget *f : withGrid)
            EXPECT_FALSE(underGrid(f)) << f->metaObject()->className() << " under the grid";
        EXPECT_TRUE(withGrid.contains(w.MgView));
        EXPECT_TRUE(withGrid.contains(w.Command2));

        // Scrolled sideways, then checked again: the grid is back at its first column.
        w.Mg->SetLeftCol(w.Mg->MaxLeftCol());
        ASSERT_GT(w.Mg->LeftCol(), w.Mg->FixedCols());
        testsupport::Press(w.Command2);   // "relancer"
        EXPECT_EQ(w.Mg->LeftCol(), w.Mg->FixedCols());
        EXPECT_EQ(w.MgView->horizontalScrollBar()->value(), 0);

        testsupport::Press(w.Command4);
        w.Command4->setFocus();
        const QSet<QWidget *> withoutGrid = tabs(40);
        EXPECT_TRUE(withoutGrid.contains(w.Text[1]));
        EXPECT_TRUE(withoutGrid.contains(w.Text[23]));
    });
}

TEST_F(ReceiptsWindow, ATitleLineCountChangedAfterAFailedCheckIsSeenByTheNext)
{
    // One title line only: with the default two, the first data line is taken for a title.
    const QString path = WriteFile(
        "one_title.csv",
        platform::ToAnsi("titre\r\n" + Line("1", "1", "51200000", "10", "") + "\r\n"
                         + Line("1", "2", "70600000", "", "10") + "\r\n"));
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(path);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 1);
        testsupport::Press(w.Command4);
        w.Combo1->SetListIndex(1);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 2);
    });
    EXPECT_EQ(exchange::ReadLayoutRow()->titleLines, 1);
}

TEST_F(ReceiptsWindow, TildeTypedInTheFileBoxIsTheHomeFolder)
{
    WriteFile("good.csv", FileBytes({Line("1", "1", "51200000", "10", ""),
                                     Line("1", "2", "70600000", "", "10")}));
    Open([&](exchange::Fimportr &w) {
        w.Text[23]->SetText(QStringLiteral("~/Facturation tavrin/D1/good.csv"));
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 2);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
}

}   // namespace
