// The growth rules of the windows that grow with the screen, on screens around each threshold.
#include "app/ui/screen_growth.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using app::ui::ScreenGrowth;

struct Case {
    const char *rule;
    std::function<ScreenGrowth(const QSize &)> grow;
    QSize screen;   // the room a window's inside has, in twips
    int width, height;
};

std::function<ScreenGrowth(const QSize &)> Rule(ScreenGrowth (*rule)(const QSize &, int),
                                                int windowWidth)
{
    return [rule, windowWidth](const QSize &screen) { return rule(screen, windowWidth); };
}

TEST(ScreenGrowth, EachRuleAroundItsThresholds)
{
    const auto journal = Rule(app::ui::JournalGrowth, 11745);
    const auto ledger = Rule(app::ui::LedgerGrowth, 11745);
    const auto detail = Rule(app::ui::DetailGrowth, 11835);
    const auto monthList = Rule(app::ui::MonthListGrowth, 11745);
    const auto chart = Rule(app::ui::ChartGrowth, 15800);
    const Case cases[] = {
        // A screen of 1024 pixels (15360 twips) gives the journal the room beside it; a wider
        // one 3500; a screen narrower than the window nothing.
        {"journal", journal, {15360, 9000}, 3615, 0},
        {"journal", journal, {15500, 9000}, 3755, 0},
        {"journal", journal, {15501, 12000}, 3500, 2000},
        {"journal", journal, {11000, 8000}, 0, 0},
        {"ledger", ledger, {16500, 9000}, 4755, 0},
        {"ledger", ledger, {16501, 9000}, 4500, 0},
        {"ledger", ledger, {20000, 11000}, 4500, 1850},
        // The detail's wide layout needs a screen wider than 12835.
        {"detail", detail, {12835, 9000}, 0, 0},
        {"detail", detail, {12836, 10000}, 1000, 850},
        {"month list", monthList, {16000, 9000}, 4255, 0},
        {"month list", monthList, {20000, 12000}, 4300, 2000},
        {"month list", monthList, {11000, 8000}, 0, 0},
        {"2035-A and balance", app::ui::ReturnGrowth, {20000, 9000}, 0, 0},
        {"2035-A and balance", app::ui::ReturnGrowth, {20000, 10000}, 0, 850},
        // The chart widens by 2450 on a wide screen, and narrows on a screen narrower than it.
        {"chart", chart, {18251, 9000}, 2450, 0},
        {"chart", chart, {18250, 9000}, 0, 0},
        {"chart", chart, {15180, 9000}, -620, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rule << " on " << c.screen.width() << "x" << c.screen.height());
        const ScreenGrowth growth = c.grow(c.screen);
        EXPECT_EQ(growth.width, c.width);
        EXPECT_EQ(growth.height, c.height);
    }
}

}   // namespace
