#pragma once
// The demo user (id 1, "demo@zelk.test") signed in to the stand-in server, a
// shown window with a router whose first page is blank, so that the account
// pages open over it as they do from the profile.
#include "core/config/app_config.h"
#include "core/providers/provider_container.h"
#include "support/layer_host.h"
#include "support/routed_window.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QTest>

struct AccountSecurityHost {
    LayerHost host;
    const StandInServer& server = StandInServer::shared();
    QString token;
    std::shared_ptr<Router> router;
    RouterView* view = nullptr;

    static inline const QString kMail = QStringLiteral("demo@zelk.test");
    static inline const QString kPassword = QStringLiteral("zelk-demo-2026");

    AccountSecurityHost()
    {
        token = signInToStandIn();
        AppConfig config = AppConfig::current();
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        router = underTestRouter([] { return new QWidget; });
        view = fillWithRouterView(&host.window, router);
    }
    ~AccountSecurityHost()
    {
        delete view;
        router.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 15000); }

    // The page on top, as its own class, once it shows.
    template <typename Page> Page* top() const
    {
        Page* page = nullptr;
        (void)waitFor([&] {
            page = qobject_cast<Page*>(view->currentPage());
            return page != nullptr;
        });
        return page;
    }
    QString snackText() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(&host.window);
        return bar ? bar->text() : QString();
    }
    bool snackIsError() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(&host.window);
        return bar && bar->tone() == ZelkSnackBar::Tone::Error;
    }
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // A session of the demo user on another device (no device headers).
    QString signInElsewhere() const
    {
        return server.call("POST", QStringLiteral("/auth/login"), {{"mail", kMail}, {"password", kPassword}})
            .json()
            .object()
            .value(QStringLiteral("accessToken"))
            .toString();
    }
};
