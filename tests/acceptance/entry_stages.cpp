// The whole-year run's entry stages: the pieces of both journals typed month by month (one
// changed, one deleted), the receipts file of the billing imported, and the drafts validated.
#include "acceptance/whole_year.h"

#include "app/money.h"
#include "entry/month_chooser_window.h"
#include "entry/month_list_window.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"
#include "exchange/receipts_layout.h"
#include "exchange/receipts_window.h"
#include "platform/db/recordset.h"
#include "platform/system/codepage.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>

namespace acceptance {

// Types a new piece in the entry window and records its lines.
void WholeYear::TypePiece(entry::Secr &w, const Piece &p)
{
    // The piece number in Text5 is only read once the window is ready.
    WaitUntil([&w] { return w.WindowReady; });
    const int number = w.Text5->Text().toInt();
    // In the DP journal the account is debited and bank 512100 credited; every other journal has
    // the sides the other way round.
    const bool expense = QLatin1String(p.journal) == QLatin1String("DP");
    const QString amount = AmountText(p.cents);
    Type(w.Text6, QString::number(p.day));
    acceptance::Enter(w.Text6);
    // A model piece only types the model code INFO; the books still record p.account and p.cents
    // for it.
    if (p.how == Piece::Model) {
        Type(w.Text7, QStringLiteral("INFO"));
        testsupport::ChooseEntry(*w.Combo1, 3);
        Click(w.Command5);
    } else {
        Type(w.Text4, QLatin1String(p.label));
        testsupport::ChooseEntry(*w.Combo1, 3);
        Type(w.Text1[0], QLatin1String(p.account));
        // For receipts, Enter leaves the first line's debit cell empty so the amount lands in the
        // credit cell.
        if (!expense)
            acceptance::Enter(w.Text2[0]);
        Type(expense ? w.Text2[0] : w.Text3[0], amount);
        Type(w.Text1[1], QStringLiteral("512100"));
        // The S key in the second line's debit cell has to both balance and close the window,
        // since no button is clicked before the checks below.
        if (p.how == Piece::BalancedWithS) {
            QTest::keyClick(w.Text2[1], Qt::Key_S);
        } else {
            if (expense)
                acceptance::Enter(w.Text2[1]);
            Type(expense ? w.Text3[1] : w.Text2[1], amount);
            Click(w.Command5);
        }
    }
    EXPECT_TRUE(St().DialogResult) << p.label;
    EXPECT_FALSE(w.isVisible()) << p.label;
    const QString journal = QLatin1String(p.journal);
    const QDate date(2024, p.month, p.day);
    // Two book lines per piece with the same cents: the account on its journal's side and 512100
    // on the other.
    books << BookLine{journal, number, date, QLatin1String(p.account), expense, p.cents}
          << BookLine{journal, number, date, QStringLiteral("512100"), !expense, p.cents};
}

// Changes the amount of a two-line piece of the month list to `cents`.
void WholeYear::ChangePiece(entry::Fsais &list, int number, qint64 cents)
{
    // Command3 opens the entry window, whose handler types changedTo into both amount cells
    // because typing is null by then.
    SelectPiece(list, number);
    Click(list.Command3);
    for (BookLine &l : books) {
        if (l.journal == St().JournalCode && l.piece == number)
            l.cents = cents;
    }
}

// Deletes the last piece of the month list.
void WholeYear::DeletePiece(entry::Fsais &list, int number, testsupport::ScriptedUi &ui)
{
    SelectPiece(list, number);
    ui.expectMessage(QStringLiteral("Supprimer la dernière pièce ?"), platform::MsgAnswer::Yes);
    Click(list.Command4);
    // Removes both lines of the piece from the expected books.
    books.removeIf(
        [&](const BookLine &l) { return l.journal == St().JournalCode && l.piece == number; });
}

void WholeYear::SelectPiece(entry::Fsais &list, int number)
{
    // Row 0 holds titles; RowPiece maps a grid row to its piece number.
    for (int r = 1; r < list.Mg->Rows(); ++r) {
        if (list.List().RowPiece(r) == number) {
            testsupport::ClickCell(*list.MgView, r);
            return;
        }
    }
    FAIL() << "piece " << number << " is not listed";
}

// "Saisie": the pieces of one journal, month by month through the month chooser and the
// month list, leaving each month's drafts for the validation. In the expenses the first
// piece of February is changed, the last of March deleted.
void WholeYear::EnterJournal(const QString &journal)
{
    testsupport::ScriptedUi ui;
    // month is shared: the chooser loop sets it before each Command1 shows the month list, and it
    // ends at 4, checked after the run.
    int month = 0;
    // Tells the entry-window handler whether to type a new piece or change an existing one.
    const Piece *typing = nullptr;
    qint64 changedTo = 0;
    ui.onShow(QStringLiteral("Fsm"), [&](QWidget *widget) {
        auto &w = *qobject_cast<entry::Fsm *>(widget);
        // Unchecking keeps the model from being picked first, as TypePiece types its code instead.
        if (w.Check1->Value() == 1)
            Click(w.Check1);   // models are typed by their code, not picked first
        for (month = 1; month <= 3; ++month) {
            testsupport::ChooseEntry(*w.Combo1, month - 1);
            Click(w.Command1);
        }
        Click(w.Command2);
    });
    ui.onShow(QStringLiteral("Fsais"), [&](QWidget *widget) {
        auto &w = *qobject_cast<entry::Fsais *>(widget);
        WaitUntil([&w] { return w.GridReady; });
        QList<int> numbers;
        for (const Piece &p : Pieces) {
            if (journal == QLatin1String(p.journal) && p.month == month) {
                typing = &p;
                Click(w.Command2);
                // The piece just typed is the last of the books, so its number is collected for
                // the later change or deletion.
                numbers << books.last().piece;
            }
        }
        // Cleared so the next entry window, opened by ChangePiece, is treated as the change.
        typing = nullptr;
        if (journal == QLatin1String("DP") && month == 2) {
            // 5450 cents becomes the amount of both lines of the first February expense piece.
            changedTo = 5450;
            ChangePiece(w, numbers.first(), changedTo);
        }
        if (journal == QLatin1String("DP") && month == 3)
            DeletePiece(w, numbers.last(), ui);
        Click(w.Command1);
    });
    ui.onShow(QStringLiteral("Secr"), [&](QWidget *widget) {
        auto &w = *qobject_cast<entry::Secr *>(widget);
        if (typing) {
            TypePiece(w, *typing);
            return;
        }
        WaitUntil([&w] { return w.WindowReady; });
        const QString amount = AmountText(changedTo);
        Type(w.Text2[0], amount);
        Type(w.Text3[1], amount);
        Click(w.Command5);
    });
    ui.onShow(QStringLiteral("Farrete"), [](QWidget *widget) {
        // "Non" closes the month without validating, leaving its drafts for ValidateAllMonths.
        Click(qobject_cast<entry::Farrete *>(widget)->Command1);   // "Non"
    });
    acceptance::Choose(main->mnusais,
                       journal == QLatin1String("DP") ? main->mnusaisd : main->mnusaisr);
    EXPECT_EQ(month, 4);
}

// "Importer (Recettes)": a small receipts file of the billing, checked, then imported as
// drafts of the receipts journal.
void WholeYear::ImportReceipts()
{
    const QString folder = exchange::ReceiptsFolder(St().DossierCode);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two title lines lead the file.
    QStringList lines{QStringLiteral("titre 1"), QStringLiteral("titre 2")};
    int piece = 0;
    for (const ImportedPiece &p : Imported) {
        ++piece;
        const QString amount = QString::number(p.euros);
        // Side 0 is bank 512100 with the amount in the debit column; side 1 is the piece's account
        // with it in the credit column.
        for (int side = 0; side < 2; ++side) {
            lines << QStringList{QStringLiteral("RC"),
                                 QString::number(piece),
                                 QString::number(side + 1),
                                 QStringLiteral("20240401"),
                                 side ? QLatin1String(p.account) : QStringLiteral("512100"),
                                 QStringLiteral("FA%1").arg(piece),
                                 QLatin1String(p.label),
                                 side ? QString() : amount,
                                 side ? amount : QString(),
                                 QLatin1String(p.paid),
                                 QStringLiteral("3"),
                                 QStringLiteral("Virement"),
                                 QString()}
                         .join(u';');
        }
        const QDate paid = QDate::fromString(QLatin1String(p.paid), QStringLiteral("yyyyMMdd"));
        // Piece 0 because the number is only known after the import; the FEC check uses only the
        // count, sides and cents of the books.
        books << BookLine{QStringLiteral("RC"),     0,    paid,
                          QStringLiteral("512100"), true, p.euros * 100}
              << BookLine{QStringLiteral("RC"),     0,     paid,
                          QLatin1String(p.account), false, p.euros * 100};
    }
    QFile file(QDir(folder).filePath(QStringLiteral("ECR2_0001.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The empty last element makes the joined text end with CRLF.
    lines << QString();
    file.write(platform::ToAnsi(lines.join(QStringLiteral("\r\n"))));
    file.close();

    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Fimportr"), [&](QWidget *widget) {
        auto &w = *static_cast<exchange::Fimportr *>(widget);
        // Waits until the window's file list holds one record before checking the file name.
        WaitUntil([] { return St().RsFic->RecordCount() == 1; });
        QTest::qWait(10);
        EXPECT_EQ(w.Text[23]->Text(), file.fileName());
        // The first click runs the check and turns the button into "importer"; the second imports
        // and turns it back to "Lancer".
        Click(w.Command2);   // the check
        EXPECT_EQ(w.Command2->Caption(), QStringLiteral("importer"));
        Click(w.Command2);   // the import
        EXPECT_EQ(w.Command2->Caption(), QStringLiteral("Lancer"));
        Click(w.Command1);
    });
    ui.expectMessage(QStringLiteral("Importation terminée : 2 pièce(s), 4 ligne(s) en "
                                    "brouillard (pièces 7 à 8)."));
    acceptance::ClickBar(main->menuBar(), main->mnuimport);
    EXPECT_EQ(ui.shown(), QStringList{QStringLiteral("Fimportr")});
}

// "Validation des écritures en brouillard": every month of both journals at today's date.
void WholeYear::ValidateAllMonths()
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Farreteg"), [](QWidget *widget) {
        auto &w = *qobject_cast<entry::Farreteg *>(widget);
        // Three months are listed in each list, one per month typed; the validation date field
        // must read 12/04/2024.
        EXPECT_EQ(w.List1->ListCount(), 3);
        EXPECT_EQ(w.List2->ListCount(), 3);
        EXPECT_EQ(w.Text1->Text(), QStringLiteral("12/04/2024"));
        Click(w.Command2);
    });
    ui.expectMessage(QStringLiteral("Confirmer l'arrêté des écritures"), platform::MsgAnswer::Yes);
    ui.expectMessage(QStringLiteral("arrêté OK"));
    acceptance::Choose(main->mnusais, main->mnuvb);
}

}   // namespace acceptance
