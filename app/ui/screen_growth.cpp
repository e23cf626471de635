/*
 * Computes in twips how much a grid window grows beyond its design size, from the screen's room
 * and the window's design width. Two private height formulas and one width formula are shared, and
 * each public rule combines them for one kind of window. GrowGridWindow applies a rule to a form,
 * then widens it for its grid's columns.
 */
#include "app/ui/screen_growth.h"

#include "platform/forms/form.h"
#include "platform/forms/screen_room.h"

#include <algorithm>

namespace app::ui {
namespace {

int LedgerHeight(const QSize &screen)
{
    // A screen 10000 high gives 10000 - 9150 = 850.
    return screen.height() > 9000 ? screen.height() - 9150 : 0;
}

int JournalHeight(const QSize &screen)
{
    // A screen 10500 high gives 2 * 1500 / 3 = 1000; the integer division rounds down.
    return screen.height() > 9000 ? 2 * (screen.height() - 9000) / 3 : 0;
}

// `fixed` on a screen wider than `wide`, else the room beside the window, never less than 0.
int WidthGrowth(const QSize &screen, int windowWidth, int wide, int fixed)
{
    return std::max(0, screen.width() > wide ? fixed : screen.width() - windowWidth);
}

}   // namespace

ScreenGrowth JournalGrowth(const QSize &screen, int windowWidth)
{
    return {WidthGrowth(screen, windowWidth, 15500, 3500), JournalHeight(screen)};
}

ScreenGrowth LedgerGrowth(const QSize &screen, int windowWidth)
{
    return {WidthGrowth(screen, windowWidth, 16500, 4500), LedgerHeight(screen)};
}

ScreenGrowth DetailGrowth(const QSize &screen, int windowWidth)
{
    return {screen.width() - windowWidth > 1000 ? 1000 : 0, LedgerHeight(screen)};
}

ScreenGrowth MonthListGrowth(const QSize &screen, int windowWidth)
{
    return {WidthGrowth(screen, windowWidth, 16300, 4300), JournalHeight(screen)};
}

ScreenGrowth ReturnGrowth(const QSize &screen)
{
    return {0, LedgerHeight(screen)};
}

ScreenGrowth ChartGrowth(const QSize &screen, int windowWidth)
{
    constexpr int Wide = 2450;
    const int room = screen.width() - windowWidth;
    // A room of 3000 gives 2450, a room of 1000 gives 0, and a room of -500 gives -500, narrowing
    // the window.
    return {room > Wide ? Wide : std::min(room, 0), 0};
}

ScreenGrowth GrowGridWindow(platform::Form &window, GrowthRule rule, platform::FlexGridView &grid)
{
    const ScreenGrowth growth = rule(platform::ScreenRoom(), window.FixedSize().width());
    window.Grow(growth.width, growth.height);
    window.GrowForColumns(&grid);
    return growth;
}

}   // namespace app::ui
