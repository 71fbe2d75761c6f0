#include "app/desktop/desktop_frame.h"
#include "app/desktop/startup_shell.h"
#include "app/main_app.h"
#include "app/onboarding/language_selection_screen.h"
#include "app/onboarding/onboarding_screen.h"
#include "app/splash/splash_screen.h"
#include "app/splash/splash_services.h"
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/services/version_check_service.h"
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/guided_setup/services/home_or_setup_route.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/stand_in_server.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/connection_required_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr qint64 kHourMs = 60LL * 60 * 1000;
// A user of the stand-in server: the avatar gate fetches the profile of the stored session.
constexpr qint64 kUserId = 1;

// Stands in for the dialogs of the splash: it opens no window and keeps what it was asked to show,
// so a test can count the calls and answer them.
class RecordingSplashServices : public SplashServices {
  public:
    void showUpdateRequired(QWidget*, const QString& message, const std::optional<QString>& link) override
    {
        // One string holds both parts, as "message | link", with "none" where the server gave no
        // link.
        updates.append(message + QStringLiteral(" | ") + link.value_or(QStringLiteral("none")));
    }
    void showConnectionRequired(QWidget*, std::function<void()> onRetry) override
    {
        ++connectionDialogs;
        // Kept so that a test can press the retry button by calling it. Each new dialog replaces
        // the callback of the previous one.
        retry = std::move(onRetry);
    }
    QStringList updates;
    int connectionDialogs = 0;
    std::function<void()> retry;
};

// Answers for any user with the flag as it stands at the time of the call, so a test may set it
// after SetUp but before the window starts.
class FixedWalletCheck : public SetupWalletCheck {
  public:
    QCoro::Task<bool> hasActiveEverydayWallet(qint64) override { co_return hasWallet; }
    bool hasWallet = false;
};

