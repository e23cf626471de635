// The ledger windows show their texts whole in the program's font (journal, piece viewer, account
// detail, both general ledgers) on a chart with long account labels, a year that runs to December
// and a line of the longest label, amount, reference and payment method, on every row selected,
// and keep their size and place while in use; their prints show those texts too.
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "app/windows/print_orientation_dialog.h"
#include "genlib/print_pdf.h"
#include "ledgers/account_detail_window.h"
#include "ledgers/journal_window.h"
#include "ledgers/ledger_window.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/register_windows.h"
#include "ledgers_fixture.h"
#include "platform/system/hooks.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

class TextFit : public ledgerstest::LedgersFixture {
protected:
    void SetUp() override
    {
        LedgersFixture::SetUp();
        // The offscreen screen of 800 pixels, which the windows measure too.
        platform::hooks().screenArea = [] {
            return QGuiApplication::primaryScreen()->availableGeometry();
        };
        app::RegisterCoreWindows();
        ledgers::RegisterWindows();
        // The chart's labels as long as the delivered chart has them.
        QList<charttest::Account> chart;
        for (const charttest::Account &a : charttest::SmallChart())
            chart << a;
        for (charttest::Account &a : chart) {
            if (QByteArray(a.numcp) == "512100")
                a.pclib = "BANQUE COMPTE PROFESSIONNEL";
            else if (QByteArray(a.numcp) == "606100")
                a.pclib = "CONGRÈS, COLLOQUES, SÉMINAIRES";
            else if (QByteArray(a.numcp) == "445660")
                a.pclib = "TVA DÉDUCTIBLE BIENS, SERVICES";
        }
        SetChart(chart);
        // A December piece: the month's label has two digits.
        AddLine({"DP", 5, 1, "606100", {2024, 12, 3}, 5000, 'D', "EDF DECEMBRE", "F5"});
        AddLine({"DP", 5, 2, "512100", {2024, 12, 3}, 5000, 'C', "EDF DECEMBRE", "F5"});
        // A label of the field's 30 characters among the widest in the font, on the largest
        // amount of a line, with a reference of its 10 characters and the longest payment method
        // ("Effet de Commerce").
        for (const auto &[line, account, side] :
             {std::tuple{1, "606100", 'D'}, std::tuple{2, "512100", 'C'}})
            AddLine({"DP",
                     6,
                     line,
                     account,
                     {2024, 12, 9},
                     99999999,
                     side,
                     Longest,
                     LongestReference,
                     7});
    }

    static constexpr const char *Longest = "HONORAIRES DUPONT-LAMBERT JEAN";
    static constexpr const char *LongestReference = "F123456789";

    template <class W>
    static void ExpectWhole(QWidget *widget)
    {
        auto *w = qobject_cast<W *>(widget);
        ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->GridReady; }));
        testsupport::ExpectTextsWholeOnEveryRow(w, *w->Mg);
        // No wider than the screen of 800 pixels the layouts are drawn for.
        EXPECT_LE(w->width(), w->screen()->geometry().width()) << w->metaObject()->className();
    }
};

TEST_F(TextFit, LedgerWindowsShowTheirTextsWhole)
{
    testsupport::ScriptedUi ui;
    ui.onShow("Vjour", [](QWidget *widget) {
        ExpectWhole<ledgers::Vjour>(widget);
        auto *w = qobject_cast<ledgers::Vjour *>(widget);
        // The piece and the account detail of the longest label's first line.
        int row = 1;
        while (row < w->Mg->Rows() && w->Mg->TextMatrix(row, 6) != QLatin1String(Longest))
            ++row;
        ASSERT_LT(row, w->Mg->Rows());
        w->Mg->SetRow(row);
        w->Command3->click();
        w->Command4->click();
        w->Command1->click();
    });
    ui.onShow("Vjourd", [](QWidget *widget) {
        testsupport::ExpectTextsWhole(widget);
        qobject_cast<ledgers::Vjourd *>(widget)->Command6->click();
    });
    ui.onShow("Vcomptd", [](QWidget *widget) {
        ExpectWhole<ledgers::Vcomptd>(widget);
        qobject_cast<ledgers::Vcomptd *>(widget)->Command1->click();
    });
    for (const char *ledger : {"Vgl", "Vglm"}) {
        ui.onShow(ledger, [](QWidget *widget) {
            ExpectWhole<ledgers::LedgerWindow>(widget);
            qobject_cast<ledgers::LedgerWindow *>(widget)->Command1->click();
        });
    }
    app::Fcpt main;
    main.mnuvdep->trigger();
    main.mnugl->trigger();
    main.mnuglvm->trigger();
    EXPECT_EQ(ui.shown(), (QStringList{"Vjour", "Vjourd", "Vcomptd", "Vgl", "Vglm"}));
}

// The prints of the journal, the account detail and the general ledger (in landscape) show the
// longest amounts, reference, payment method and the December month whole; the account detail
// and the ledger print the longest label whole too (the journal scales its columns to a portrait
// page and ends such a label with dots).
TEST_F(TextFit, JournalAndLedgersPrintTheirLongestTexts)
{
    app::St().JournalCode = QStringLiteral("DP");
    ASSERT_TRUE(FindAccount(QStringLiteral("606100")));
    const QString payment = QStringLiteral("Effet de Commerce");
    const QList<std::pair<const char *, QStringList>> cases{
        {"Vjour", {"999999.99", "1001025.49", LongestReference, "Mois 12/2024", payment}},
        {"Vcomptd", {"999999.99", "1000049.99", Longest}},
        {"Vgl", {"999999.99", Longest, LongestReference, payment}},
    };
    for (const auto &[window, texts] : cases) {
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        ui.onShow(window, [](QWidget *widget) {
            if (auto *w = qobject_cast<ledgers::Vjour *>(widget)) {
                ASSERT_TRUE(QTest::qWaitFor([w] { return w->GridReady; }));
                w->Command5->click();
                w->Command1->click();
            } else if (auto *w = qobject_cast<ledgers::Vcomptd *>(widget)) {
                ASSERT_TRUE(QTest::qWaitFor([w] { return w->GridReady; }));
                w->Command2->click();
                w->Command1->click();
            } else if (auto *w = qobject_cast<ledgers::LedgerWindow *>(widget)) {
                ASSERT_TRUE(QTest::qWaitFor([w] { return w->GridReady; }));
                w->Command3->click();
                w->Command1->click();
            }
        });
        ui.onShow("Fpl", [](QWidget *widget) {
            auto *fpl = qobject_cast<app::Fpl *>(widget);
            ASSERT_TRUE(fpl);
            fpl->Option1[1]->click();   // landscape
            fpl->Command2->click();
        });
        testsupport::PrintWhenAsked(ui);
        ASSERT_TRUE(app::ShowWindow(QString::fromLatin1(window)));
        ASSERT_TRUE(pdf.written()) << window;
        const QString text = pdf.pages().join(QLatin1Char('\n'));
        for (const QString &s : texts)
            EXPECT_TRUE(text.contains(s)) << window << " " << qPrintable(s);
    }
}

}   // namespace
