// Growth of the journal and ledger windows with the screen.
#include "ledgers/screen_growth.h"

#include <algorithm>

namespace ledgers {
namespace {

// A screen 10000 high gives 10000 - 9150 = 850; a screen 9000 high or less gives nothing.
int LedgerHeight(const QSize &screen)
{
    return screen.height() > 9000 ? screen.height() - 9150 : 0;
}

} // namespace

ScreenGrowth JournalGrowth(const QSize &screen, int windowWidth)
{
    ScreenGrowth growth;
    // A screen 12000 wide with a window 11000 wide gives 1000; a screen narrower than the window
    // gives negative room, which max turns into 0.
    const int width = screen.width() > 15500 ? 3500 : screen.width() - windowWidth;
    growth.width = std::max(0, width);
    if (screen.height() > 9000)
        growth.height = 2 * (screen.height() - 9000) / 3;
    return growth;
}

ScreenGrowth LedgerGrowth(const QSize &screen, int windowWidth)
{
    const int width = screen.width() > 16500 ? 4500 : screen.width() - windowWidth;
    return {std::max(0, width), LedgerHeight(screen)};
}

ScreenGrowth DetailGrowth(const QSize &screen, int windowWidth)
{
    return {screen.width() - windowWidth > 1000 ? 1000 : 0, LedgerHeight(screen)};
}

} // namespace ledgers
