// How the journal, ledger and account detail windows grow with the screen: each has its design
// size and widens and heightens by a rule of its own on a larger screen. Sizes in twips; the
// screen is the room a window's inside has on it (platform::ScreenRoom), so that "the screen less
// the window" is what the screen leaves beside the window's frame.
#pragma once

#include <QSize>

namespace ledgers {

struct ScreenGrowth {
    int width = 0;    // added to the window's width (0 when the screen leaves no room)
    int height = 0;   // added to its height
};

// The journal: 3500 wider on a screen wider than 15500, else the room left beside the window;
// taller by two thirds of what the screen has above 9000.
ScreenGrowth JournalGrowth(const QSize &screen, int windowWidth);
// The general ledgers: 4500 wider on a screen wider than 16500, else the room left; taller by
// what the screen has above 9150 when it is taller than 9000.
ScreenGrowth LedgerGrowth(const QSize &screen, int windowWidth);
// The account detail: 1000 wider when the screen leaves more than 1000 beside the window (the
// wide layout); taller as the general ledgers.
ScreenGrowth DetailGrowth(const QSize &screen, int windowWidth);

} // namespace ledgers
