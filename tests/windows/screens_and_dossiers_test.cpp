// Every window and dialog against the screens and the dossiers it meets:
//   - its places are the same whatever the dossier it opens on (one with the shortest texts, one
//     with the longest, and, for the windows a dossier without any year opens, one with no year);
//   - it lies whole on a 1024 x 768 screen, the window manager's frame included;
//   - where the screen has room for every column of its grid, no column hides behind a sideways
//     scroll.
#include "window_checks.h"
#include "window_table.h"

#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/forms/form.h"
#include "platform/forms/screen_room.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/twips.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"

#include <QMap>
#include <array>

namespace {

using testsupport::PieceLine;
using testsupport::PieceSpec;
using windowstest::Dialog;

const QSize Smallest(1024, 768);
const QSize Screens[] = {Smallest, {1366, 768}, {1920, 1080}};

// Every row of `rs` gets `value` in `field`.
void SetEvery(platform::db::Recordset &rs, const QString &field, const QString &value)
{
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        rs.Edit();
        rs.SetField(field, value);
        rs.Update();
    }
}

// A text of `size` characters of the widest letters, in words.
QString Longest(int size)
{
    QString text;
    while (text.size() < size)
        text += text.size() % 8 == 7 ? QLatin1Char(' ') : QLatin1Char('W');
    return text;
}

// Gives the dossier's free texts `size` characters each (the field's own size when shorter),
// and the working year the FEC file stamp when `fec`.
void GiveTexts(int size, bool fec)
{
    app::AppState &s = app::St();
    const auto text = [size](int field) { return Longest(std::min(size, field)); };
    s.RsDossier->Edit();
    s.RsDossier->SetField(QStringLiteral("Lib"), text(30));
    s.RsDossier->Update();
    SetEvery(*s.RsPlancpt, QStringLiteral("pclib"), text(30));
    SetEvery(*s.RsA2035, QStringLiteral("Lib"), text(50));
    SetEvery(*s.RsTypecr, QStringLiteral("libec"), text(30));
    SetEvery(*s.RsMoyenpaiement, QStringLiteral("Lib"), text(17));
    s.RsExo->Edit();
    s.RsExo->SetField(QStringLiteral("Lib"), text(30));
    s.RsExo->SetField(QStringLiteral("bfec"), fec);
    s.RsExo->SetField(QStringLiteral("datfic"), fec ? QDate(2013, 1, 15) : testsupport::NoDate());
    s.RsExo->SetField(QStringLiteral("nomfic"),
                      fec ? QStringLiteral("732829320FEC20121231.csv") : QString());
    s.RsExo->Update();
    testsupport::WorkIn(1);
}

// Removes every year of the dossier, as a dossier newly created holds none.
void RemoveEveryYear()
{
    app::AppState &s = app::St();
    for (s.RsExo->MoveFirst(); !s.RsExo->Eof(); s.RsExo->MoveFirst())
        s.RsExo->Delete();
    s.CurrentFiscalYear = 0;
    s.FiscalYearOpen = false;
}

// The windows the main window opens while no year is chosen, and their dialogs.
const QStringList OpenWithoutAYear = {"Lexo", "L2035", "Plancp",  "Lect", "Csold",
                                      "Frs",  "Lexon", "plancpm", "Lects"};

// Pieces with four-digit numbers, the longest texts and the largest amounts, one validated.
void AddLongestPieces()
{
    constexpr qint64 Largest = 99999999999;
    const QString label = Longest(30);
    const QList<PieceSpec> pieces = {
        {1,
         QStringLiteral("DP"),
         9999,
         {2012, 3, 31},
         label,
         QStringLiteral("9999999999"),
         2,
         true,
         {{QStringLiteral("618500"), QStringLiteral("D"), Largest},
          {QStringLiteral("512000"), QStringLiteral("C"), Largest}}},
        {1,
         QStringLiteral("RC"),
         9999,
         {2012, 3, 12},
         label,
         QStringLiteral("9999999999"),
         1,
         false,
         {{QStringLiteral("512000"), QStringLiteral("D"), Largest},
          {QStringLiteral("709200"), QStringLiteral("C"), Largest}}},
    };
    for (const PieceSpec &p : pieces)
        testsupport::AddPiece(p);
}

// The places of a window's controls and its size.
struct Places {
    QSize size;
    QStringList controls;
};

