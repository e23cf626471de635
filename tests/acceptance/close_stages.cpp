// The whole-year run's close: the working year closed, the FEC file generated from the year
// list, and the file checked against the books as typed.
#include "acceptance/whole_year.h"

#include "exchange/fec_window.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "refdata/fiscal_year_list_window.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>

namespace acceptance {

// "Fermer" closes the working year; "Choix de l'exercice" then generates the FEC of the
// year from the list and closes the year for good.
void WholeYear::CloseYearAndGenerateFec()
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
void WholeYear::ExpectFecTellsTheBooks()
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

}   // namespace acceptance
