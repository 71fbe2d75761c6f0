/*
 * Runs a complete MainApp for each test. SetUp signs in, then prepares the process-wide state
 * (configuration, motion, caches, provider container) before the window is built, because the
 * window works from it. Tests push a route, wait for the page type they expect, and compare what
 * the app holds with what the server answers to the same token. TearDown removes the window before
 * the container.
 */
#pragma once
// The entry forms as the application shows them, against the stand-in
// server: the demo user signed in (wallets Espèces 150 000 MGA, Mobile Money
// 42 500.5 MGA, a savings wallet), the router standing on a page from which
// the forms are pushed, and helpers that read the server's data.
#include "app/main_app.h"
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/widgets/floating_message_bar.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

class EntryFormsApp : public testing::Test {
  protected:
    void SetUp() override
    {
        // Comes first because setServerWallets() below sends this token.
        token = signInToStandIn();
        AppConfig config = AppConfig::current();
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        Motion::setReduced(true);
        platform->clock->current = QDateTime::currentDateTime().toTimeZone(platform->clock->zone);
        // These caches are static and would otherwise carry one test's data into the next.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Registered before the router is first read, so the app and the tests share this one. The
        // factory captures the fixture, and TearDown drops the container while the fixture still
        // exists.
        ProviderContainer::current().overrideWith(
            routerProvider, [this](Ref&) { return std::make_shared<Router>(appRoutes(), startLocation); });
        setServerWallets();
        app = std::make_unique<MainApp>();
        app->resize(1280, 820);
        app->show();
        // Keyboard focus depends on an active window. The wait's result is ignored, so SetUp goes
        // on even if activation times out.
        app->activateWindow();
        (void)QTest::qWaitForWindowActive(app.get());
        router = ProviderContainer::current().read(routerProvider);
    }
    void TearDown() override
    {
        FloatingMessageBar::hideAll(app.get());
        app.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // Fills the wallets provider from the server's rows, leaving out rewards wallets.
    void setServerWallets()
    {
        QList<Wallet> wallets;
        for (const QJsonValue& row : get(QStringLiteral("/wallet/user/1")).array()) {
            const Wallet wallet = Wallet::fromJson(row.toObject());
            if (!wallet.isRewardsWallet)
                wallets.append(wallet);
        }
        ProviderContainer::current().notifier(walletsProvider)->setWallets(wallets);
    }

    // Each call is a new request, so a test that polls it sees changes as they reach the server.
    QJsonDocument get(const QString& path) const { return server.call("GET", path, {}, token).json(); }
    QJsonArray serverTransactions() const { return get(QStringLiteral("/transaction/user/1")).array(); }
    QJsonArray serverRules() const { return get(QStringLiteral("/recurring-transaction")).array(); }

    // Pushes `location` over the start page and waits for its page.
    template <typename Page> Page* open(const QString& location, const QVariant& extra = {})
    {
        forgetPush(router->push(location, extra));
        return top<Page>();
    }
    // Waits up to ten seconds for a visible page of this type. Returns null if the current page is
    // of another type when time runs out, so callers check it.
    template <typename Page> Page* top()
    {
        Page* page = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                RouterView* view = app->routerView();
                page = view ? qobject_cast<Page*>(view->currentPage()) : nullptr;
                return page != nullptr && page->isVisible();
            },
            10000);
        return page;
    }
    static bool waitFor(const std::function<bool()>& condition, int ms = 15000)
    {
        return QTest::qWaitFor(condition, ms);
    }
    // Empty when no bar is shown, which lets a test wait for a message by waiting for text.
    QString messageText() const
    {
        const FloatingMessageBar* bar = FloatingMessageBar::current(app.get());
        return bar ? bar->text() : QString();
    }
    QList<Transaction> today() const
    {
        return ProviderContainer::current().read(todayTransactionsProvider).transactions;
    }

    const StandInServer& server = StandInServer::shared();
    // Installed as the member is initialised, so the clock is there when SetUp sets it.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    // Read by the router factory; a derived fixture that wants another start must set it before
    // SetUp runs.
    QString startLocation = QStringLiteral("/transactions");
    QString token;
    std::unique_ptr<MainApp> app;
    std::shared_ptr<Router> router;
};