Places PlacesOf(QWidget &w)
{
    Places places{w.size(), {}};
    for (const auto &[control, place] : windowstest::PlacesOf(w))
        places.controls << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName())
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height());
    return places;
}

// Opens every registered window and every dialog (only those named in `among` when it is given)
// and hands each to `check` with its name.
void OpenEvery(const std::function<void(const QString &, QWidget &)> &check,
               const QStringList &among = {})
{
    for (const QString &name : windowstest::WindowsToCheck()) {
        if (!among.isEmpty() && !among.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        windowstest::OpenWindow(name, [&](QWidget &w) { check(name, w); });
    }
    for (const Dialog &d : windowstest::Dialogs()) {
        const QString name = QString::fromLatin1(d.name);
        if (!among.isEmpty() && !among.contains(name))
            continue;
        SCOPED_TRACE(d.name);
        windowstest::OpenDialog(d, [&](platform::Form &w) { check(name, w); });
    }
}

QMap<QString, Places> PlacesOfEvery(const QStringList &among = {})
{
    QMap<QString, Places> all;
    OpenEvery([&all](const QString &name, QWidget &w) { all[name] = PlacesOf(w); }, among);
    return all;
}

void ExpectSamePlaces(const QMap<QString, Places> &one, const QMap<QString, Places> &other)
{
    ASSERT_EQ(one.keys(), other.keys());
    for (const QString &name : one.keys()) {
        SCOPED_TRACE(name.toStdString());
        const Places &a = one[name], &b = other[name];
        EXPECT_EQ(a.size, b.size) << "the window's size follows the dossier";
        ASSERT_EQ(a.controls.size(), b.controls.size());
        for (int i = 0; i < a.controls.size(); ++i)
            EXPECT_EQ(a.controls[i], b.controls[i]) << "a place follows the dossier";
    }
}

class ScreensAndDossiers : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        windowstest::PrepareDialogs();
        windowstest::UseScreen(Smallest);
    }
};

TEST_F(ScreensAndDossiers, PlacesAreTheSameWhateverTheDossier)
{
    GiveTexts(1, false);
    const QMap<QString, Places> shortest = PlacesOfEvery();
    GiveTexts(50, true);
    AddLongestPieces();
    ExpectSamePlaces(shortest, PlacesOfEvery());
}

TEST_F(ScreensAndDossiers, PlacesAreTheSameWithOrWithoutAYear)
{
    GiveTexts(1, false);
    const QMap<QString, Places> withAYear = PlacesOfEvery(OpenWithoutAYear);
    EXPECT_EQ(withAYear.size(), OpenWithoutAYear.size()) << "a window named is not checked";
    RemoveEveryYear();
    ExpectSamePlaces(withAYear, PlacesOfEvery(OpenWithoutAYear));
}

