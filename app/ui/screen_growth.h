// The growth rules: how the windows that grow with the screen widen and heighten beyond their
// design size. Each takes the room a window's inside has on the screen (platform::ScreenRoom, so
// that "the screen less the window" is what the screen leaves beside the window's frame) and the
// window's design width, and gives what to add. Sizes in twips. Form keeps every window within
// the room whatever a rule gives, and GrowForColumns may widen a grid window further, within it.
#pragma once

#include <QSize>

namespace platform {
class FlexGridView;
class Form;
}   // namespace platform

namespace app::ui {

struct ScreenGrowth {
    int width = 0;    // added to the window's width (negative: taken off)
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
// The month list: 4300 wider on a screen wider than 16300, else the room left; taller as the
// journal.
ScreenGrowth MonthListGrowth(const QSize &screen, int windowWidth);
// The 2035-A and the balance windows: taller as the general ledgers; never wider.
ScreenGrowth ReturnGrowth(const QSize &screen);
// The chart of accounts: 2450 wider when the screen leaves more than that beside the window; on
// a screen narrower than the window, narrower by what it lacks.
ScreenGrowth ChartGrowth(const QSize &screen, int windowWidth);

using GrowthRule = ScreenGrowth (*)(const QSize &screen, int windowWidth);

// Grows a grid window, in its Form_Load, by `rule` on the screen's room and the window's design
// width; where the screen has room beyond that, the window widens until no column of `grid` hides
// behind a sideways scroll. Returns what the rule gave.
ScreenGrowth GrowGridWindow(platform::Form &window, GrowthRule rule, platform::FlexGridView &grid);

}   // namespace app::ui
