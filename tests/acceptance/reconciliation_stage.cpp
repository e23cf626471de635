// The whole-year run's bank reconciliation: the bank account, its statements and a bank-only
// line recorded, a late receipt dragged to the next statement, and what the workspace shows
// checked against the books as typed.
#include "acceptance/whole_year.h"

#include "app/money.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_accounts_window.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "refdata/chart_of_accounts_window.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"

#include <algorithm>

namespace acceptance {

// "Rapprochement bancaire": the bank account put under reconciliation, the opening balance
// and two statements recorded, a cheque of last year added as a bank-only line, and a
// receipt that the bank credited late dragged with the mouse to the next statement. The
// workspace is opened a second time to find what it stored.
void WholeYear::ReconcileBank()
{
    testsupport::ScriptedUi ui;
    int opened = 0;
    ui.onShow(QStringLiteral("Frapb1"), [&](QWidget *widget) {
        auto &w = *qobject_cast<bankrec::Frapb1 *>(widget);
        Click(w.Command3);   // "Ajouter"
        EXPECT_EQ(w.Mg->TextMatrix(w.Mg->Row(), 0), QStringLiteral("512100"));
        Click(w.Command1);   // "Continuer": the statements are recorded
        Click(w.Command1);   // and once more, to find them again
        Click(w.Command2);
    });
    ui.onShow(QStringLiteral("Frapb1i"), [](QWidget *widget) {
        auto &d = *qobject_cast<bankrec::Frapb1i *>(widget);
        Click(d.Command3);   // "Rechercher" in the chart
        EXPECT_TRUE(d.Label4->Caption().startsWith(QStringLiteral("512100 ")))
            << d.Label4->Caption().toStdString();
        Click(d.Command1);
    });
    ui.onShow(QStringLiteral("Plancp"), [](QWidget *widget) {
        auto &w = *qobject_cast<refdata::Plancp *>(widget);
        WaitUntil([&w] { return w.GridReady; });
        int row = 0;
        for (int r = 1; r < w.Mg->Rows() && !row; ++r)
            row = w.Mg->TextMatrix(r, 0).endsWith(QLatin1String(" 512100")) ? r : 0;
        ASSERT_GT(row, 0);
        testsupport::ClickCell(*w.MgView, row);
        Click(w.Command1);   // "OK"
    });
    int statement = 0;
    ui.onShow(QStringLiteral("Frapb1m"), [&statement](QWidget *widget) {
        auto &d = *qobject_cast<bankrec::Frapb1m *>(widget);
        const Statement &st = Statements[statement];
        if (statement == 0) {
            EXPECT_FALSE(d.Text2->isEnabled());
            EXPECT_EQ(d.Text2->Text(), QStringLiteral("31/12/2023"));
        } else {
            EXPECT_EQ(d.Label1->Caption(),
                      QStringLiteral("Solde sur le relevé bancaire N° %1").arg(statement));
            Type(d.Text2, st.date.toString(QStringLiteral("ddMMyyyy")));
        }
        Type(d.Text3, AmountText(st.cents));
        Click(d.Option1[1]);   // "Solde Créditeur"
        Click(d.Command1);
        ++statement;
    });
    ui.onShow(QStringLiteral("Frapb2m"), [](QWidget *widget) {
        auto &d = *qobject_cast<bankrec::Frapb2m *>(widget);
        Type(d.Text2, PriorYearChequeDate.toString(QStringLiteral("ddMMyyyy")));
        Type(d.Text3, AmountText(PriorYearChequeCents));
        Click(d.Option1[0]);   // "débit": money out
        Click(d.Command1);
    });
    ui.onShow(QStringLiteral("Frapb2"), [&](QWidget *widget) {
        auto &w = *qobject_cast<bankrec::Frapb2 *>(widget);
        if (opened++ == 0) {
            for (int i = 0; i < 3; ++i)
                Click(w.Command3);   // "Ajouter un relevé"
            EXPECT_EQ(statement, 3);
            testsupport::ClickCell(*w.MgView, RowWithText(*w.Mg, 1, "05/01/2024"));
            Click(w.Command8);         // "Ecriture relevé sur exercice - 1"
            ExpectReconciliation(w);   // the late receipt still in January's lines
            MoveLateReceipt(w);
        }
        ExpectReconciliation(w);
        Click(w.Command2);   // "Terminer"
    });
    acceptance::Choose(main->mnusais, main->mnupoint);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(ui.shown(), (QStringList{"Frapb1", "Frapb1i", "Plancp", "Frapb2", "Frapb1m",
                                       "Frapb1m", "Frapb1m", "Frapb2m", "Frapb2"}));
}

// The first row whose column `col` reads `text`; 0 when none does.
int WholeYear::RowWithText(const platform::FlexGrid &g, int col, const QString &text)
{
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, col) == text)
            return r;
    }
    ADD_FAILURE() << "no row shows " << text.toStdString();
    return 0;
}

