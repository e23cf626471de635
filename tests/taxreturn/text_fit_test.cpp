// The 2035-A windows show their texts whole in the program's font (the return, the accounts of a
// line, the balance, the list of lines and the line dialog) on the delivered chart and 2035-A
// lines with a year of pieces, on every row selected, and keep their size and place while in use.
#include "app/window_registry.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/line_accounts_window.h"
#include "taxreturn/register_windows.h"
#include "taxreturn/tax_line_dialog.h"
#include "taxreturn/tax_line_list_window.h"
#include "taxreturn/tax_return_window.h"

#include <QTest>

namespace {

using testsupport::PieceLine;

class TextFit : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        // The general library and the window registration come before the pieces and windows that
        // the test uses.
        testsupport::CreateGenLib();
        taxreturn::RegisterWindows();
        testsupport::AccountSpec unlinked;   // a receipts account outside the 2035-A lines
        unlinked.numcp = QStringLiteral("708000");
        unlinked.pclib = QStringLiteral("PRODUITS DIVERS");
        testsupport::AddAccount(*app::St().RsPlancpt, unlinked);
        // Every piece is given the same long label, so the windows must show a long text on every
        // row that carries it.
        const auto piece = [](const char *jocod, QList<PieceLine> lines) {
            testsupport::PieceSpec p;
            p.jocod = QString::fromLatin1(jocod);
            p.eclib = QStringLiteral("FOURNITURES ET PETIT MATERIEL");
            p.lines = lines;
            testsupport::AddPiece(p);
        };
        // Each piece balances: 98765432 + 1234567 = 99999999 against the 99999999 credit, and
        // 123456789 against 120000000 + 3456789.
        piece("DP",
              {{"618500", "D", 98765432}, {"614000", "D", 1234567}, {"512100", "C", 99999999}});
        piece("RC",
              {{"512100", "D", 123456789}, {"706100", "C", 120000000}, {"708000", "C", 3456789}});
    }

    template <class W>
    static void ExpectWhole(QWidget *widget, bool W::*ready)
    {
        auto *w = qobject_cast<W *>(widget);
        // The wait on the ready flag comes before the texts are measured; a widget of another type
        // casts to null and fails the assertion instead of being dereferenced.
        ASSERT_TRUE(w && QTest::qWaitFor([w, ready] { return w->*ready; }));
        testsupport::ExpectTextsWholeOnEveryRow(w, *w->Mg);
    }
};

TEST_F(TextFit, TaxReturnWindowsShowTheirTextsWhole)
{
    using namespace taxreturn;
    testsupport::ScriptedUi ui;
    // Each handler checks its window and then clicks to close it, so the windows open one after
    // another in the order that is checked at the end.
    ui.onShow("V2035", [](QWidget *widget) {
        ExpectWhole<V2035>(widget, &V2035::CellTracking);
        auto *w = qobject_cast<V2035 *>(widget);
        for (int r = 1; r < w->Mg->Rows(); ++r) {
            // Only the row coded 01AA is selected and sent Command2; in the expected order, Vbali
            // comes right after V2035.
            if (w->Mg->TextMatrix(r, 0) == QLatin1String("01AA")) {
                w->Mg->SetRow(r);
                w->Command2->click();
            }
        }
        w->Command1->click();
    });
    ui.onShow("Vbali", [](QWidget *widget) {
        ExpectWhole<Vbali>(widget, &Vbali::CellTracking);
        qobject_cast<Vbali *>(widget)->Command1->click();
    });
    ui.onShow("Vbal", [](QWidget *widget) {
        ExpectWhole<Vbal>(widget, &Vbal::CellTracking);
        qobject_cast<Vbal *>(widget)->Command1->click();
    });
    ui.onShow("L2035", [](QWidget *widget) {
        ExpectWhole<L2035>(widget, &L2035::GridReady);
        auto *w = qobject_cast<L2035 *>(widget);
        // Row 1 is selected first; after the clicks on Command4 and Command3, the expected list
        // shows the F2035m dialog twice.
        w->Mg->SetRow(1);
        w->Command4->click();
        w->Command3->click();
        w->Command6->click();
    });
    ui.onShow("F2035m", [](QWidget *widget) {
        auto *d = qobject_cast<F2035m *>(widget);
        // The dialog has no ready flag, so the test waits until its Combo1 has been filled.
        ASSERT_TRUE(d && QTest::qWaitFor([d] { return d->Combo1->ListCount() > 0; }));
        testsupport::ExpectTextsWhole(d);
        d->Command2->click();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("V2035")));
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vbal")));
    app::St().PickMode = false;
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("L2035")));
    // The exact list of names shows that every handler ran, each the expected number of times and
    // in order.
    EXPECT_EQ(ui.shown(), (QStringList{"V2035", "Vbali", "Vbal", "L2035", "F2035m", "F2035m"}));
}

}   // namespace
