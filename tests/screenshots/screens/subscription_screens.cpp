// Subscriptions: the list by status, a subscription's page with its reference
// price, the two sheets, the home strip and the planning tab's subscriptions
// view, from expenses held by the stand-in server.
#include "core/config/app_config.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "features/planning/screens/desktop_subscriptions_view.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_detail_screen.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/screens/subscriptions_screen.h"
#include "features/subscriptions/services/subscription_store.h"
#include "features/subscriptions/widgets/home_subscriptions_strip.h"
#include "features/subscriptions/widgets/reference_price_sheet.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/subscriptions/widgets/track_categories_sheet.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/services/transaction_api_service.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QDate today()
{
    // The platform's clock wins when one is set, so a test clock moves all the seeded dates with
    // it. The system date is the fallback.
    const auto& clock = Platform::current().clock;
    return (clock ? clock->now() : QDateTime::currentDateTime()).date();
}

// Creates the category through the server's API and returns the id from its reply. A reply without
// a numeric id gives 0.
qint64 category(const StandInServer& server, const QString& token, const QString& name)
{
    return server
        .call("POST", QStringLiteral("/transaction/categories/me"), {{"name", name}, {"type", "expense"}},
              token)
        .json()[QStringLiteral("id")]
        .toInteger();
}

// Payments are sent as ordinary expenses of type 1, at 10:00 on the given day. An omitted
// description is sent as an empty string.
void expense(const StandInServer& server, const QString& token, qint64 categoryId, qint64 walletId, QDate day,
             double amount, const QString& description = {})
{
    server.call("POST", QStringLiteral("/transaction"),
                {{"typeId", 1},
                 {"montant", amount},
                 {"dateTransaction", QDateTime(day, QTime(10, 0)).toString(Qt::ISODate)},
                 {"walletId", walletId},
                 {"categorieId", categoryId},
                 {"description", description}},
                token);
}

// Signs user 1 in with a year of subscription payments; gives the key of the one with most to show.
QString seedSubscriptions(bool withPrice)
{
    const StandInServer& server = StandInServer::shared();
    const QString token = signInToStandIn();
    // Lists cached for an earlier screenshot must go before the new data is read, or they could
    // stand in for it.
    TransactionApiService::clearMemoryCaches();
    const QDate now = today();
    const qint64 spotify = category(server, token, QStringLiteral("Abonnement Spotify"));
    const double amounts[] = {14500, 14500, 15000, 15000, 15500, 16000};
    // The offset i - 6 runs from -6 to -1: 14500 falls six months ago and 16000 one month ago.
    // These six payments are the six history rows that the detail screenshot waits for.
    for (int i = 0; i < 6; ++i)
        expense(server, token, spotify, 2, now.addMonths(i - 6), amounts[i],
                QStringLiteral("Spotify Premium"));
    const qint64 vps = category(server, token, QStringLiteral("VPS"));
    // Both dates count back from four days ago, so a monthly rhythm puts the next payment four
    // days in the past.
    expense(server, token, vps, 2, now.addDays(-4).addMonths(-2), 30000);
    expense(server, token, vps, 2, now.addDays(-4).addMonths(-1), 30000);
    const qint64 streaming = category(server, token, QStringLiteral("Streaming"));
    // Counting back from a day 12 days ahead puts the next monthly payment in the future. The
    // payments themselves stay in the past, since even a 28-day month puts the later one 16 days
    // ago.
    expense(server, token, streaming, 2, now.addDays(12).addMonths(-2), 45000, QStringLiteral("Netflix"));
    expense(server, token, streaming, 2, now.addDays(12).addMonths(-1), 45000, QStringLiteral("Netflix"));
    const qint64 cloud = category(server, token, QStringLiteral("Hébergement cloud"));
    // Two payments twelve months apart make a yearly rhythm whose next date is 40 days ahead, with
    // a rise from 110000 to 120000.
    expense(server, token, cloud, 1, now.addDays(40).addMonths(-24), 110000);
    expense(server, token, cloud, 1, now.addDays(40).addMonths(-12), 120000);
    const qint64 old = category(server, token, QStringLiteral("Abonnement salle de sport"));
    // A single payment 200 days ago has no second date to give a rhythm. This is the fifth
    // category, and the list and planning checks count on five.
    expense(server, token, old, 1, now.addDays(-200), 40000);

    // The key is the letter "c" and the category id, so id 12 would give "c12". The reference
    // price and the detail page must use the same key.
    const QString key = QStringLiteral("c%1").arg(spotify);
    if (withPrice) {
        SubscriptionSettings settings;
        settings.referencePrices.insert(key, ReferencePrice{2.99, QStringLiteral("EUR")});
        // Saved for user 1 before the refresh and before any screen is built, so the price is
        // already there when they first need it.
        SubscriptionStore::saveSettings(1, settings);
    }
    // The refresh comes after the last expense, because the provider may hold a state from before
    // the seeding.
    runTask(ProviderContainer::current().notifier(subscriptionsProvider)->refresh());
    return key;
}

template <typename T> T* sheetOn(QWidget* root)
{
    // The search starts at the window, not at `root`, so it also finds a sheet attached above the
    // given widget. Sheets with other content are passed over, and null means that none fits yet,
    // which lets the checks poll this function.
    for (ZelkSheet* sheet : root->window()->findChildren<ZelkSheet*>()) {
        if (auto* content = qobject_cast<T*>(sheet->content()))
            return content;
    }
    return nullptr;
}