// The table test and the stored verdict test also call SetUp and TearDown themselves to get
// several fresh starts in one test. Both must therefore work when repeated on the same fixture.
class SplashChain : public testing::Test {
  protected:
    void SetUp() override
    {
        // Scripted answers left over from an earlier test would otherwise be given to this one.
        server.reset();
        setVersion(QStringLiteral("1.0.0"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The lambdas read the members when the provider is created. A test that wants new
        // services has to replace the member before the window starts.
        ProviderContainer::current().overrideWith(splashServicesProvider, [this](Ref&) { return services; });
        ProviderContainer::current().overrideWith(setupWalletCheckProvider, [this](Ref&) { return wallets; });
    }
    void TearDown() override
    {
        // The window goes first, while the container its screens read from is still the current
        // one.
        app.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    void setVersion(const QString& code)
    {
        // The whole configuration is replaced, so the server address has to be set again along
        // with the version.
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), code);
        AppConfig::setCurrent(config);
    }
    // Writes straight into the store of the current platform double; after a new install the
    // earlier values are gone.
    void setPref(const QString& key, const QVariant& value)
    {
        platform->preferences->values.insert(key, value);
    }
    QVariant pref(const QString& key) const { return platform->preferences->values.value(key); }
    void signIn()
    {
        runTask(ProviderContainer::current()
                    .read(authStorageServiceProvider)
                    ->saveUserSession(QStringLiteral("ana@zelk.test"), QStringLiteral("Ana"), kUserId,
                                      server.tokenFor(kUserId)));
    }

    // Starts the window and waits for the chain to leave "/splash" or show a dialog.
    QString start()
    {
        app = std::make_unique<MainApp>();
        app->resize(900, 650);
        app->show();
        return settle();
    }
    // Ends on the first of three events: another location, an update notice or a connection
    // dialog. It returns the location even when the 10 seconds run out, so the caller's comparison
    // reports the failure. The records are never cleared here, so after a first dialog it would
    // return at once; tests that retry wait for their own condition.
    QString settle()
    {
        const auto router = ProviderContainer::current().read(routerProvider);
        (void)QTest::qWaitFor(
            [&] {
                return router->location() != Router::kSplashLocation || !services->updates.isEmpty() ||
                       services->connectionDialogs > 0;
            },
            10000);
        return router->location();
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    StandInServer& server = StandInServer::shared();
    std::shared_ptr<RecordingSplashServices> services = std::make_shared<RecordingSplashServices>();
    std::shared_ptr<FixedWalletCheck> wallets = std::make_shared<FixedWalletCheck>();
    std::unique_ptr<MainApp> app;
};

const QString kLanguage = QStringLiteral("language_code");
const QString kSeen = QStringLiteral("has_seen_onboarding");
} // namespace

TEST_F(SplashChain, StoredStatesDecideWhereTheUserGoes)
{
    const QString skippedKey = GuidedSetupPrefs::skippedAtKey(kUserId);
    // The skip time as stored: local wall time without a zone.
    const auto skippedAt = [this](qint64 offsetMs) {
        // Converts the moment to the clock's time zone, then builds a new value from the date and
        // time alone, which drops the zone from the text. An offset of -23 * kHourMs gives the
        // wall time of 23 hours ago.
        const QDateTime at =
            platform->clock->current.addMSecs(offsetMs).toTimeZone(platform->clock->timeZone());
        return QDateTime(at.date(), at.time()).toString(Qt::ISODateWithMs);
    };
    // An empty update text means that the version is let through. A skipped setup leads to "/"
    // after 23 hours and to "/setup" again after 25, and a skip time one hour ahead still counts
    // as skipped. A stored refusal is not final, as the server is asked again, and an "ok" stored
    // for 1.0.0 says nothing about 0.9.0.
    const struct Case {
        const char* name;
        QString version;
        QVariantMap prefs;
        bool signedIn;
        bool hasWallet;
        QString location;
        QString update;
    } cases[] = {
        {"no language", "1.0.0", {}, true, true, "/language-selection", ""},
        {"refused version",
         "0.9.0",
         {{kLanguage, "fr"}},
         false,
         false,
         "/splash",
         "Une nouvelle version est requise. | https://zelk.example/update"},
        {"token with an everyday wallet", "1.0.0", {{kLanguage, "fr"}}, true, true, "/", ""},
        {"token without an everyday wallet", "1.0.0", {{kLanguage, "fr"}}, true, false, "/setup", ""},
        {"setup skipped 23 h ago",
         "1.0.0",
         {{kLanguage, "fr"}, {skippedKey, skippedAt(-23 * kHourMs)}},
         true,
         false,
         "/",
         ""},
        {"setup skip time in the future",
         "1.0.0",
         {{kLanguage, "fr"}, {skippedKey, skippedAt(kHourMs)}},
         true,
         false,
         "/",
         ""},
        {"setup skipped 25 h ago",
         "1.0.0",
         {{kLanguage, "fr"}, {skippedKey, skippedAt(-25 * kHourMs)}},
         true,
         false,
         "/setup",
         ""},
        {"stored refusal, server allowing again",
         "1.0.0",
         {{kLanguage, "fr"}, {QStringLiteral("version_verdict_1.0.0"), "blocked"}},
         false,
         false,
         "/onboarding",
         ""},
        {"allowed verdict of another version",
         "0.9.0",
         {{kLanguage, "fr"}, {QStringLiteral("version_verdict_1.0.0"), "ok"}},
         true,
         true,
         "/splash",
         "Une nouvelle version est requise. | https://zelk.example/update"},
        {"first start without token", "1.0.0", {{kLanguage, "en"}}, false, false, "/onboarding", ""},
        {"later start without token", "1.0.0", {{kLanguage, "fr"}, {kSeen, true}}, false, false, "/auth", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework prepares the fixture once per test, not per row, so each row ends the
        // previous state by hand. For the first row this is the state from the framework's own
        // SetUp.
        TearDown();
        // The previous case's home may still have requests in flight: they end
        // against its own platform, not the next case's stores.
        QTest::qWait(300);
        // The platform and the services are replaced before SetUp, and the preferences and the
        // session are written after it. In another order they would go into the stores of the
        // previous row.
        platform = TestPlatform::install();
        services = std::make_shared<RecordingSplashServices>();
        SetUp();
        // SetUp has just set 1.0.0, so the version of the row has to come after it.
        setVersion(c.version);
        for (auto it = c.prefs.begin(); it != c.prefs.end(); ++it)
            setPref(it.key(), it.value());
        if (c.signedIn)
            signIn();
        wallets->hasWallet = c.hasWallet;

        EXPECT_EQ(start(), c.location);
        // The notices are joined without a separator, so a notice shown twice would fail the
        // comparison as well.
        EXPECT_EQ(services->updates.join(QString()), c.update);
        EXPECT_EQ(services->connectionDialogs, 0);
        // With a language chosen the check runs and its verdict is stored under the version asked
        // about, for example "blocked" under version_verdict_0.9.0. Without a language the user is
        // sent away before the check, so no verdict may exist.
        if (c.prefs.contains(kLanguage))
            EXPECT_EQ(pref(QStringLiteral("version_verdict_") + c.version).toString(),
                      c.update.isEmpty() ? QStringLiteral("ok") : QStringLiteral("blocked"));
        else
            EXPECT_FALSE(pref(QStringLiteral("version_verdict_") + c.version).isValid());
    }
    EXPECT_TRUE(pref(kSeen).toBool()); // set before onboarding was shown
}

TEST_F(SplashChain, AFailedCheckShowsTheConnectionDialogUntilARetrySucceeds)
{
    setPref(kLanguage, "fr");
    // Two failures cover the first check and the first retry; the second retry gets the server's
    // normal answer.
    server.script(
        {{"method", "POST"}, {"path", "/version-check"}, {"status", 500}, {"body", "{}"}, {"times", 2}});
    EXPECT_EQ(start(), Router::kSplashLocation);
    ASSERT_EQ(services->connectionDialogs, 1);
    // A failed check is not a verdict: storing one would let the next start pass, or refuse it,
    // without an answer from the server.
    EXPECT_FALSE(pref(QStringLiteral("version_verdict_1.0.0")).isValid());

    // A failing retry shows the dialog again; there is no limit.
    services->retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->connectionDialogs == 2; }, 10000));
    EXPECT_EQ(ProviderContainer::current().read(routerProvider)->location(), Router::kSplashLocation);
    services->retry();
    // There is no token and onboarding has not been seen, so the decision resumes where a first
    // start would go.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ProviderContainer::current().read(routerProvider)->location() == "/onboarding"; },
        10000));
    EXPECT_EQ(pref(QStringLiteral("version_verdict_1.0.0")).toString(), QStringLiteral("ok"));
}

