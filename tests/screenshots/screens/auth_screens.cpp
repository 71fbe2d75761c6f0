// The sign-in screens in the entry panel: sign-in (as it opens, and with the
// form's messages), the two-factor step and the three recovery pages.
#include "app/desktop/desktop_frame.h"
#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/forgot_password_email_screen.h"
#include "features/auth/screens/forgot_password_otp_screen.h"
#include "features/auth/screens/reset_password_screen.h"
#include "features/auth/screens/totp_login_screen.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_theme.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// The application at "/auth" with `builder`'s page pushed over the sign-in screen.
QWidget* signInWith(const QString& name, PageBuilder builder)
{
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    // The router is read after the application has been built, so that it is the one this
    // application uses.
    const auto router = ProviderContainer::current().read(routerProvider);
    // pushPage is awaited in a detached coroutine, so this function can return while the page is
    // still open. Router, name and builder are passed as parameters, not captured: parameters are
    // copied or moved into the coroutine's frame, whereas captures would die with the temporary
    // lambda.
    startDetached([](std::shared_ptr<Router> r, QString n, PageBuilder b) -> QCoro::Task<void> {
        co_await r->pushPage(n, b);
    }(router, name, std::move(builder)));
    return app;
}

std::shared_ptr<AuthService> client()
{
    // The service is put together from the container's own HTTP client and API address. It is
    // called inside the page builder, so both are read when the router builds the page.
    ProviderContainer& c = ProviderContainer::current();
    return std::make_shared<AuthService>(c.read(dioProvider), c.read(apiUrlProvider));
}

template <typename Page> void expectOnBlue(QWidget* app)
{
    // The type of the page is the search key, so one helper covers every sign-in page. It returns
    // void because ASSERT_NE requires that.
    auto* page = app->findChild<Page*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    // The template keyword is needed because the type of page depends on the template parameter;
    // without it the compiler would read < as a comparison.
    EXPECT_TRUE(page->template findChild<EntryTheme*>()->isOnBlue());
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("auth-sign-in"),
    [](const ScreenshotVariant&) { return ScreenshotApp::at(QStringLiteral("/auth")); },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectOnBlue<AuthEntryScreen>(app);
        auto* screen = app->findChild<AuthEntryScreen*>();
        EXPECT_EQ(screen->signInButton()->label(),
                  v.french ? QStringLiteral("Se connecter") : QStringLiteral("Login"));
        // Signed out at "/auth", the window frame must be in its entry mode.
        EXPECT_EQ(app->findChild<DesktopFrame*>()->mode(), DesktopFrame::Mode::Entry);
    });

ZELK_SCREENSHOT(
    QStringLiteral("auth-sign-in-invalid"),
    [](const ScreenshotVariant&) {
        QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
        auto* screen = app->findChild<AuthEntryScreen*>();
        // The address has an @ but no dot in its domain, so it is refused as invalid. The password
        // is left empty on purpose: one call to signIn then raises the messages of both fields.
        screen->emailField()->setText(QStringLiteral("ana@zelk"));
        screen->signIn();
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        auto* screen = app->findChild<AuthEntryScreen*>();
        EXPECT_EQ(screen->emailError(),
                  v.french ? QStringLiteral("Email invalide") : QStringLiteral("Invalid email"));
        EXPECT_FALSE(screen->passwordError().isEmpty());
    });

ZELK_SCREENSHOT(
    QStringLiteral("auth-two-factor"),
    [](const ScreenshotVariant&) {
        // The two-factor page is pushed directly with a made-up challenge, so no password sign-in
        // has to come before it.
        return signInWith(QStringLiteral("totp-login"), [](const RouteMatch&, Router& r) -> QWidget* {
            return new TotpLoginScreen(r, QStringLiteral("challenge"), client());
        });
    },
    [](QWidget* app, const ScreenshotVariant&) { expectOnBlue<TotpLoginScreen>(app); });

ZELK_SCREENSHOT(
    QStringLiteral("auth-forgot-email"),
    [](const ScreenshotVariant&) {
        return signInWith(QStringLiteral("forgot-email"), [](const RouteMatch&, Router& r) -> QWidget* {
            return new ForgotPasswordEmailScreen(r, QStringLiteral("demo@zelk.test"));
        });
    },
    [](QWidget* app, const ScreenshotVariant&) { expectOnBlue<ForgotPasswordEmailScreen>(app); });

ZELK_SCREENSHOT(
    QStringLiteral("auth-forgot-code"),
    [](const ScreenshotVariant&) {
        return signInWith(QStringLiteral("forgot-otp"), [](const RouteMatch&, Router& r) -> QWidget* {
            return new ForgotPasswordOtpScreen(r, QStringLiteral("demo@zelk.test"));
        });
    },
    [](QWidget* app, const ScreenshotVariant&) { expectOnBlue<ForgotPasswordOtpScreen>(app); });

ZELK_SCREENSHOT(
    QStringLiteral("auth-reset-password"),
    [](const ScreenshotVariant&) {
        // The last recovery page takes the address and the code of the two pages before it, so
        // both are given here as if those steps had been completed.
        return signInWith(QStringLiteral("forgot-reset"), [](const RouteMatch&, Router& r) -> QWidget* {
            return new ResetPasswordScreen(r, QStringLiteral("demo@zelk.test"), QStringLiteral("123456"));
        });
    },
    [](QWidget* app, const ScreenshotVariant&) { expectOnBlue<ResetPasswordScreen>(app); });
