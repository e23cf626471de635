// A whole year through the program's own windows, from a fresh base folder made from the
// delivered templates: the password and the login, a dossier, its identity, the fiscal year, two
// accounts and a voucher model, the pieces of three months, a receipts file, the validation, the
// bank reconciliation against two statements, the year's close and its FEC; then the checks of
// what the windows show, computed here from what was typed, and a restart on the same folder
// that finds everything again.
#include "acceptance/person.h"

#include "app/startup.h"
#include "app/windows/dossiers.h"
#include "app/windows/identity.h"
#include "app/windows/login.h"
#include "app/windows/main_window.h"
#include "app/windows/welcome.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_accounts_window.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "entry/month_chooser.h"
#include "entry/month_list.h"
#include "entry/validation.h"
#include "entry/voucher_entry.h"
#include "exchange/fec_window.h"
#include "exchange/receipts_layout.h"
#include "exchange/receipts_window.h"
#include "platform/db/recordset.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "program/all_windows.h"
#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts.h"
#include "refdata/fiscal_year_dialog.h"
#include "refdata/fiscal_year_list.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_list.h"
#include "support/app_fixture.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"
#include "ledgers/journal_window.h"
#include "ledgers/ledger_window.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/tax_line_list.h"
#include "taxreturn/tax_return_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <QPointer>

namespace {

using acceptance::Type;
using acceptance::WaitUntil;
using app::St;

const QString Password = QStringLiteral("tav24");
const QString DossierName = QStringLiteral("Cabinet Lune");
const QString Siren = QStringLiteral("732829320");

// An account the run adds, with the 2035-A line it feeds as the line list shows it.
struct NewAccount {
    const char *number;
    const char *label;
    const char *line;
    const char *lineRow;
};
const NewAccount Accounts[] = {{"606800", "FOURNITURES INFORMATIQUES", "27", "27 "},
                               {"706300", "HONORAIRES EXPERTISES", "01AA", "1 AA"}};

// One line of the books as the run typed it.
struct BookLine {
    QString journal;
    int piece = 0;
    QDate date;
    QString account;
    bool debit = false;
    qint64 cents = 0;
    QDate bankDate = date;   // where the bank shows a line of the bank account
};

// A piece of two lines: the account of its journal's side, and the bank on the other side.
struct Piece {
    const char *journal;
    int month;
    int day;
    const char *label;
    const char *account;
    qint64 cents;
    enum How { Typed, BalancedWithS, Model } how = Typed;
};

QString AmountText(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString AmountOrEmpty(qint64 cents)
{
    return cents ? AmountText(cents) : QString();
}

struct Sides {
    qint64 debit = 0;
    qint64 credit = 0;
    qint64 Balance() const { return std::abs(debit - credit); }
};

// The 2035-A line each account of the run feeds; receipts lines first.
const QHash<QString, QString> ReturnLines{{"706100", "01AA"}, {"706300", "01AA"},
                                          {"613200", "15BF"}, {"606100", "20"},
                                          {"606400", "27"},   {"606800", "27"}};

// The pieces of the run, in the order they are typed (each month of the expenses, then of the
// receipts). The last expense piece of March is deleted; the first of February changed.
const Piece Pieces[] = {
    {"DP", 1, 5, "LOYER JANVIER", "613200", 80000, Piece::BalancedWithS},
    {"DP", 1, 20, "", "606800", 25000, Piece::Model},
    {"DP", 2, 10, "FOURNITURES", "606400", 4550},
    {"DP", 2, 25, "EDF", "606100", 12000},
    {"DP", 3, 8, "LOYER MARS", "613200", 80000},
    {"DP", 3, 28, "ERREUR", "606300", 1000},
    {"RC", 1, 12, "HONORAIRES DUPONT", "706100", 150000},
    {"RC", 1, 26, "EXPERTISE MARTIN", "706300", 90000},
    {"RC", 2, 14, "HONORAIRES DURAND", "706100", 70000},
    {"RC", 2, 27, "HONORAIRES PETIT", "706100", 35000},
    {"RC", 3, 9, "EXPERTISE LEROY", "706300", 120000},
    {"RC", 3, 22, "HONORAIRES MOREAU", "706100", 45000},
};

// The receipts file of the billing: pieces of the bank against a fee account, with the day
// they were paid.
struct ImportedPiece {
    const char *paid;
    const char *account;
    const char *label;
    qint64 euros;
};
const ImportedPiece Imported[] = {{"20240215", "706100", "Bernard, Paul", 420},
                                  {"20240318", "706300", "Roux, Anne", 380}};

// The bank's statements of the bank account as printed: the opening balance of the year, then
// January and February, each in the account's favour ("créditeur"). February's balance is short
// of the books by bank charges that nobody has entered yet.
struct Statement {
    QDate date;
    qint64 cents;
};
const Statement Statements[] = {{QDate(2023, 12, 31), 200000},
                                {QDate(2024, 1, 31), 230000},
                                {QDate(2024, 2, 29), 448310}};

// The bank-only line: a cheque written last year that the bank paid on 4 January.
const QDate PriorYearChequeDate(2024, 1, 4);
const qint64 PriorYearChequeCents = 15000;

// The receipt the bank credited only in February, dragged to that statement.
const char *const LateReceipt = "EXPERTISE MARTIN";

class WholeYear : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        platform::hooks().today = [] { return QDate(2024, 4, 12); };
        program::RegisterEveryWindow();
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    }