// Keeps the expense categories loaded, so that the sheet opens on its list.
std::shared_ptr<Subscription> warmCategories()
{
    ProviderContainer& container = ProviderContainer::current();
    // The caller must hold the returned pointer for as long as the categories are needed. Sharing
    // it lets a lambda keep the subscription alive.
    auto kept = std::make_shared<Subscription>(
        container.listen(expenseCategoriesProvider, [](const auto&, const auto&) {}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !container.read(expenseCategoriesProvider).isLoading(); }, 5000));
    return kept;
}

// Runs `action` on the first T shown under `app`, once it is there (tried for 5 s).
template <typename T> void whenShown(QWidget* app, std::function<void(T*)> action, int tries = 250)
{
    QPointer<QWidget> guard(app);
    // Each try is a single 20 ms timer that starts the next one, so 250 retries take about 5 s
    // without blocking the event loop. When they run out, nothing is reported here; the
    // screenshot's own check fails instead. With `app` as context, the timer dies with the app.
    QTimer::singleShot(20, app, [guard, action, tries] {
        if (!guard)
            return;
        T* found = guard->findChild<T*>();
        // Being visible isn't enough: while the loading placeholder is inside the screen, the
        // action would meet a page without its data.
        if (found && found->isVisible() &&
            found->template findChild<QWidget*>(QStringLiteral("subscriptionsLoading")) == nullptr) {
            action(found);
            return;
        }
        if (tries > 0)
            whenShown<T>(guard, action, tries - 1);
    });
}

QWidget* detailApp()
{
    const QString key = seedSubscriptions(true);
    QWidget* app = ScreenshotApp::at(QStringLiteral("/subscriptions"));
    // The detail page is pushed from the event loop, once the builder has returned the app with
    // the list open beneath.
    QTimer::singleShot(0, app, [key] { pushSubscriptionDetailPage(key); });
    return app;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("subscriptions-list"),
    [](const ScreenshotVariant&) {
        seedSubscriptions(false);
        return ScreenshotApp::at(QStringLiteral("/subscriptions"));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        // One card is expected for each of the five seeded categories.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return app->findChildren<SubscriptionCard*>().size() == 5; }, 5000));
        // The history arrives after the first frame: keep the settled list too.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<SubscriptionCard*> cards = app->findChildren<SubscriptionCard*>();
                // A card's parent that is lower than the card's size hint is still cutting the
                // card off. all_of is also true for an empty list, so the wait for five cards has
                // to come first.
                return std::all_of(cards.begin(), cards.end(), [](const SubscriptionCard* c) {
                    return c->parentWidget()->height() >= c->sizeHint().height();
                });
            },
            5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("subscriptions-empty"),
    [](const ScreenshotVariant&) {
        // Signing in without adding any expense is what makes the list empty.
        signInToStandIn();
        TransactionApiService::clearMemoryCaches();
        return ScreenshotApp::at(QStringLiteral("/subscriptions"));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return app->findChild<QWidget*>(QStringLiteral("subscriptionsEmpty")) != nullptr; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("subscription-detail"), [](const ScreenshotVariant&) { return detailApp(); },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The screen is looked up again at each poll because it is pushed after the app is
                // built; until then the lookup gives null.
                auto* detail = app->findChild<SubscriptionDetailScreen*>();
                return detail && detail->findChildren<QWidget*>(QStringLiteral("historyRow")).size() == 6;
            },
            5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("subscription-reference-price-sheet"),
    [](const ScreenshotVariant&) {
        QWidget* app = detailApp();
        // detailApp only queues the push, so the sheet can't be opened here directly; whenShown
        // waits for the detail page first.
        whenShown<SubscriptionDetailScreen>(
            app, [](SubscriptionDetailScreen* detail) { detail->openReferencePrice(); });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheetOn<ReferencePriceSheet>(app) != nullptr; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("subscription-track-categories-sheet"),
    [](const ScreenshotVariant&) {
        seedSubscriptions(false);
        QWidget* app = ScreenshotApp::at(QStringLiteral("/subscriptions"));
        auto kept = warmCategories();
        // The empty lambda exists for its capture: the connection holds the subscription until the
        // app is destroyed, then releases it.
        QObject::connect(app, &QObject::destroyed, [kept] {});
        whenShown<SubscriptionsScreen>(app,
                                       [](SubscriptionsScreen* screen) { screen->openTrackCategories(); });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* sheet = sheetOn<TrackCategoriesSheet>(app);
                // An open sheet isn't enough, as it could be pictured before its categories are
                // listed.
                return sheet && !sheet->rowNames().isEmpty();
            },
            5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("home-subscriptions-strip"),
    [](const ScreenshotVariant&) -> QWidget* {
        seedSubscriptions(false);
        auto* root = new DesktopBackdrop;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(24, 40, 24, 24);
        column->setSpacing(24);
        // The strips are built with `false` and then `true`; the check reads the first one, so
        // their order matters.
        column->addWidget(new HomeSubscriptionsStrip(false));
        column->addWidget(new HomeSubscriptionsStrip(true));
        column->addStretch(1);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<HomeSubscriptionsStrip*> strips = root->findChildren<HomeSubscriptionsStrip*>();
        ASSERT_EQ(strips.size(), 2);
        // Of the five seeded subscriptions, this strip is expected to show two.
        EXPECT_TRUE(QTest::qWaitFor([&] { return strips.first()->cardNames().size() == 2; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("planning-subscriptions"),
    [](const ScreenshotVariant&) -> QWidget* {
        seedSubscriptions(false);
        return ScreenshotApp::inFrame(new DesktopSubscriptionsView, QStringLiteral("/planning"));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        // The same five categories as in subscriptions-list, here as rows of the planning view.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return root->findChildren<QWidget*>(QStringLiteral("subscriptionRow")).size() == 5; },
            5000));
    });