// The late receipt, carried with the mouse onto the row of statement 2: it lands at the end
// of that statement's lines, at its date, moved and not seen.
void WholeYear::MoveLateReceipt(bankrec::Frapb2 &w)
{
    const Piece &piece = *std::find_if(std::begin(Pieces), std::end(Pieces),
                                       [](auto &p) { return qstrcmp(p.label, LateReceipt) == 0; });
    const QDate typed(2024, piece.month, piece.day);
    const auto late = std::find_if(books.begin(), books.end(), [&typed](const BookLine &l) {
        return l.account == QLatin1String("512100") && l.journal == QLatin1String("RC")
               && l.date == typed;
    });
    ASSERT_NE(late, books.end());
    const platform::FlexGrid &g = *w.Mg;
    int from = 0;
    for (int r = 1; r < g.Rows() && !from; ++r) {
        if (g.TextMatrix(r, 4).startsWith(QStringLiteral("Rec.  %1 [").arg(late->piece)))
            from = r;
    }
    ASSERT_GT(from, 0) << LateReceipt;
    EXPECT_EQ(g.TextMatrix(from, 0), QStringLiteral(" 1"));
    const int to = RowWithText(g, 0, QStringLiteral("N° 2"));
    testsupport::DragRow(*w.MgView, from, to);
    late->bankDate = Statements[2].date;
    const int landed = to - 1;
    EXPECT_EQ(g.Row(), landed);
    EXPECT_EQ(g.TextMatrix(landed, 0), QStringLiteral(" 2"));
    EXPECT_EQ(g.TextMatrix(landed, 1), QStringLiteral("29/02/2024"));
    EXPECT_TRUE(g.TextMatrix(landed, 4).startsWith(QStringLiteral("Rec.  %1 [").arg(late->piece)));
    EXPECT_EQ(g.TextMatrix(landed, 5), QStringLiteral("non vu - déplacé"));
}

// Money on the bank account, in its favour positive: the books' lines up to a bank date,
// the opening balance and the bank-only line included.
qint64 WholeYear::BooksAtBank(const QDate &upTo) const
{
    qint64 cents = Statements[0].cents;
    for (const BookLine &l : books) {
        if (l.account == QLatin1String("512100") && l.bankDate <= upTo)
            cents += l.debit ? l.cents : -l.cents;
    }
    if (PriorYearChequeDate <= upTo)
        cents -= PriorYearChequeCents;
    return cents;
}

// What the workspace shows under each statement (the books' balance at its date and the
// difference bank minus books, in its Compta row and in its panel once clicked), and the
// lines after the last statement in the closing row.
void WholeYear::ExpectReconciliation(bankrec::Frapb2 &w)
{
    const platform::FlexGrid &g = *w.Mg;
    const auto signedText = [](qint64 cents) {
        return cents < 0 ? QLatin1Char('-') + AmountText(-cents) : AmountOrEmpty(cents);
    };
    for (int n = 1; n <= 2; ++n) {
        const int row = RowWithText(g, 0, QStringLiteral("N° %1").arg(n));
        ASSERT_GT(row, 0);
        EXPECT_EQ(g.TextMatrix(row, 3), AmountText(Statements[n].cents));
        const qint64 books = BooksAtBank(Statements[n].date);
        const qint64 difference = Statements[n].cents - books;
        EXPECT_EQ(g.TextMatrix(row + 1, 0), QStringLiteral("Compta"));
        EXPECT_EQ(g.TextMatrix(row + 1, books < 0 ? 2 : 3), AmountText(std::abs(books)));
        EXPECT_EQ(g.TextMatrix(row + 1, 4), signedText(difference)) << "statement " << n;
        testsupport::ClickCell(*w.MgView, row);
        EXPECT_EQ(w.Frame1->Caption(), QStringLiteral("Relevé N°  %1").arg(n));
        EXPECT_EQ(w.Label16->isVisible(), difference != 0) << "statement " << n;
        if (difference != 0) {
            EXPECT_EQ(w.Label16->Caption(),
                      QStringLiteral("Ecart Cpt-Banq = ") + signedText(difference));
        }
    }
    EXPECT_EQ(w.Text15->Text(), AmountText(PriorYearChequeCents));
    EXPECT_EQ(w.Label18->Caption(), QStringLiteral("D"));
    const qint64 after = BooksAtBank(QDate(2024, 12, 31)) - BooksAtBank(Statements[2].date);
    const int closing = g.Rows() - 1;
    EXPECT_EQ(g.TextMatrix(closing, 5), QStringLiteral("solde EX / EX+1"));
    EXPECT_EQ(g.TextMatrix(closing, 4), signedText(-after));
}

}   // namespace acceptance
