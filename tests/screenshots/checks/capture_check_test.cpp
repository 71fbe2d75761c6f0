/*
 * Builds small windows in code and runs captureFindings over what shownWidgets lists for them, to
 * pin two rules: a tour's spotlight holds its control, and a page shows more than its frame. Each
 * test walks a table that sets a sound screen beside a faulty one, so a rule that reports too much
 * fails as surely as one that stays silent. A faulty row expects exactly one finding, and the
 * wording of its reason shows which rule spoke.
 */
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "screenshots/checks/capture_check.h"
#include "support/layer_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
TEST(CaptureCheck, ReportsATourWhoseSpotlightMissesItsControl)
{
    const struct {
        const char* name;
        // Below zero, the spotlight is drawn smaller than the control and leaves its edges out.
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
        // The spotlight is optional and may still be unset when open() returns. The wait ends as
        // soon as it has a value and fails the row after 5 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tour->spotlight().has_value(); }, 5000));
        const RenderedScreen screen{QStringLiteral("fixture"), &host.window, {}, host.window.size()};
        const QList<ScreenFinding> findings = captureFindings(screen, shownWidgets(&host.window));
        // Asserted rather than expected: first() below must not be called on an empty list.
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("misses its control")));
        }
    }
}

TEST(CaptureCheck, ReportsAPageThatShowsOnlyItsFrame)
{
    const struct {
        const char* name;
        bool settled; // the texts added to the page were shown, as the event loop does next
        bool found;
    } cases[] = {
        {"a page whose texts show", true, false},
        {"a page captured before its new texts show", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        area->setWidget(page);
        area->setWidgetResizable(true);
        column->addWidget(area, 1);
        column->addWidget(new QLabel(QStringLiteral("Entrée pour envoyer"))); // the frame under the page
        // Leaves the scroll area well above 200 × 200 px, the size from which the rule wants a
        // text of its content in sight.
        window.resize(600, 500);
        window.show();
        // Added once the window is already visible: the layout does not show such a child at once
        // but queues a call for it. Until sendPostedEvents delivers that call the label stays
        // hidden, and the page has nothing but its frame to show.
        rows->addWidget(new QLabel(QStringLiteral("Bonjour, je suis Zelk")));
        if (c.settled)
            QCoreApplication::sendPostedEvents();
        const RenderedScreen screen{QStringLiteral("fixture"), &window,
                                    QImage(window.size(), QImage::Format_RGB32), window.size()};
        const QList<ScreenFinding> findings = captureFindings(screen, shownWidgets(&window));
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("blank")));
        }
    }
}
} // namespace