    void TearDown() override
    {
        Quit();
        testsupport::AppFixture::TearDown();
    }

    // Closes the main window as the user does, which ends the run (closing the working year
    // first when one is open).
    void Quit()
    {
        if (!main)
            return;
        testsupport::ScriptedUi ui;
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program's start up to the main window. The first start defines the password and adds
    // the dossier; a later one logs in and chooses it.
    void Start(bool first)
    {
        testsupport::ScriptedUi ui;
        if (first) {
            ui.onShow(QStringLiteral("Frmmp"), [](QWidget *widget) {
                auto &w = *qobject_cast<app::Frmmp *>(widget);
                Type(w.Text1, Password);
                acceptance::Click(w.Command1);
            });
        }
        ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmLogin *>(widget);
            QTest::qWait(50);   // the definition comes first on a first start
            Type(w.txtPassword, Password.toUpper());
            acceptance::Click(w.cmdOK);
        });
        ui.onShow(QStringLiteral("Accueil"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Accueil *>(widget);
            acceptance::WaitUntil([&w] { return w.Command1->Enabled(); });
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            Type(w.Text1, QStringLiteral("lune"));
            Type(w.Text3, DossierName);
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("frmdos"), [first](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdos *>(widget);
            QTest::qWait(20);
            if (first)
                acceptance::Click(w.Command3);
            ASSERT_EQ(w.List1->ListCount(), 1);
            testsupport::ClickEntry(*w.List1, 0);
            acceptance::Click(w.Command1);
        });
        main = app::Main();
        ASSERT_TRUE(main);
        ASSERT_TRUE(main->isVisible());
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité Tavrin : ") + DossierName);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('|').toStdString();
    }