TEST_F(SplashChain, AStoredVerdictStartsAtOnceAndTheBackgroundCheckCanStillRefuse)
{
    setPref(kLanguage, "fr");
    setPref(kSeen, true);
    setVersion(QStringLiteral("0.9.0"));
    setPref(QStringLiteral("version_verdict_0.9.0"), "ok");
    // The answer is held back for 300 ms, so the start can be seen to go by the stored verdict and
    // not by the server's reply.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"delayMs", 300}});
    EXPECT_EQ(start(), QStringLiteral("/auth"));
    // The refusal arrives after the user has already reached "/auth". It is still shown, and it
    // overwrites the stored "ok", so the next start does not trust it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !services->updates.isEmpty(); }, 10000));
    EXPECT_EQ(pref(QStringLiteral("version_verdict_0.9.0")).toString(), QStringLiteral("blocked"));

    // Without a network the stored "ok" stands and nothing is shown.
    TearDown();
    // The second half needs a clean start with a version the server accepts, so the platform, the
    // services and the container are all made anew.
    platform = TestPlatform::install();
    services = std::make_shared<RecordingSplashServices>();
    SetUp();
    setPref(kLanguage, "fr");
    setPref(kSeen, true);
    setPref(QStringLiteral("version_verdict_1.0.0"), "ok");
    // Qt sends a request again on a connection closed before any answer: drop every attempt.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"drop", true}, {"times", 100}});
    EXPECT_EQ(start(), QStringLiteral("/auth"));
    // Gives the background check time to fail, as its failure must leave no trace that could be
    // waited for.
    QTest::qWait(500);
    EXPECT_TRUE(services->updates.isEmpty());
    EXPECT_EQ(pref(QStringLiteral("version_verdict_1.0.0")).toString(), QStringLiteral("ok"));
}

TEST_F(SplashChain, AStoppedServerShowsTheConnectionDialogAboveThePlaceholderAndItsRetryWorks)
{
    // Uses the real services so that a real dialog opens. They go into a new container, which
    // replaces the one with the recording services from SetUp.
    auto real = std::make_shared<SplashServices>();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    ProviderContainer::current().overrideWith(splashServicesProvider, [real](Ref&) { return real; });
    setPref(kLanguage, "fr");
    setPref(kSeen, true);
    // Every connection is closed unanswered, as by a server that went away.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"drop", true}, {"times", 100}});
    app = std::make_unique<MainApp>();
    app->resize(900, 650);
    app->show();

    ConnectionRequiredDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The dialog is looked for among the top-level windows, and only a visible one counts,
            // since it opens some time after the window is shown.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<ConnectionRequiredDialog*>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        },
        10000));
    // The frame still covers "/splash" with its placeholder; the dialog is a
    // window of its own above it, and the only one that takes input.
    auto* frame = app->findChild<DesktopFrame*>();
    // Checks that the placeholder is still up while the dialog is open; the decision has not been
    // made, so the frame must not show a screen yet.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Startup);
    EXPECT_TRUE(frame->startupShell() && frame->startupShell()->isVisible());
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), app.get());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(dialog->retryButton()->text(), QStringLiteral("Réessayer"));

    // The dialog stays until the user retries (closing its window quits the application).
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Escape closes an ordinary dialog, but here that would leave the user on the placeholder with
    // no way to go on.
    EXPECT_TRUE(dialog->isVisible());

    server.reset(); // the server is back
    // The retry may delete the dialog or only hide it. The guarded pointer becomes null in the
    // first case, so the later check accepts both without touching freed memory.
    QPointer<ConnectionRequiredDialog> guard(dialog);
    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ProviderContainer::current().read(routerProvider)->location() == "/auth"; }, 10000));
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(pref(QStringLiteral("version_verdict_1.0.0")).toString(), QStringLiteral("ok"));
}

