// The key-figure strip: a value too long for its cell is drawn smaller, then
// on two lines, and never cut.
#include "features/planning/widgets/planning_kpi_strip.h"
#include "support/platform_doubles.h"
#include "ui/kit/desk_label.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(PlanningKpiStrip, ALongValueReadsWholeDownToTheNarrowestWindow)
{
    auto platform = TestPlatform::install();
    // The planning views' content width at the default window size (1280 wide, less the sidebar), and at
    // the window's minimum (960).
    for (const int width : {1000, 880, 680}) {
        PlanningKpiStrip strip({{"Budgets du mois", "1 250 000 MGA"},
                                {"Dépensé", "830 000 MGA", QStringLiteral("66 % du total")},
                                {"Reste", "420 000 MGA"},
                                {"À surveiller", "10 dépassés · 12 en alerte"}});
        strip.resize(width, 160);
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (int i = 0; i < 4; ++i) {
            const DeskLabel* value = strip.valueLabel(i);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->shownText(), value->text()) << width << " " << i;
            EXPECT_GE(value->height(), value->heightForWidth(value->width())) << width << " " << i;
        }
    }
}