    // "Raison sociale": the practitioner's name and SIREN.
    void SetIdentity()
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Frs"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Frs *>(widget);
            Type(w.nom, QStringLiteral("Dr Lune"));
            Type(w.Text3, Siren);
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnuenv, main->mnurs);
        ASSERT_EQ(ui.shown(), QStringList{QStringLiteral("Frs")});
    }

    // "Choix de l'exercice": the year chosen as the working year, created first from the
    // proposal when `create`.
    void OpenYear(bool create)
    {
        testsupport::ScriptedUi ui;
        if (yearClosed)
            ui.expectMessage(QStringLiteral("Attention : exercice clôturé !"));
        ui.onShow(QStringLiteral("Lexon"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lexon *>(widget);
            EXPECT_EQ(w.Text5->Text(), QStringLiteral("2024"));
            acceptance::Click(w.Command1);
        });
        ui.onShow(QStringLiteral("Lexo"), [create](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lexo *>(widget);
            if (create)
                acceptance::Click(w.Command3);
            ASSERT_EQ(w.Mg->TextMatrix(1, 0), QStringLiteral("2024"));
            testsupport::ClickCell(*w.MgView, 1);
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnufic, main->mnuexo);
        ASSERT_TRUE(St().FiscalYearOpen);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité : exercice 2024"));
    }

    // "Plan comptable": two accounts, each linked to its 2035-A line through the line list.
    void AddAccounts()
    {
        testsupport::ScriptedUi ui;
        int next = 0;
        ui.onShow(QStringLiteral("Plancp"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Plancp *>(widget);
            acceptance::WaitUntil([&w] { return w.GridReady; });
            for (int i = 0; i < 2; ++i)
                acceptance::Click(w.Command3);
            acceptance::Click(w.Command6);
        });
        ui.onShow(QStringLiteral("plancpm"), [&next](QWidget *widget) {
            auto &d = *qobject_cast<refdata::plancpm *>(widget);
            acceptance::WaitUntil([&d] { return d.DialogReady; });
            const NewAccount &a = Accounts[next++];
            Type(d.Text1, QLatin1String(a.number));
            Type(d.Text3, QString::fromUtf8(a.label));
            acceptance::Click(d.Command4);
            EXPECT_EQ(d.Label2->Caption(), QLatin1String(a.line));
            acceptance::Click(d.Command1);
        });
        ui.onShow(QStringLiteral("L2035"), [&next](QWidget *widget) {
            auto &w = *qobject_cast<taxreturn::L2035 *>(widget);
            acceptance::WaitUntil([&w] { return w.GridReady; });
            const QString row = QLatin1String(Accounts[next - 1].lineRow);
            for (int r = 1; r < w.Mg->Rows(); ++r) {
                if (w.Mg->TextMatrix(r, 0) == row)
                    testsupport::ClickCell(*w.MgView, r);
            }
            acceptance::Click(w.Command1);
        });
        acceptance::Choose(main->mnuparam, main->mnuplanc);
        EXPECT_EQ(next, 2);
    }

    // "Ecritures type": a model of the expenses, a supply paid from the bank.
    void AddModel()
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Lect"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lect *>(widget);
            acceptance::Click(w.Command3);
            acceptance::Click(w.Command6);
        });
        ui.onShow(QStringLiteral("Lects"), [](QWidget *widget) {
            auto &d = *qobject_cast<refdata::Lects *>(widget);
            Type(d.Text4, QStringLiteral("INFO"));
            Type(d.Text5, QStringLiteral("MATERIEL INFORMATIQUE"));
            testsupport::ChooseEntry(*d.Combo1, 2);   // the expenses
            Type(d.Text1[0], QStringLiteral("606800"));
            Click(d.Option[0][0]);
            Type(d.Text2[0], QStringLiteral("250.00"));
            Type(d.Text1[1], QStringLiteral("512100"));
            Click(d.Option[1][1]);
            Type(d.Text3[1], QStringLiteral("250.00"));
            acceptance::Click(d.Command1);
        });
        acceptance::Choose(main->mnuparam, main->mnuect);
    }


    // Types a new piece in the entry window and records its lines.
    void TypePiece(entry::Secr &w, const Piece &p)
    {
        WaitUntil([&w] { return w.WindowReady; });
        const int number = w.Text5->Text().toInt();
        const bool expense = QLatin1String(p.journal) == QLatin1String("DP");
        const QString amount = AmountText(p.cents);
        Type(w.Text6, QString::number(p.day));
        acceptance::Enter(w.Text6);
        if (p.how == Piece::Model) {
            Type(w.Text7, QStringLiteral("INFO"));
            testsupport::ChooseEntry(*w.Combo1, 3);
            Click(w.Command5);
        } else {
            Type(w.Text4, QLatin1String(p.label));
            testsupport::ChooseEntry(*w.Combo1, 3);
            Type(w.Text1[0], QLatin1String(p.account));
            if (!expense)
                acceptance::Enter(w.Text2[0]);
            Type(expense ? w.Text2[0] : w.Text3[0], amount);
            Type(w.Text1[1], QStringLiteral("512100"));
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
        books << BookLine{journal, number, date, QLatin1String(p.account), expense, p.cents}
              << BookLine{journal, number, date, QStringLiteral("512100"), !expense, p.cents};
    }

    // Changes the amount of a two-line piece of the month list to `cents`.
    void ChangePiece(entry::Fsais &list, int number, qint64 cents)
    {
        SelectPiece(list, number);
        Click(list.Command3);
        for (BookLine &l : books) {
            if (l.journal == St().JournalCode && l.piece == number)
                l.cents = cents;
        }
    }

    // Deletes the last piece of the month list.
    void DeletePiece(entry::Fsais &list, int number, testsupport::ScriptedUi &ui)
    {
        SelectPiece(list, number);
        ui.expectMessage(QStringLiteral("Supprimer la dernière pièce ?"), platform::MsgAnswer::Yes);
        Click(list.Command4);
        books.removeIf([&](const BookLine &l) {
            return l.journal == St().JournalCode && l.piece == number;
        });
    }

    static void SelectPiece(entry::Fsais &list, int number)
    {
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
    void EnterJournal(const QString &journal)
    {
        testsupport::ScriptedUi ui;
        int month = 0;
        const Piece *typing = nullptr;
        qint64 changedTo = 0;
        ui.onShow(QStringLiteral("Fsm"), [&](QWidget *widget) {
            auto &w = *qobject_cast<entry::Fsm *>(widget);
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
                    numbers << books.last().piece;
                }
            }
            typing = nullptr;
            if (journal == QLatin1String("DP") && month == 2) {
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
            Click(qobject_cast<entry::Farrete *>(widget)->Command1);   // "Non"
        });
        acceptance::Choose(main->mnusais, journal == QLatin1String("DP") ? main->mnusaisd
                                                                        : main->mnusaisr);
        EXPECT_EQ(month, 4);
    }

    // "Importer (Recettes)": a small receipts file of the billing, checked, then imported as
    // drafts of the receipts journal.
    void ImportReceipts()
    {
        const QString folder = exchange::ReceiptsFolder(St().DossierCode);
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList lines{QStringLiteral("titre 1"), QStringLiteral("titre 2")};
        int piece = 0;
        for (const ImportedPiece &p : Imported) {
            ++piece;
            const QString amount = QString::number(p.euros);
            for (int side = 0; side < 2; ++side) {
                lines << QStringList{QStringLiteral("RC"), QString::number(piece),
                                     QString::number(side + 1), QStringLiteral("20240401"),
                                     side ? QLatin1String(p.account) : QStringLiteral("512100"),
                                     QStringLiteral("FA%1").arg(piece), QLatin1String(p.label),
                                     side ? QString() : amount, side ? amount : QString(),
                                     QLatin1String(p.paid), QStringLiteral("3"),
                                     QStringLiteral("Virement"), QString()}
                             .join(u';');
            }
            const QDate paid =
                QDate::fromString(QLatin1String(p.paid), QStringLiteral("yyyyMMdd"));
            books << BookLine{QStringLiteral("RC"), 0, paid, QStringLiteral("512100"), true,
                              p.euros * 100}
                  << BookLine{QStringLiteral("RC"), 0, paid, QLatin1String(p.account), false,
                              p.euros * 100};
        }
        QFile file(QDir(folder).filePath(QStringLiteral("ECR2_0001.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lines << QString();
        file.write(platform::ToAnsi(lines.join(QStringLiteral("\r\n"))));
        file.close();

        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Fimportr"), [&](QWidget *widget) {
            auto &w = *static_cast<exchange::Fimportr *>(widget);
            WaitUntil([] { return St().RsFic->RecordCount() == 1; });
            QTest::qWait(10);
            EXPECT_EQ(w.Text[23]->Text(), file.fileName());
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
    void ValidateAllMonths()
    {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("Farreteg"), [](QWidget *widget) {
            auto &w = *qobject_cast<entry::Farreteg *>(widget);
            EXPECT_EQ(w.List1->ListCount(), 3);
            EXPECT_EQ(w.List2->ListCount(), 3);
            EXPECT_EQ(w.Text1->Text(), QStringLiteral("12/04/2024"));
            Click(w.Command2);
        });
        ui.expectMessage(QStringLiteral("Confirmer l'arrêté des écritures"),
                         platform::MsgAnswer::Yes);
        ui.expectMessage(QStringLiteral("arrêté OK"));
        acceptance::Choose(main->mnusais, main->mnuvb);
    }

    // "Rapprochement bancaire": the bank account put under reconciliation, the opening balance
    // and two statements recorded, a cheque of last year added as a bank-only line, and a
    // receipt that the bank credited late dragged with the mouse to the next statement. The
    // workspace is opened a second time to find what it stored.
    void ReconcileBank()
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
                Click(w.Command8);   // "Ecriture relevé sur exercice - 1"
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
    static int RowWithText(const platform::FlexGrid &g, int col, const QString &text)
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
    void MoveLateReceipt(bankrec::Frapb2 &w)
    {
        const Piece &piece = *std::find_if(std::begin(Pieces), std::end(Pieces), [](auto &p) {
            return qstrcmp(p.label, LateReceipt) == 0;
        });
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
        EXPECT_TRUE(g.TextMatrix(landed, 4).startsWith(QStringLiteral("Rec.  %1 [")
                                                            .arg(late->piece)));
        EXPECT_EQ(g.TextMatrix(landed, 5), QStringLiteral("non vu - déplacé"));
    }

    // Money on the bank account, in its favour positive: the books' lines up to a bank date,
    // the opening balance and the bank-only line included.
    qint64 BooksAtBank(const QDate &upTo) const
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
    void ExpectReconciliation(bankrec::Frapb2 &w)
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

    // "Fermer" closes the working year; "Choix de l'exercice" then generates the FEC of the
    // year from the list and closes the year for good.
    void CloseYearAndGenerateFec()
    {
        testsupport::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("fermer l'exercice en cours ?"), platform::MsgAnswer::Yes);
        acceptance::ClickBar(main->menuBar(), main->mnuferm);
        ASSERT_FALSE(St().FiscalYearOpen);
        ASSERT_TRUE(main->isVisible());

        ui.onShow(QStringLiteral("Lexo"), [](QWidget *widget) {
            auto &w = *qobject_cast<refdata::Lexo *>(widget);
            ASSERT_EQ(w.Mg->TextMatrix(1, 0), QStringLiteral("2024"));
            testsupport::ClickCell(*w.MgView, 1);
            Click(w.Command6);
            EXPECT_TRUE(w.Label16->isVisibleTo(&w));   // closed
            Click(w.Command2);
        });
        ui.onShow(QStringLiteral("Fecgen"), [](QWidget *widget) {
            auto &w = *static_cast<exchange::Fecgen *>(widget);
            QTest::qWait(20);   // past the draft check
            Click(w.Check1);
            Click(w.Command1);
        });
        ui.expectMessage(QStringLiteral("Fichiers générés Ok"));
        acceptance::Choose(main->mnufic, main->mnuexo);
        EXPECT_EQ(ui.shown(), (QStringList{QStringLiteral("Lexo"), QStringLiteral("Fecgen")}));
        yearClosed = true;
    }

    // The FEC file: a line for each line typed or imported, each piece balanced, and the
    // debits and the credits both equal to the books' total.
    void ExpectFecTellsTheBooks()
    {
        QFile file(QDir(platform::NativePath(St().BaseFolder)).filePath(St().FecFileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringList lines = platform::FromAnsi(file.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.takeLast().isEmpty());
        lines.removeFirst();   // the titles
        EXPECT_EQ(lines.size(), books.size());
        const auto cents = [](const QString &text) {
            const double euros = QString(text).replace(u',', u'.').toDouble();
            return text.isEmpty() ? 0 : qRound64(euros * 100);
        };
        QMap<QString, qint64> pieceBalance;
        qint64 debit = 0;
        qint64 credit = 0;
        for (const QString &line : lines) {
            const QStringList f = line.split(u'|');
            ASSERT_GE(f.size(), 13) << line.toStdString();
            debit += cents(f[11]);
            credit += cents(f[12]);
            pieceBalance[f[0] + u'/' + f[8]] += cents(f[11]) - cents(f[12]);
        }
        for (auto it = pieceBalance.cbegin(); it != pieceBalance.cend(); ++it)
            EXPECT_EQ(it.value(), 0) << it.key().toStdString();
        EXPECT_EQ(pieceBalance.size(), books.size() / 2);
        qint64 sum = 0;
        for (const BookLine &l : books)
            sum += l.debit ? l.cents : 0;
        EXPECT_EQ(debit, sum);
        EXPECT_EQ(credit, sum);
    }

    // The grid of a view window opened from the "Voir" menu, cell by cell, once built.
    template <typename Window>
    QList<QStringList> View(QAction *item, const QString &name,
                            std::function<bool(Window &)> built = {})
    {
        testsupport::ScriptedUi ui;
        QList<QStringList> cells;
        ui.onShow(name, [&cells, built](QWidget *widget) {
            auto &w = *qobject_cast<Window *>(widget);
            WaitUntil([&w, built] { return w.GridReady && (!built || built(w)); });
            for (int r = 0; r < w.Mg->Rows(); ++r) {
                QStringList row;
                for (int c = 0; c < w.Mg->Cols(); ++c)
                    row << w.Mg->TextMatrix(r, c);
                cells << row;
            }
            Click(w.Command1);
        });
        acceptance::Choose(main->mnuvoir, item);
        EXPECT_EQ(ui.shown(), QStringList{name});
        return cells;
    }

    // Totals of the books as typed, by account, and for a journal.
    QMap<QString, Sides> AccountSides() const
    {
        QMap<QString, Sides> sides;
        for (const BookLine &l : books)
            (l.debit ? sides[l.account].debit : sides[l.account].credit) += l.cents;
        return sides;
    }

    qint64 JournalTotal(const QString &journal) const
    {
        qint64 total = 0;
        for (const BookLine &l : books)
            total += l.journal == journal && l.debit ? l.cents : 0;
        return total;
    }

    // The 2035-A's result in whole euros: each line's total rounded, receipts minus expenses.
    qint64 ReturnResult() const
    {
        QMap<QString, qint64> perLine;
        for (const BookLine &l : books) {
            if (ReturnLines.contains(l.account))
                perLine[ReturnLines[l.account]] += l.debit ? -l.cents : l.cents;
        }
        qint64 euros = 0;
        for (auto it = perLine.cbegin(); it != perLine.cend(); ++it)
            euros += (it.value() < 0 ? -1 : 1) * ((std::abs(it.value()) + 50) / 100);
        return euros;
    }

    // The journals, the general ledger, the balance and the 2035-A tell the books' story.
    void ExpectViewsTellTheBooks()
    {
        for (const auto &[item, journal] : {std::pair{main->mnuvdep, QStringLiteral("DP")},
                                            std::pair{main->mnuvrec, QStringLiteral("RC")}}) {
            const QList<QStringList> grid = View<ledgers::Vjour>(item, QStringLiteral("Vjour"));
            ASSERT_FALSE(grid.isEmpty());
            const QStringList &total = grid.last();
            EXPECT_TRUE(total[3].startsWith(QStringLiteral("Total Ex."))) << total[3].toStdString();
            EXPECT_EQ(total[4], AmountText(JournalTotal(journal))) << journal.toStdString();
            EXPECT_EQ(total[5], AmountText(JournalTotal(journal))) << journal.toStdString();
        }

        const QMap<QString, Sides> sides = AccountSides();
        const QList<QStringList> ledger = View<ledgers::Vgl>(main->mnugl, QStringLiteral("Vgl"));
        int accountTotals = 0;
        for (const QStringList &row : ledger) {
            if (row[1] != QLatin1String("SOLDE Gl"))
                continue;
            ++accountTotals;
            ASSERT_TRUE(sides.contains(row[0])) << row[0].toStdString();
            const Sides &s = sides[row[0]];
            EXPECT_EQ(row[5], AmountOrEmpty(s.debit)) << row[0].toStdString();
            EXPECT_EQ(row[6], AmountOrEmpty(s.credit)) << row[0].toStdString();
            EXPECT_EQ(row[7].trimmed(), AmountText(s.Balance())) << row[0].toStdString();
        }
        EXPECT_EQ(accountTotals, sides.size());

        const QList<QStringList> balance =
            View<taxreturn::Vbal>(main->mnubal, QStringLiteral("Vbal"),
                                  [](taxreturn::Vbal &w) { return w.CellTracking; });
        qint64 result = 0;
        for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
            const auto row = std::find_if(balance.cbegin(), balance.cend(),
                                          [&](const QStringList &r) { return r[5] == it.key(); });
            ASSERT_NE(row, balance.cend()) << it.key().toStdString();
            EXPECT_EQ((*row)[2], AmountText(it->debit)) << it.key().toStdString();
            EXPECT_EQ((*row)[3], AmountText(it->credit)) << it.key().toStdString();
            EXPECT_EQ((*row)[4].trimmed(), AmountText(it->Balance())) << it.key().toStdString();
            if (it.key().startsWith(QLatin1Char('6')) || it.key().startsWith(QLatin1Char('7')))
                result += it->credit - it->debit;
        }
        EXPECT_EQ(balance.last()[5], QStringLiteral("8RESULTAT"));
        EXPECT_EQ(balance.last()[4], AmountText(result));

        const QList<QStringList> taxReturn =
            View<taxreturn::V2035>(main->mnuv2035, QStringLiteral("V2035"),
                                   [](taxreturn::V2035 &w) { return w.CellTracking; });
        ASSERT_FALSE(taxReturn.isEmpty());
        EXPECT_EQ(taxReturn.last()[1], QStringLiteral("Résultat :"));
        EXPECT_EQ(taxReturn.last()[3].trimmed(), QString::number(ReturnResult()));
    }

    static void Click(QAbstractButton *b) { acceptance::Click(b); }

    QPointer<app::Fcpt> main;
    QList<BookLine> books;
    bool yearClosed = false;
};

TEST_F(WholeYear, FromTheTemplatesToTheFecFile)
{
    Start(true);
    SetIdentity();
    OpenYear(true);
    AddAccounts();
    AddModel();
    EnterJournal(QStringLiteral("DP"));
    EnterJournal(QStringLiteral("RC"));
    ImportReceipts();
    ValidateAllMonths();
    ReconcileBank();
    ExpectViewsTellTheBooks();

    // What the windows wrote.
    auto &entete = *St().RsEntete;
    entete.MoveFirst();
    EXPECT_EQ(entete.Text(QStringLiteral("siren")), Siren);
    auto &plan = *St().RsPlancpt;
    plan.SetIndex(QStringLiteral("plancpt01"));
    for (const NewAccount &a : Accounts) {
        plan.Seek(QStringLiteral("="), {QLatin1String(a.number), QStringLiteral("9")});
        ASSERT_FALSE(plan.NoMatch()) << a.number;
        EXPECT_EQ(plan.Text(QStringLiteral("a2035")), QLatin1String(a.line));
    }
    auto &models = *St().RsTypecr;
    models.SetIndex(QStringLiteral("typecr01"));
    models.Seek(QStringLiteral("="), {QStringLiteral("INFO")});
    ASSERT_FALSE(models.NoMatch());
    EXPECT_EQ(models.Text(QStringLiteral("journal")), QStringLiteral("DP"));

    CloseYearAndGenerateFec();
    ExpectFecTellsTheBooks();

    // A restart on the same folder finds the dossier, its closed year, accounts and model, and
    // the views tell the same books.
    Quit();
    app::ResetState();
    Start(false);
    OpenYear(false);
    ExpectViewsTellTheBooks();
}

} // namespace