TEST_F(SplashChain, ANewUserChoosesALanguageThenSeesOnboardingThenSignIn)
{
    // Read before the window exists; the window takes its router from the same provider, so this
    // is the instance it navigates with.
    const auto router = ProviderContainer::current().read(routerProvider);
    EXPECT_EQ(start(), QStringLiteral("/language-selection"));
    auto* language = app->findChild<LanguageSelectionScreen*>();
    ASSERT_TRUE(language);
    EXPECT_TRUE(language->isVisible());
    QTest::mouseClick(language->card(AppLanguage::english), Qt::LeftButton);
    QTest::mouseClick(language->continueButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/onboarding"); }, 10000));
    // The version check was put off until a language was chosen, so its verdict appears only now.
    EXPECT_EQ(pref(QStringLiteral("version_verdict_1.0.0")).toString(), QStringLiteral("ok"));
    EXPECT_TRUE(pref(kSeen).toBool());
    auto* onboarding = app->findChild<OnboardingScreen*>();
    ASSERT_TRUE(onboarding);
    EXPECT_TRUE(onboarding->skipButton()->isVisible());
    // The English label shows that the language chosen a moment ago is already applied to the next
    // screen.
    EXPECT_EQ(onboarding->skipButton()->text(), QStringLiteral("Skip"));
    QTest::mouseClick(onboarding->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/auth"); }, 2000));
}

TEST_F(SplashChain, TheSpinnerAppearsOnlyWhenTheDecisionTakesLong)
{
    setPref(kLanguage, "fr");
    // The answer takes 3000 ms while the wait below ends at 2500, so the spinner has to appear
    // while the decision is still open.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"delayMs", 3000}});
    app = std::make_unique<MainApp>();
    app->show();
    auto* splash = app->findChild<SplashScreen*>();
    ASSERT_TRUE(splash);
    // Checked right after the window is shown: a quick start should pass without a flash of the
    // spinner.
    EXPECT_FALSE(splash->spinnerShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash->spinnerShown(); }, 2500));
}

TEST_F(SplashChain, APagePushedOverTheSplashStaysUntilItGoesThenTheDecisionResumes)
{
    setPref(kLanguage, "fr");
    setPref(kSeen, true);
    const auto router = ProviderContainer::current().read(routerProvider);
    app = std::make_unique<MainApp>();
    app->show();
    // A guarded pointer, so it becomes null if the decision removes the page together with the
    // splash below it.
    QPointer<QWidget> cover;
    // The task of the pushed page ends only when the page goes, so it is awaited in a detached
    // coroutine instead of blocking the test. It is passed as a parameter because the coroutine
    // keeps its parameters alive, while captures would be lost with the temporary lambda.
    startDetached([](QCoro::Task<QVariant> page) -> QCoro::Task<void> {
        co_await std::move(page);
    }(router->pushPage(QStringLiteral("cover"), [&](const RouteMatch&, Router&) -> QWidget* {
                      return cover = new QWidget;
                  })));
    // The builder has to have run within the push itself, before any event is processed.
    ASSERT_TRUE(cover);
    // Long past the chain's start and the version check.
    QTest::qWait(SplashScreen::kChainDelayMs + 1500);
    // The decision could have been made by now, but going to "/auth" would have thrown away the
    // page above. The top route is therefore still the cover, while the location remains
    // "/splash".
    EXPECT_TRUE(cover);
    EXPECT_EQ(router->topRouteName(), QStringLiteral("cover"));
    EXPECT_EQ(router->location(), Router::kSplashLocation);

    // Once the page is gone the pending decision goes on by itself, without a new start or a
    // retry.
    router->pop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/auth"); }, 10000));
}
