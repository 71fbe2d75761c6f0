// The welcome screen after a registration, against the stand-in server:
// "remember this device" writes the session again and moves on to the setup,
// a failed write says so in red and gives both buttons back, and the texts
// follow a change of language.
#include "core/localization/localization_notifier.h"
#include "core/providers/provider_container.h"
#include "core/services/secure_storage_keys.h"
#include "features/auth/screens/welcome_screen.h"
#include "features/auth/widgets/entry_button.h"
#include "support/qt_printers.h"
#include "support/routed_window.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Shows the screen in a routed window with two routes, so the tests can tell staying on "/welcome"
// from moving to "/setup". The window owns the page and `screen` is a plain pointer to it, good
// only while the window still shows that page.
class WelcomeScreenTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The platform doubles go in before the sign-in, because the tests read the session that
        // it stores from this platform's secure storage.
        platform = TestPlatform::install();
        signInToStandIn(1);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        RouteDefinition welcome;
        welcome.path = QStringLiteral("/welcome");
        welcome.name = QStringLiteral("welcome");
        welcome.builder = [](const RouteMatch&, Router& router) -> QWidget* {
            return new WelcomeScreen(router, QStringLiteral("Ana"), 1, QStringLiteral("ana@zelk.test"), true);
        };
        RouteDefinition setup;
        setup.path = QStringLiteral("/setup");
        setup.name = QStringLiteral("setup");
        // An empty widget is enough here: the tests look at the router's location and not at the
        // content of the setup page.
        setup.builder = [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; };
        auto router =
            std::make_shared<Router>(QList<RouteDefinition>{welcome, setup}, QStringLiteral("/welcome"));
        // The override stands before the window shows the router, so navigation starts at
        // "/welcome" with these two routes. The lambda holds the shared router and returns that
        // same object on each build.
        ProviderContainer::current().overrideWith(routerProvider, [router](Ref&) { return router; });
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // `screen` without a null check.
        ASSERT_TRUE(window.showRouter());
        screen = qobject_cast<WelcomeScreen*>(window.page());
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the container its widgets were built with is still current.
        // From here `screen` points to nothing usable.
        window = {};
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    MemorySecureStorage& storage() const { return *platform->secureStorage; }

    std::shared_ptr<TestPlatform> platform;
    RoutedWindow window;
    WelcomeScreen* screen = nullptr;
};
} // namespace

TEST_F(WelcomeScreenTest, RememberingTheDeviceWritesTheSessionAgainThenOpensTheSetup)
{
    const QString token = storage().values.value(SecureStorageKeys::kAccessToken);
    QTest::mouseClick(screen->rememberButton(), Qt::LeftButton);
    // The change of location is the sign that the writes are over; storage is read after it, since
    // the click returns before the work is finished.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.router->location() == QStringLiteral("/setup"); }, 10000));
    EXPECT_EQ(storage().values.value(SecureStorageKeys::kIsRemembered), QStringLiteral("true"));
    EXPECT_EQ(storage().values.value(SecureStorageKeys::kUserEmail), QStringLiteral("ana@zelk.test"));
    EXPECT_EQ(storage().values.value(SecureStorageKeys::kUserFirstName), QStringLiteral("Ana"));
    EXPECT_EQ(storage().values.value(SecureStorageKeys::kAccessToken), token) << "the token is not touched";
}

TEST_F(WelcomeScreenTest, AFailedWriteSaysSoInRedAndGivesBothButtonsBack)
{
    // One key is made to fail, so the other values could still be written. The last check of this
    // test covers that partial case.
    storage().failing.insert(SecureStorageKeys::kUserEmail, SecureStorageError::Kind::Unavailable);
    QTest::mouseClick(screen->rememberButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.snack().isEmpty(); }, 5000));
    EXPECT_EQ(window.snack(), QStringLiteral("Échec de sauvegarde de session"));
    EXPECT_EQ(ZelkSnackBar::current(window.window.get())->tone(), ZelkSnackBar::Tone::Error);
    // These are checked as soon as the message is there, without a further wait, so the screen
    // must be idle again by the time it reports the failure.
    EXPECT_FALSE(screen->isBusy());
    EXPECT_TRUE(screen->rememberButton()->isEnabled());
    EXPECT_FALSE(screen->rememberButton()->isBusy());
    EXPECT_TRUE(screen->notNowButton()->isEnabled());
    EXPECT_EQ(window.router->location(), QStringLiteral("/welcome"));
    // A session whose email could not be stored must not be left marked as remembered.
    EXPECT_FALSE(storage().values.contains(SecureStorageKeys::kIsRemembered));
}

TEST_F(WelcomeScreenTest, TheTextsFollowAChangeOfLanguage)
{
    EXPECT_EQ(screen->greeting(), QStringLiteral("Bienvenue, Ana!"));
    EXPECT_EQ(screen->rememberButton()->label(), QStringLiteral("Se souvenir de cet appareil"));
    // runTask runs the change to its end, so the new texts can be read at once. The screen is the
    // same object as before: it has to update its labels in place.
    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    EXPECT_EQ(screen->greeting(), QStringLiteral("Welcome, Ana!"));
    EXPECT_EQ(screen->rememberButton()->label(), QStringLiteral("Remember this device"));
    EXPECT_EQ(screen->notNowButton()->text(), QStringLiteral("Not now"));
}
