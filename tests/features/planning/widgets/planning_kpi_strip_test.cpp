// The key-figure strip: a value too long for its cell is drawn smaller
// before anything is cut.
#include "features/planning/widgets/planning_kpi_strip.h"
#include "support/platform_doubles.h"
#include "ui/kit/desk_label.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(PlanningKpiStrip, ALongValueShrinksToFitItsCellAtTheDefaultWindowWidth)
{
    auto platform = TestPlatform::install();
    // The planning views' content width at the default window size (1280 wide, less the sidebar).
    for (const int width : {1000, 880}) {
        PlanningKpiStrip strip({{"Budgets du mois", "1 250 000 MGA"},
                                {"Dépensé", "830 000 MGA", QStringLiteral("66 % du total")},
                                {"Reste", "420 000 MGA"},
                                {"À surveiller", "10 dépassés · 12 en alerte"}});
        strip.resize(width, 120);
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        // The long value is fitted once the strip is laid out at its width.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const DeskLabel* last = strip.valueLabel(3);
                return last && last->textStyle().size < 20;
            },
            5000))
            << width;
        for (int i = 0; i < 4; ++i) {
            const DeskLabel* value = strip.valueLabel(i);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->shownText(), value->text()) << width << " " << i;
        }
        EXPECT_LT(strip.valueLabel(3)->textStyle().size, 20) << width;
        EXPECT_EQ(strip.valueLabel(0)->textStyle().size, 20) << width;
    }
}