TEST_F(ScreensAndDossiers, EveryWindowLiesOnTheScreenAndShowsItsColumnsWhereItHasRoom)
{
    for (const QSize &screen : Screens) {
        SCOPED_TRACE(
            QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        windowstest::UseScreen(screen);
        OpenEvery([&screen](const QString &, QWidget &w) {
            const QSize outer = w.size() + platform::ManagerFrame();
            EXPECT_LE(outer.width(), screen.width()) << "the window is wider than the screen";
            EXPECT_LE(outer.height(), screen.height()) << "the window is taller than the screen";
            for (const platform::FlexGridView *view : w.findChildren<platform::FlexGridView *>()) {
                if (!view->isVisibleTo(&w))
                    continue;
                const int missing = platform::ColumnsLack(*view);
                EXPECT_FALSE(missing > 0 && outer.width() + missing <= screen.width())
                    << view->objectName().toStdString() << " hides " << missing
                    << " px of columns behind a sideways scroll while the screen has room";
            }
        });
    }
}

// The inside size, in pixels, of every window and dialog on each screen of Screens: the design
// size, the growth rules, the columns' growth and the screen's room together.
const QMap<QString, std::array<QSize, 3>> SizeOnScreens = {
    {"Accueil", {QSize{372, 249}, QSize{372, 249}, QSize{372, 249}}},
    {"Csold", {QSize{265, 146}, QSize{265, 146}, QSize{265, 146}}},
    {"Farrete", {QSize{320, 156}, QSize{320, 156}, QSize{320, 156}}},
    {"Farreteg", {QSize{533, 393}, QSize{533, 393}, QSize{533, 393}}},
    // As wide as its title measured in the desktop's face too, which title bars often use.
    {"Fecgen", {QSize{573, 431}, QSize{573, 431}, QSize{573, 431}}},
    {"Fimportr", {QSize{868, 573}, QSize{868, 573}, QSize{868, 573}}},
    {"Fpl", {QSize{341, 166}, QSize{341, 166}, QSize{341, 166}}},
    {"Frapb1", {QSize{680, 380}, QSize{680, 380}, QSize{680, 380}}},
    {"Frs", {QSize{455, 305}, QSize{455, 305}, QSize{455, 305}}},
    {"Fsais", {QSize{1012, 568}, QSize{1185, 568}, QSize{1185, 776}}},
    {"Fsauv", {QSize{422, 231}, QSize{422, 231}, QSize{422, 231}}},
    {"Fsm", {QSize{360, 180}, QSize{360, 180}, QSize{360, 180}}},
    {"Fsmb", {QSize{360, 180}, QSize{360, 180}, QSize{360, 180}}},
    {"L2035", {QSize{780, 497}, QSize{780, 497}, QSize{780, 497}}},
    {"Lect", {QSize{840, 420}, QSize{840, 420}, QSize{840, 420}}},
    {"Lexo", {QSize{800, 460}, QSize{800, 460}, QSize{800, 460}}},
    // 8850 twips wide: its captions keep their room beside the two lists.
    {"Mnorme", {QSize{590, 261}, QSize{590, 261}, QSize{590, 261}}},
    {"Plancp", {QSize{1012, 480}, QSize{1217, 480}, QSize{1217, 480}}},
    // 12030 twips wide: the piece's label box no longer lies under its date box.
    {"Secr", {QSize{802, 540}, QSize{802, 540}, QSize{802, 540}}},
    {"V2035", {QSize{783, 519}, QSize{783, 519}, QSize{783, 831}}},
    {"Vbal", {QSize{796, 519}, QSize{796, 519}, QSize{796, 831}}},
    {"Vbali", {QSize{796, 519}, QSize{796, 519}, QSize{796, 831}}},
    {"Vcomptd", {QSize{856, 535}, QSize{856, 535}, QSize{856, 847}}},
    {"Vgl", {QSize{1012, 535}, QSize{1125, 535}, QSize{1125, 847}}},
    {"Vglm", {QSize{1012, 535}, QSize{1125, 535}, QSize{1125, 847}}},
    // Its columns 20 twips wider: the account column keeps 1000 for "Tot. Mois 12".
    {"Vjour", {QSize{1012, 593}, QSize{1026, 593}, QSize{1026, 801}}},
    {"Vjourd", {QSize{788, 572}, QSize{788, 572}, QSize{788, 572}}},
    {"frmdos", {QSize{352, 414}, QSize{352, 414}, QSize{352, 414}}},
    {"Lexon", {QSize{480, 260}, QSize{480, 260}, QSize{480, 260}}},
    {"plancpm", {QSize{480, 320}, QSize{480, 320}, QSize{480, 320}}},
    {"Lects", {QSize{940, 480}, QSize{940, 480}, QSize{940, 480}}},
    // As wide as their titles with a year over two calendar years ("exercice 2025-26").
    {"Frapb1i", {QSize{499, 180}, QSize{499, 180}, QSize{499, 180}}},
    {"Frapb1m", {QSize{442, 300}, QSize{442, 300}, QSize{442, 300}}},
    {"Frapb2m", {QSize{527, 292}, QSize{527, 292}, QSize{527, 292}}},
    {"Sdate", {QSize{312, 252}, QSize{312, 252}, QSize{312, 252}}},
    {"Frapb2", {QSize{792, 508}, QSize{792, 508}, QSize{792, 508}}},
};

TEST_F(ScreensAndDossiers, EachWindowsSizeOnEachScreen)
{
    for (int i = 0; i < 3; ++i) {
        const QSize &screen = Screens[i];
        SCOPED_TRACE(
            QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        windowstest::UseScreen(screen);
        OpenEvery([i](const QString &name, QWidget &w) {
            ASSERT_TRUE(SizeOnScreens.contains(name)) << "give the window its sizes in the table";
            EXPECT_EQ(w.size(), SizeOnScreens[name][i]);
        });
    }
}

}   // namespace
