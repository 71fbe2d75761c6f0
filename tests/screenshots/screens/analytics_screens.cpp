// The analytics page on a month of the demo user's rows, compared with the
// month before.
#include "features/analytics/screens/desktop_analytics_screen.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desktop_backdrop.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Signs user 1 in against the stand-in server with rows of February and March
// 2026 (the fake clock stands on 14 March).
void seedRows(const ScreenshotVariant& v)
{
    const StandInServer& server = StandInServer::shared();
    const QString token = signInToStandIn();
    struct Row {
        int type;
        int category;
        int wallet;
        double amount;
        const char* date;
        const char* french;
        const char* english;
    };
    // Type 2 rows are the money coming in and type 1 rows the spending. The March rows add up to
    // the card figures checked below: 850000 + 120000 = 970000 in, and 300000 + 42000 + 15000 +
    // 18500 + 65000 + 38000 + 27000 = 505500 out. Changing an amount here means changing those
    // checks too.
    const Row rows[] = {
        {2, 6, 1, 850000, "2026-03-02", "Salaire de mars", "March salary"},
        {1, 3, 2, 300000, "2026-03-03", "Loyer", "Rent"},
        {1, 1, 1, 42000, "2026-03-04", "Marché d'Analakely", "Analakely market"},
        {1, 2, 2, 15000, "2026-03-05", "Taxi-be", "Minibus"},
        {1, 1, 1, 18500, "2026-03-07", "Boulangerie", "Bakery"},
        {2, 7, 2, 120000, "2026-03-09", "Vente de vêtements", "Clothes sale"},
        {1, 4, 1, 65000, "2026-03-10", "Pharmacie", "Pharmacy"},
        {1, 5, 2, 38000, "2026-03-12", "Cinéma", "Cinema"},
        {1, 1, 1, 27000, "2026-03-13", "Supermarché", "Supermarket"},
        {2, 6, 1, 850000, "2026-02-02", "Salaire de février", "February salary"},
        {1, 3, 2, 300000, "2026-02-03", "Loyer", "Rent"},
        {1, 1, 1, 61000, "2026-02-06", "Marché", "Market"},
        {1, 2, 2, 22000, "2026-02-08", "Taxi-be", "Minibus"},
        {1, 5, 2, 15000, "2026-02-11", "Concert", "Concert"},
    };
    for (const Row& row : rows) {
        // The rows go in through the API, so the page later loads them as it would a user's own.
        // Descriptions carry accents and need UTF-8, while the dates are plain ASCII.
        server.call("POST", QStringLiteral("/transaction"),
                    {{"typeId", row.type},
                     {"categorieId", row.category},
                     {"walletId", row.wallet},
                     {"montant", row.amount},
                     {"description", QString::fromUtf8(v.french ? row.french : row.english)},
                     {"dateTransaction", QString::fromLatin1(row.date) + QStringLiteral("T09:00:00.000Z")}},
                    token);
    }
}

QWidget* onBackdrop(QWidget* screen)
{
    return ScreenshotApp::inFrame(screen, QStringLiteral("/analytics"));
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("analytics"),
    [](const ScreenshotVariant& v) -> QWidget* {
        seedRows(v);
        auto* screen = new DesktopAnalyticsScreen;
        // The rows arrive asynchronously, so the picture waits up to ten seconds for the first
        // expense line. EXPECT is used because ASSERT cannot stand in a lambda that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitFor([screen] { return !screen->expenseLines().isEmpty(); }, 10000));
        return onBackdrop(screen);
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<DesktopAnalyticsScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->shown(), DesktopAnalyticsScreen::Shown::content);
        EXPECT_EQ(screen->cardValues().value(0), "970 000 MGA");
        EXPECT_EQ(screen->cardValues().value(1), "505 500 MGA");
        // Seven March expenses make five lines, because the three rows of category 1 are merged
        // into one: 42000 + 18500 + 27000 = 87500.
        EXPECT_EQ(screen->expenseLines().size(), 5);
        EXPECT_EQ(screen->title(), v.french ? QStringLiteral("Statistiques") : QStringLiteral("Insights"));
    });

// The whole page in one tall frame, down to the wallet and largest-expense panels.
static const bool analyticsFullPage = [] {
    // This case is added to the registry by hand, during static initialization, because it passes
    // its own frame size as a last value. The returned true only gives the static something to
    // hold.
    ScreenshotRegistry::cases().push_back(
        {QStringLiteral("analytics-full"),
         [](const ScreenshotVariant& v) -> QWidget* {
             seedRows(v);
             auto* screen = new DesktopAnalyticsScreen;
             EXPECT_TRUE(QTest::qWaitFor([screen] { return !screen->walletLines().isEmpty(); }, 10000));
             return onBackdrop(screen);
         },
         [](QWidget* root, const ScreenshotVariant& v) {
             auto* screen = root->findChild<DesktopAnalyticsScreen*>();
             ASSERT_NE(screen, nullptr);
             EXPECT_EQ(screen->walletLines().size(), 2);
             // March alone has seven expense rows, so six entries show that the list is cut short.
             EXPECT_EQ(screen->largestExpenses().size(), 6);
             EXPECT_TRUE(screen->averageLine().startsWith(v.french ? "En moyenne" : "On average"));
         },
         QSize(1280, 1640)});
    return true;
}();
