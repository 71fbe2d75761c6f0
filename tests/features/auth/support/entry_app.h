#pragma once
// The application at "/auth" against the stand-in server, as the sign-in,
// recovery and sign-up tests drive it: a fresh container, the test platform
// (in-memory secure storage), API_URL set to the server and the root view shown.
// A test that needs a session first prepares, stores it, then starts.
#include "app/main_app.h"
#include "core/config/app_config.h"
#include "core/providers/provider_container.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class EntryApp : public testing::Test {
  protected:
    void SetUp() override
    {
        prepare(QStringLiteral("/auth"));
        start();
    }
    // The server, the configuration and a fresh container whose router starts at `location`.
    void prepare(const QString& location)
    {
        server.reset();
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        Motion::setReduced(true);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Straight to the location: the start-up chain of "/splash" would navigate on its own.
        ProviderContainer::current().overrideWith(
            routerProvider, [location](Ref&) { return std::make_shared<Router>(appRoutes(), location); });
    }
    // The root view, shown.
    void start()
    {
        app = std::make_unique<MainApp>();
        app->resize(1200, 800);
        app->show();
        router = ProviderContainer::current().read(routerProvider);
    }
    void TearDown() override
    {
        app.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // The page on top, as its own class, once it is shown.
    template <typename Page> Page* top()
    {
        Page* page = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                page = qobject_cast<Page*>(app->routerView()->currentPage());
                return page != nullptr;
            },
            10000);
        return page;
    }
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 15000); }
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    QString snackText() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(app.get());
        return bar ? bar->text() : QString();
    }
    QString mailboxCode(const QString& mail) const
    {
        return server.call("GET", QStringLiteral("/__test/mailbox?kind=reset&mail=") + mail)
            .json()
            .object()
            .value(QStringLiteral("code"))
            .toString();
    }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::unique_ptr<MainApp> app;
    std::shared_ptr<Router> router;
};
