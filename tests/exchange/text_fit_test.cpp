// The FEC window and the receipts import show their texts whole in the program's font, the
// import with its check grid of a file holding long labels and faulty lines, and keep their size
// and place while in use.
#include "app/window_registry.h"
#include "exchange/fec_window.h"
#include "exchange/receipts_layout.h"
#include "exchange/receipts_window.h"
#include "exchange/register_windows.h"
#include "platform/system/codepage.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Fixture giving the dossier two accounts with long labels and a SIREN, so the windows have long
// texts to show.
class TextFit : public testsupport::DossierFixture {
protected:
    // The base fixture runs first; the windows are registered before any test shows one by name.
    void SetUp() override
    {
        DossierFixture::SetUp();
        testsupport::CreateGenLib();
        exchange::RegisterWindows();
        // The import file below uses these two account numbers, so its lines find labels of the
        // chart; its third number is in no account.
        for (const auto &[number, label] : {std::pair{"51200000", "BANQUE COMPTE PROFESSIONNEL"},
                                            std::pair{"70600000", "HONORAIRES ET PRESTATIONS"}}) {
            testsupport::AccountSpec a;
            a.numcp = QLatin1String(number);
            a.pclib = QLatin1String(label);
            testsupport::AddAccount(*app::St().RsPlancpt, a);
        }
        testsupport::SetSiren(QStringLiteral("123 456 789"));
    }

    // The windows opened by name are unregistered before the base fixture tears the dossier down.
    void TearDown() override
    {
        app::UnregisterWindow(QStringLiteral("Fecgen"));
        app::UnregisterWindow(QStringLiteral("Fimportr"));
        DossierFixture::TearDown();
    }
};

TEST_F(TextFit, ExchangeWindowsShowTheirTextsWhole)
{
    testsupport::PieceSpec piece;
    piece.bval = true;
    // Debit and credit are both 98765432 cents, so the validated piece balances.
    piece.lines = {{"618500", "D", 98765432}, {"512100", "C", 98765432}};
    testsupport::AddPiece(piece);
    auto &s = app::St();
    s.FecFiscalYear = 1;
    s.FecFileName = QStringLiteral("123456789FEC20121231.csv");
    s.RmeFileName = QStringLiteral("123456789RME20121231.txt");
    {
        // The scope destroys the FEC window before the import part starts.
        exchange::Fecgen fec;
        fec.Show(platform::Form::Modeless);
        // The frame is taken right after showing, so the later comparison catches any move or
        // resize made while the window works.
        const QRect frame = fec.geometry();
        QTest::qWait(20);   // past the draft check
        ASSERT_TRUE(fec.isVisible());
        testsupport::ExpectTextsWhole(&fec);
        EXPECT_EQ(fec.geometry(), frame);
    }

    // A file of four-digit piece numbers whose second piece is faulty: an unknown account of ten
    // characters and amounts that do not balance.
    QDir().mkpath(exchange::ReceiptsFolder(QStringLiteral("D1")));
    const QString file =
        QDir(exchange::ReceiptsFolder(QStringLiteral("D1"))).filePath(QStringLiteral("r.csv"));
    // Each line has thirteen fields joined by ';', the piece and line numbers and the two amounts
    // varying.
    const auto line = [](const char *piece, const char *brnum, const char *account,
                         const char *debit, const char *credit) {
        return QStringList{"RC",
                           piece,
                           brnum,
                           "20120401",
                           account,
                           "F12345",
                           "DUPONT-LAMBERT, JEAN-FRANCOIS",
                           debit,
                           credit,
                           "20120310",
                           "3",
                           "Virement",
                           ""}
            .join(u';');
    };
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two title lines come before the four lines. Piece 1024 balances at 1234567.89, and piece
    // 1025 has 10 against 9. The final empty string leaves a closing CRLF.
    f.write(platform::ToAnsi(QStringList{
        "titre 1", "titre 2", line("1024", "1", "51200000", "1234567.89", ""),
        line("1024", "2", "70600000", "", "1234567.89"), line("1025", "1", "51200000", "10", ""),
        line("1025", "2", "9999999999", "", "9"), ""}
                                 .join(QStringLiteral("\r\n"))));
    f.close();

    testsupport::ScriptedUi ui;
    // The checks run from the show callback, while ShowWindow is still waiting on the window.
    ui.onShow(QStringLiteral("Fimportr"), [&file](QWidget *widget) {
        auto &w = *static_cast<exchange::Fimportr *>(widget);
        // The texts are measured only once RsFic holds its single record.
        testsupport::WaitUntil([] { return app::St().RsFic->RecordCount() == 1; });
        QTest::qWait(10);
        const QRect frame = w.geometry();
        testsupport::ExpectTextsWhole(&w);
        // The path is put in the window and Command2 is pressed; ImportStep 1 then means the grid
        // shows the checked lines, faulty piece included.
        w.Text[23]->SetText(file);
        testsupport::Press(w.Command2);
        EXPECT_EQ(w.ImportStep, 1);
        testsupport::ExpectTextsWholeOnEveryRow(&w, *w.Mg);
        EXPECT_EQ(w.geometry(), frame);
        // Command1 ends the window so ShowWindow can return.
        testsupport::Press(w.Command1);
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Fimportr")));
}

}   // namespace
