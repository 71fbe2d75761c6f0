#include "features/tutorial/widgets/tutorial_overlay.h"
#include "screenshots/checks/capture_check.h"
#include "support/layer_host.h"

#include <gtest/gtest.h>

namespace {
TEST(CaptureCheck, ReportsATourWhoseSpotlightMissesItsControl)
{
    const struct {
        const char* name;
        qreal padding;
        bool found;
    } cases[] = {
        {"a spotlight around its control", 4, false},
        {"a spotlight that leaves part of it out", -10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerHost host;
        auto* field = new QWidget(&host.window);
        field->setObjectName(QStringLiteral("tuto-check-field"));
        field->setGeometry(100, 100, 120, 50);
        field->show();
        TutorialOverlay* tour =
            TutorialOverlay::open(&host.window,
                                  {{.title = {QStringLiteral("Le montant"), QStringLiteral("The amount")},
                                    .body = {QStringLiteral("Tapez-le."), QStringLiteral("Type it.")},
                                    .target = QStringLiteral("tuto-check-field"),
                                    .padding = c.padding}},
                                  true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tour->spotlight().has_value(); }, 5000));
        const RenderedScreen screen{QStringLiteral("fixture"), &host.window, {}, host.window.size()};
        const QList<ScreenFinding> findings = captureFindings(screen, shownWidgets(&host.window));
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("misses its control")));
        }
    }
}
} // namespace
