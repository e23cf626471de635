// Every window of the program opened on a realistic dossier: the delivered chart of accounts
// whole, pieces with four-digit numbers, the chart's longest labels and the largest amounts. Each
// opening drives the window (rows selected and deselected, frames shown and hidden, labels given
// their longest texts) and nothing may move, stand outside its window or be cut; a second opening
// has the size of the first.
#include "window_checks.h"
#include "window_table.h"

#include "app/state.h"
#include "platform/forms/form.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"

namespace {

using testsupport::PieceLine;
using testsupport::PieceSpec;

class WindowsFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        // Pieces of March with four-digit numbers, the chart's longest labels and the largest
        // amounts, one of them validated.
        constexpr qint64 Largest = 99999999999;
        const QList<PieceSpec> pieces = {
            {1,
             QStringLiteral("DP"),
             1000,
             {2012, 3, 5},
             QStringLiteral("CHARGES LOCATIVES, COPROPRIÉTÉ"),
             QStringLiteral("FA-2012-99"),
             1,
             false,
             {{QStringLiteral("614000"), QStringLiteral("D"), Largest},
              {QStringLiteral("512000"), QStringLiteral("C"), Largest}}},
            {1,
             QStringLiteral("DP"),
             9999,
             {2012, 3, 31},
             QStringLiteral("CONGRÈS, COLLOQUES, SÉMINAIRES"),
             QStringLiteral("9999999999"),
             2,
             true,
             {{QStringLiteral("618500"), QStringLiteral("D"), Largest},
              {QStringLiteral("275000"), QStringLiteral("D"), 1},
              {QStringLiteral("512000"), QStringLiteral("C"), Largest}}},
            {1,
             QStringLiteral("RC"),
             1000,
             {2012, 3, 12},
             QStringLiteral("DÉBOURS PAYÉS POUR LES CLIENTS"),
             QString(),
             1,
             false,
             {{QStringLiteral("512000"), QStringLiteral("D"), Largest},
              {QStringLiteral("709200"), QStringLiteral("C"), Largest}}},
        };
        for (const PieceSpec &p : pieces)
            testsupport::AddPiece(p);
    }
};

// The checks of one opening; the window is hidden afterwards, as its own leave would.
struct Opening {
    QSize size;
    QStringList faults;
};

Opening OpenAndCheck(const QString &name)
{
    Opening opening;
    windowstest::OpenWindow(name, [&opening](QWidget &w) {
        opening.size = w.size();
        opening.faults << windowstest::FaultsOf(w);
        auto *form = qobject_cast<platform::Form *>(&w);
        if (form && !form->PlacesFixed())
            opening.faults << QStringLiteral("its places are not fixed: no design size");
    });
    return opening;
}

TEST_F(WindowsFixture, EveryWindowStandsStillAndShowsItsTextsWhole)
{
    for (const QString &name : windowstest::WindowsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        const Opening first = OpenAndCheck(name);
        EXPECT_EQ(first.faults, QStringList());
        const Opening second = OpenAndCheck(name);
        EXPECT_EQ(second.size, first.size) << "the window's size changes between openings";
    }
}

}   // namespace
