/*
 * Gives each test its own window and provider container, while the server object is shared and
 * therefore reset in SetUp. Code under test reaches the container through
 * ProviderContainer::current(), so the router and session-end overrides are placed before any
 * screen can read them. SetUp does not sign in: a test calls signIn itself, and the token kept
 * there is what profileStatus sends later. The lookup helpers poll the window's widget tree or
 * read its current message bar, and give null or an empty string when nothing is there.
 */
#pragma once
// The demo user signed in against the stand-in server, with a fresh container,
// the test platform, a router (not shown) and a window to open screens in.
// The session-end calls into other subsystems are recorded.
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_end_services.h"
#include "support/platform_doubles.h"
#include "support/recording_session_end.h"
#include "support/run_task.h"
#include "support/stand_in_server.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

class ProfileFixture : public testing::Test {
  protected:
    static constexpr int kDemoId = 1;
    static inline const QString kDemoMail = QStringLiteral("demo@zelk.test");

    void SetUp() override
    {
        // The server is shared between tests, so what an earlier test left there is dropped before
        // the configuration points at it.
        server.reset();
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        // A static setting that outlives the fixture, which is why TearDown sets it back to false.
        Motion::setReduced(true);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ProviderContainer::current().overrideWith(routerProvider, [](Ref&) {
            return std::make_shared<Router>(appRoutes(), QStringLiteral("/profile"));
        });
        // The factory hands out the fixture's own recorder, so a test can read through sessionEnd
        // the calls made on the provider's object.
        ProviderContainer::current().overrideWith(
            sessionEndServicesProvider,
            [this](Ref&) -> std::shared_ptr<SessionEndServices> { return sessionEnd; });
        window = std::make_unique<QWidget>();
        // The layout installs itself on its parent and is owned by it. Without it window->layout()
        // would be null in add().
        new QVBoxLayout(window.get());
        window->resize(1100, 860);
        window->show();
    }
    void TearDown() override
    {
        // The widgets go before the container is cleared, so whatever they release while being
        // destroyed still finds a current container.
        window.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    void signIn(int userId = kDemoId, const QString& mail = kDemoMail)
    {
        // Kept outside the app's storage, so profileStatus can still ask about this session after
        // the app has wiped its own copy.
        token = server.tokenFor(userId);
        runTask(AuthStorageService().saveUserSession(mail, QStringLiteral("Demo"), userId, token));
    }
    void setFrench(bool french)
    {
        runTask(ProviderContainer::current()
                    .notifier(localizationProvider)
                    ->setLanguage(french ? AppLanguage::french : AppLanguage::english));
    }
    template <typename W> W* add(W* widget)
    {
        // The layout makes the widget a child of the window, which then deletes it: pass one
        // created with new and do not delete it elsewhere.
        window->layout()->addWidget(widget);
        widget->show();
        return widget;
    }
    static bool waitFor(const std::function<bool()>& condition, int ms = 15000)
    {
        // Events keep being processed while waiting. The result is true as soon as the condition
        // holds and false after ms milliseconds.
        return QTest::qWaitFor(condition, ms);
    }
    // The shown widget of a class over the window, once it is there.
    template <typename W> W* shown(const QString& name = {})
    {
        W* found = nullptr;
        (void)waitFor([&] {
            // With several visible matches, the last one in findChildren order wins.
            for (W* candidate : window->findChildren<W*>(name))
                if (candidate->isVisible())
                    found = candidate;
            return found != nullptr;
        });
        return found;
    }
    void answerConfirm(bool yes)
    {
        ConfirmDialog* dialog = shown<ConfirmDialog>();
        // A fatal assertion leaves only this helper: the failure is recorded, but the calling test
        // carries on after the call.
        ASSERT_TRUE(dialog);
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    }
    QString location() const { return ProviderContainer::current().read(routerProvider)->location(); }
    QString floatingText() const
    {
        const FloatingMessageBar* bar = FloatingMessageBar::current(window.get());
        return bar ? bar->text() : QString();
    }
    bool floatingIsError() const
    {
        const FloatingMessageBar* bar = FloatingMessageBar::current(window.get());
        // False for a plain message and also when no bar is up, so check floatingText() as well to
        // tell the two apart.
        return bar && bar->isError();
    }
    QString snackText() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }
    // The stand-in server's view of the token: 200 while its session is open.
    int profileStatus(int userId = kDemoId) const
    {
        return server.call("GET", QStringLiteral("/auth/user/%1").arg(userId), {}, token).status;
    }

    const StandInServer& server = StandInServer::shared();
    // Member initialisers run before SetUp, so the platform doubles are already installed when it
    // starts.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingSessionEnd> sessionEnd = std::make_shared<RecordingSessionEnd>();
    std::unique_ptr<QWidget> window;
    QString token;
};
