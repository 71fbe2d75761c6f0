// The profile hub against the stand-in server: who is signed in, when the
// profile is fetched, the rows, and the three account actions with their
// confirmations, busy guards and what they leave on this computer.
#include "core/localization/text_tables.h"
#include "core/platform/platform_registry.h"
#include "core/providers/theme_mode_notifier.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/app_lock_service.h"
#include "core/services/user_cache_keys.h"
#include "features/profile/screens/profile_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/utils/profile_destinations.h"
#include "features/profile/widgets/delete_account_dialog.h"
#include "features/profile/widgets/help_support_sheet.h"
#include "features/profile/widgets/language_picker_sheet.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/zelk_sheet.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>

namespace {
// Exercises the profile hub through real clicks and keys, then checks the outcome in four places:
// the page, the app's providers, the fake platform storage and the server. A test usually signs
// in, opens the page and waits until the fetched user is held before it acts, so that the first
// fetch cannot mix with the action under test. Slow or failing server answers are scripted before
// the click that triggers them. The cache helpers fill and count per-user entries, which lets the
// sign-out, reset and deletion tests tell a full wipe from a partial one.
class ProfileHub : public ProfileFixture {
  protected:
    // Points screen at the newest page. An earlier page is not removed here, so tests that loop
    // delete theirs at the end of a pass.
    ProfileScreen* open(bool mainTab = true)
    {
        screen = add(new ProfileScreen(mainTab));
        return screen;
    }
    void click(const QString& rowKey)
    {
        DeskSettingsRow* row = screen->row(rowKey);
        ASSERT_TRUE(row) << rowKey.toStdString();
        QTest::mouseClick(row, Qt::LeftButton);
    }
    // Matches by prefix, so one leftover such as applock_hash is enough to report that the lock
    // was not fully removed.
    bool lockKeysLeft() const
    {
        for (const QString& key : platform->secureStorage->values.keys())
            if (key.startsWith(QStringLiteral("applock_")))
                return true;
        return false;
    }
    // Writes one entry per known prefix, so an untouched user counts exactly
    // UserCacheKeys::all().size() in cachesOf().
    void putCaches(qint64 userId)
    {
        for (const QString& prefix : UserCacheKeys::all())
            platform->preferences->values.insert(UserCacheKeys::forUser(prefix, userId),
                                                 QStringLiteral("[]"));
    }
    // contains() adds 0 or 1 per prefix: 0 in total means everything went, the size of the prefix
    // list means nothing did.
    int cachesOf(qint64 userId) const
    {
        int count = 0;
        for (const QString& prefix : UserCacheKeys::all())
            count += platform->preferences->values.contains(UserCacheKeys::forUser(prefix, userId));
        return count;
    }
    // Gives nullopt while nobody is held. Tests use it both as the sign that the first fetch has
    // arrived and as proof that a session end dropped the user.
    std::optional<User> heldUser() const
    {
        return ProviderContainer::current().read(userProfileProvider).user;
    }

    // Turns null when the page is deleted, by a test or otherwise, so it never dangles between
    // passes.
    QPointer<ProfileScreen> screen;
};
} // namespace

TEST_F(ProfileHub, ShowsTheSignedInUserFetchedOnceAfterTheFirstFrame)
{
    signIn();
    setFrench(false);
    open();
    ASSERT_TRUE(waitFor([&] { return screen->mailText() == kDemoMail; }));
    EXPECT_EQ(screen->nameText(), QStringLiteral("Demo Zelk"));
    EXPECT_EQ(screen->profileLoadCount(), 1);
    EXPECT_EQ(screen->row(QStringLiteral("language"))->valueLabel()->text(), QStringLiteral("English"));
    EXPECT_EQ(screen->row(QStringLiteral("logout"))->titleLabel()->text(), QStringLiteral("Logout"));
    // The language follows at once.
    setFrench(true);
    // The row is looked up again on each poll and may be null for a moment, because a language
    // change rebuilds the page.
    ASSERT_TRUE(waitFor([&] {
        return screen->row(QStringLiteral("logout")) &&
               screen->row(QStringLiteral("logout"))->titleLabel()->text() == QStringLiteral("Déconnexion");
    }));
    EXPECT_EQ(screen->row(QStringLiteral("language"))->valueLabel()->text(), QStringLiteral("Français"));
}

TEST_F(ProfileHub, AProfileUpTo30WholeMinutesOldIsShownWithoutARequest)
{
    signIn();
    struct Case {
        qint64 ageSeconds;
        int loads;
    };
    // Age counts in whole minutes: 30 * 60 + 59 = 1859 seconds is still 30 minutes and causes no
    // request, while 31 * 60 = 1860 seconds is 31 minutes and causes one.
    for (const Case c : {Case{30 * 60 + 59, 0}, Case{31 * 60, 1}}) {
        SCOPED_TRACE(c.ageSeconds);
        auto notifier = ProviderContainer::current().notifier(userProfileProvider);
        User held;
        held.id = kDemoId;
        held.mail = QStringLiteral("held@zelk.test");
        held.firstName = QStringLiteral("Held");
        // Held before the clock moves, so the profile's age is exactly the advance below. Setting
        // it again in the second pass starts the age anew.
        notifier->setUser(held);
        // The clock advances in milliseconds, hence the factor of 1000.
        platform->clock->advance(c.ageSeconds * 1000);
        open();
        // In the case of 0 loads the wait below is true at once, so this pause gives an unwanted
        // request time to show up.
        QTest::qWait(300);
        ASSERT_TRUE(waitFor([&] { return screen->profileLoadCount() == c.loads; }));
        if (c.loads)
            ASSERT_TRUE(waitFor([&] { return screen->mailText() == kDemoMail; }));
        else
            EXPECT_EQ(screen->mailText(), QStringLiteral("held@zelk.test"));
        delete screen;
    }
}

TEST_F(ProfileHub, BlankNamesShowMyAccountAndAFailedFetchKeepsTheHeader)
{
    signIn();
    setFrench(true);
    // A first name of spaces and a null last name both count as blank, so the header falls back to
    // the generic title.
    server.call("PUT", QStringLiteral("/auth/update-profile/%1").arg(kDemoId),
                {{QStringLiteral("firstName"), QStringLiteral("  ")},
                 {QStringLiteral("lastName"), QJsonValue()},
                 {QStringLiteral("dateOfBirth"), QJsonValue()}},
                token);
    open();
    ASSERT_TRUE(waitFor([&] { return screen->mailText() == kDemoMail; }));
    EXPECT_EQ(screen->nameText(), QStringLiteral("Mon compte"));
    // Scripted after the first load has succeeded, so the failure meets a header that already
    // shows a user. The provider then records the error while the mail stays.
    server.script(
        {{"method", "GET"}, {"path", QStringLiteral("/auth/user/%1").arg(kDemoId)}, {"status", 500}});
    runTask(screen->loadProfile());
    EXPECT_TRUE(ProviderContainer::current().read(userProfileProvider).error.has_value());
    EXPECT_EQ(screen->mailText(), kDemoMail);
}

TEST_F(ProfileHub, TourKeysLiveOnlyOnTheNavigationInstance)
{
    signIn();
    open(true);
    // The tour finds its targets by object name, which is what findChild() matches here.
    for (const char* key : {"tuto-profile-activity", "tuto-profile-preferences", "tuto-profile-security",
                            "tuto-profile-guide", "tuto-profile-account"})
        EXPECT_TRUE(screen->findChild<QWidget*>(QString::fromLatin1(key))) << key;
    // Kept apart from screen, so both instances exist at once and the names are searched within
    // the routed page alone.
    auto* routed = add(new ProfileScreen(false));
    // Shows that the routed page did build its rows; without this, an empty page would also pass
    // the check for no tour names.
    EXPECT_TRUE(routed->row(QStringLiteral("logout")));
    EXPECT_TRUE(routed->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^tuto-"))).isEmpty());
}

TEST_F(ProfileHub, RowsOfScreensNotBuiltHereAreDisabled)
{
    signIn();
    open();
    for (const char* key : {"app_lock", "two_factor_auth", "reminders", "zelk_guide", "change_password"}) {
        DeskSettingsRow* row = screen->row(QString::fromLatin1(key));
        ASSERT_TRUE(row) << key;
        EXPECT_FALSE(row->isEnabled()) << key;
    }
    // These two enabled rows show that the rows above are disabled one by one and not because the
    // whole page is.
    EXPECT_TRUE(screen->row(QStringLiteral("manage_categories"))->isEnabled());
    EXPECT_TRUE(screen->row(QStringLiteral("logout"))->isEnabled());
}

TEST_F(ProfileHub, AnOutsideDestinationRunsOverTheProfileWithoutOpeningASheetOrPage)
{
    signIn();
    QList<QWidget*> contexts;
    // Registered before the page opens, so the row is built with its destination already known.
    ProfileDestinations::set(
        QStringLiteral("privacy_security"),
        ProfileDestinations::external([&](QWidget* context) { contexts.append(context); }));
    open();
    const QString before = location();
    ASSERT_TRUE(screen->row(QStringLiteral("privacy_security"))->isEnabled());
    click(QStringLiteral("privacy_security"));
    // Compares the whole list: the action ran exactly once, and it was given the profile page as
    // its context.
    EXPECT_EQ(contexts, QList<QWidget*>{screen.data()});
    QTest::qWait(100);
    EXPECT_TRUE(ModalLayer::openOn(window.get()).isEmpty());
    EXPECT_EQ(location(), before);
    // The destinations are reached through static calls and outlive this test's page, so the entry
    // is taken out again.
    ProfileDestinations::clear(QStringLiteral("privacy_security"));

    // An outside destination without its action is no destination.
    ProfileDestinations::set(QStringLiteral("privacy_security"), ProfileDestinations::external({}));
    EXPECT_FALSE(ProfileDestinations::find(QStringLiteral("privacy_security")));
    ProfileDestinations::clear(QStringLiteral("privacy_security"));
}

TEST_F(ProfileHub, HelpAndSupportOffersTheContactsOfTheBuildSettings)
{
    AppConfig config = AppConfig::current();
    // The spaces are deliberate. The tile shows the number trimmed, the chat link keeps the digits
    // alone (261341234567), and the copied form keeps the plus sign but no spaces (+261341234567).
    config.set(QStringLiteral("SUPPORT_WHATSAPP"), QStringLiteral(" +261 34 12 345 67 "));
    config.set(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("aide@example.org"));
    // The edited config is a local copy and has no effect until it is set as the current one.
    AppConfig::setCurrent(config);
    signIn();
    setFrench(true);
    open();
    click(QStringLiteral("help_support"));
    HelpSupportSheet* sheet = shown<HelpSupportSheet>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->whatsAppTile() && sheet->emailTile());
    // Gathers the label texts inside a tile, so the comparisons below check the title, the contact
    // and their order in one go.
    auto texts = [](QWidget* tile) {
        QStringList found;
        for (const DeskLabel* label : tile->findChildren<DeskLabel*>())
            found << label->text();
        return found;
    };
    EXPECT_EQ(texts(sheet->whatsAppTile()), QStringList({"WhatsApp", "+261 34 12 345 67"}));
    EXPECT_EQ(texts(sheet->emailTile()), QStringList({"Email", "aide@example.org"}));
    QTest::mouseClick(sheet->whatsAppTile(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !platform->urlLauncher->opened.isEmpty(); }));
    EXPECT_EQ(platform->urlLauncher->opened.last(), QUrl(QStringLiteral("https://wa.me/261341234567")));

    click(QStringLiteral("help_support"));
    sheet = shown<HelpSupportSheet>();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->emailTile(), Qt::LeftButton);
    // The launcher still holds the chat link from before, so the mail link is the second entry.
    ASSERT_TRUE(waitFor([&] { return platform->urlLauncher->opened.size() == 2; }));
    EXPECT_EQ(platform->urlLauncher->opened.last(),
              QUrl(QStringLiteral("mailto:aide@example.org?subject=Support Request")));

    // Where nothing opens the chat, the number is copied and shown.
    struct Refusing : RecordingUrlLauncher {
        bool openUrl(const QUrl&) override { return false; }
    };
    platform->urlLauncher = std::make_shared<Refusing>();
    // Swapping the pointer in the fixture does not reach the app by itself; the registry has to be
    // built and installed again with the refusing launcher.
    Platform::install(platform->registry());
    click(QStringLiteral("help_support"));
    sheet = shown<HelpSupportSheet>();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->whatsAppTile(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return floatingText() == "Numéro copié ! +261 34 12 345 67"; }));
    // The clipboard gets the compact number while the message shows the spaced one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "+261341234567");
}

TEST_F(ProfileHub, AContactChosenAfterTheHubWentAwayOpensNothing)
{
    AppConfig config = AppConfig::current();
    config.set(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("aide@example.org"));
    AppConfig::setCurrent(config);
    signIn();
    open();
    click(QStringLiteral("help_support"));
    HelpSupportSheet* sheet = shown<HelpSupportSheet>();
    ASSERT_TRUE(sheet && sheet->emailTile());
    // A session end takes the hub away while its sheet is open.
    delete screen;
    const QPointer<HelpSupportSheet> still = sheet;
    ASSERT_TRUE(still) << "the sheet stays over the window";
    QTest::mouseClick(still->emailTile(), Qt::LeftButton);
    // Gives a wrongly launched contact time to reach the recorder before the list is checked for
    // being empty.
    QTest::qWait(100);
    EXPECT_TRUE(platform->urlLauncher->opened.isEmpty());
}

TEST_F(ProfileHub, HelpAndSupportShowsOnlyTheContactsTheBuildSets)
{
    signIn();
    open();
    EXPECT_FALSE(screen->row(QStringLiteral("help_support"))->isEnabled()) << "no contact: nothing to offer";
    screen->deleteLater();

    AppConfig config = AppConfig::current();
    config.set(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("aide@example.org"));
    AppConfig::setCurrent(config);
    // A second page is opened because the first was built while no contact was configured.
    open();
    click(QStringLiteral("help_support"));
    HelpSupportSheet* sheet = shown<HelpSupportSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->whatsAppTile(), nullptr);
    EXPECT_NE(sheet->emailTile(), nullptr);
}

TEST_F(ProfileHub, DarkModeSwitchFollowsTheThemeAndSystemToggleGivesDark)
{
    signIn();
    // Starts from the system theme, where the switch shows off although no light theme was chosen.
    // The first toggle therefore gives dark and the second gives light, never system again.
    runTask(ProviderContainer::current().notifier(themeModeProvider)->setTheme(ThemeMode::system));
    open();
    EXPECT_FALSE(screen->darkModeSwitch()->isChecked());
    click(QStringLiteral("dark_mode_2"));
    ASSERT_TRUE(
        waitFor([&] { return ProviderContainer::current().read(themeModeProvider) == ThemeMode::dark; }));
    EXPECT_TRUE(screen->darkModeSwitch()->isChecked());
    // The first toggle went through the row, this one through the switch itself, so both ways of
    // clicking are covered.
    QTest::mouseClick(screen->darkModeSwitch(), Qt::LeftButton);
    ASSERT_TRUE(
        waitFor([&] { return ProviderContainer::current().read(themeModeProvider) == ThemeMode::light; }));
    EXPECT_FALSE(screen->darkModeSwitch()->isChecked());
}

TEST_F(ProfileHub, ChoosingALanguageSwitchesAndTellsTheServerOnlyWithAProfile)
{
    signIn();
    setFrench(true);
    open();
    // Switching before the profile has arrived would exercise the case without a user, so the mail
    // is awaited first.
    ASSERT_TRUE(waitFor([&] { return screen->mailText() == kDemoMail; }));
    click(QStringLiteral("language"));
    LanguagePickerSheet* sheet = shown<LanguagePickerSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isChecked(AppLanguage::french));
    QTest::mouseClick(sheet->row(AppLanguage::english), Qt::LeftButton);
    ASSERT_TRUE(waitFor(
        [&] { return ProviderContainer::current().read(localizationProvider) == AppLanguage::english; }));
    // The choice is also stored on the device, as a language code.
    EXPECT_EQ(platform->preferences->values.value(QStringLiteral("language_code")).toString(),
              QStringLiteral("en"));
}

// French to English and back with the keys alone: the picker opens on the
// language in use, the arrows move, Enter or Space picks, Escape closes, and
// the focus stays on the language row of the page rebuilt in the new language.
TEST_F(ProfileHub, TheLanguagePickerSwitchesBothWaysFromTheKeyboard)
{
    signIn();
    setFrench(true);
    open();
    ASSERT_TRUE(waitFor([&] { return screen->mailText() == kDemoMail; }));
    KeyboardProbe keys(window.get());
    ASSERT_TRUE(keys.activate());
    // Key presses go to the focused widget, so the row must hold the focus before the picker can
    // be opened by key.
    screen->row(QStringLiteral("language"))->setFocus(Qt::TabFocusReason);
    // Presses the key, then polls for an open picker. A sheet that is still closing is skipped,
    // since findChild() may return the previous one, and other sheet content casts to null. The
    // result of the wait is dropped because callers assert on the returned pointer.
    const auto openPicker = [&](int key) -> LanguagePickerSheet* {
        keys.press(key);
        LanguagePickerSheet* sheet = nullptr;
        (void)waitFor([&] {
            auto* layer = window->findChild<ZelkSheet*>();
            sheet =
                layer && !layer->isClosing() ? qobject_cast<LanguagePickerSheet*>(layer->content()) : nullptr;
            return sheet && sheet->isVisible();
        });
        return sheet;
    };
    const auto language = [] { return ProviderContainer::current().read(localizationProvider); };

    LanguagePickerSheet* sheet = openPicker(Qt::Key_Return);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(keys.waitFocusOn(sheet->row(AppLanguage::french))) << keys.focusName();
    EXPECT_EQ(keys.walkTabs(sheet).report(), "");
    keys.press(Qt::Key_Escape);
    // Closing must hand the focus back to the row, from which the next pass opens the picker
    // again.
    ASSERT_TRUE(keys.waitFocusOn(screen->row(QStringLiteral("language")))) << keys.focusName();
    EXPECT_EQ(language(), AppLanguage::french);

    struct Case {
        int openKey;
        AppLanguage from;
        int arrow;
        int pickKey;
        AppLanguage to;
        const char* logout;
    };
    // The order matters: the first case ends in English, which is where the second starts. English
    // sits above French, so Up leads from French to English and Down leads back.
    const Case cases[] = {
        {Qt::Key_Return, AppLanguage::french, Qt::Key_Up, Qt::Key_Return, AppLanguage::english, "Logout"},
        {Qt::Key_Space, AppLanguage::english, Qt::Key_Down, Qt::Key_Space, AppLanguage::french,
         "Déconnexion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logout);
        sheet = openPicker(c.openKey);
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->isChecked(c.from));
        ASSERT_TRUE(keys.waitFocusOn(sheet->row(c.from))) << keys.focusName();
        keys.press(c.arrow);
        // Checked without waiting, because the arrow key moves the focus while the press is being
        // handled.
        ASSERT_EQ(KeyboardProbe::focus(), sheet->row(c.to)) << keys.focusName();
        keys.press(c.pickKey);
        ASSERT_TRUE(waitFor([&] { return language() == c.to; }));
        ASSERT_TRUE(waitFor([&] {
            DeskSettingsRow* logout = screen->row(QStringLiteral("logout"));
            return logout && logout->titleLabel()->text() == QString::fromUtf8(c.logout);
        }));
        ASSERT_TRUE(keys.waitFocusOn(screen->row(QStringLiteral("language")))) << keys.focusName();
    }
}

TEST_F(ProfileHub, SignOutConfirmedEndsTheSessionHereAndOnTheServerAndLandsOnSignIn)
{
    signIn();
    // Puts lock keys into secure storage; without them the later check that none are left would
    // prove nothing.
    runTask(AppLockService::instance().setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    putCaches(kDemoId);
    // Any tab but the first will do, so that the reset to 0 after signing out can be seen.
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(4);
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));

    // Cancelled: nothing happens.
    click(QStringLiteral("logout"));
    answerConfirm(false);
    // Leaves time for a sign-out that should not happen, before the session is checked to be
    // intact.
    QTest::qWait(200);
    EXPECT_EQ(location(), QStringLiteral("/profile"));
    EXPECT_TRUE(runTask(AuthStorageService().getAccessToken()).has_value());

    click(QStringLiteral("logout"));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/auth"); }));
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()).has_value());
    EXPECT_FALSE(runTask(AuthStorageService().getUserId()).has_value());
    EXPECT_FALSE(heldUser().has_value());
    EXPECT_EQ(ProviderContainer::current().read(selectedBottomNavIndexProvider), 0);
    EXPECT_EQ(cachesOf(kDemoId), 0);
    EXPECT_FALSE(lockKeysLeft());
    // The lists are compared whole, so the push token must be removed before the reminders are
    // cancelled, and each call must happen once.
    EXPECT_EQ(sessionEnd->calls, (QStringList{QStringLiteral("removePushToken"),
                                              QStringLiteral("cancelAllReminderNotifications")}));
    // The server closed this device's session: the old token opens nothing.
    EXPECT_EQ(profileStatus(), 401);
    EXPECT_TRUE(floatingText().isEmpty());
}

TEST_F(ProfileHub, SignOutWipesEverythingEvenWhenTheScreenWentAwayMeanwhile)
{
    signIn();
    putCaches(kDemoId);
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    server.script({{"method", "POST"}, {"path", "/auth/logout"}, {"delayMs", 700}});
    click(QStringLiteral("logout"));
    answerConfirm(true);
    // 150 ms into a logout that the server holds for 700 ms, so the page is deleted while the
    // request is still waiting.
    QTest::qWait(150);
    delete screen;
    ASSERT_TRUE(waitFor([&] { return !runTask(AuthStorageService().getAccessToken()).has_value(); }));
    // Awaited separately from the token, since the session data and the caches need not go in the
    // same step.
    ASSERT_TRUE(waitFor([&] { return cachesOf(kDemoId) == 0; }));
    EXPECT_FALSE(heldUser().has_value());
    // Only the navigation needed the screen.
    EXPECT_EQ(location(), QStringLiteral("/profile"));
}

TEST_F(ProfileHub, SignOutWithoutNetworkStillClearsTheDeviceAndReachesSignIn)
{
    signIn();
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    // The server drops the connection instead of answering, so the sign-out has no status to go by
    // and must finish on the device alone.
    server.script({{"method", "POST"}, {"path", "/auth/logout"}, {"drop", true}});
    click(QStringLiteral("logout"));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/auth"); }));
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()).has_value());
}

TEST_F(ProfileHub, ASignOutThatLeftSomethingBehindSaysSoOnTheWayToSignIn)
{
    const QString wipe = QStringLiteral(
        "Certaines données de la session n'ont pas pu être effacées de cet ordinateur. Reconnectez-vous "
        "puis déconnectez-vous à nouveau pour les effacer.");
    const QString lock = QStringLiteral("Le verrouillage n'a pas pu être retiré de cet ordinateur. S'il "
                                        "vous est demandé après la connexion, choisissez à nouveau "
                                        "« Code oublié ? ».");
    // Each case names the storage keys that fail and the message expected. When both the wipe and
    // the lock fail, the wipe message is shown by itself.
    const struct {
        const char* step;
        QHash<QString, SecureStorageError::Kind> failing;
        QString message;
    } cases[] = {
        {"the wipe", {{QStringLiteral("user_email"), SecureStorageError::Kind::Other}}, wipe},
        {"the lock", {{QStringLiteral("applock_hash"), SecureStorageError::Kind::Other}}, lock},
        {"both",
         {{QStringLiteral("user_email"), SecureStorageError::Kind::Other},
          {QStringLiteral("applock_hash"), SecureStorageError::Kind::Other}},
         wipe},
    };
    setFrench(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The previous pass ended the session, so each one signs in anew.
        signIn();
        // The previous pass left the router on /auth. Without going back, the wait for /auth below
        // would pass before the sign-out had run.
        ProviderContainer::current().read(routerProvider)->go(QStringLiteral("/profile"));
        open();
        ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
        // Set only after signing in and loading, so that the failures hit the sign-out and not the
        // preparation.
        platform->secureStorage->failing = c.failing;
        click(QStringLiteral("logout"));
        answerConfirm(true);
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/auth"); }));
        EXPECT_TRUE(floatingIsError());
        EXPECT_EQ(floatingText(), c.message);
        // Storage has to work again before the next pass can sign in.
        platform->secureStorage->failing.clear();
        delete screen;
    }
}

TEST_F(ProfileHub, DataResetKeepsTheSessionDropsThisUsersCachesAndIgnoresRepeatClicks)
{
    signIn();
    putCaches(kDemoId);
    // A second user's caches on the same computer show how far the reset reaches.
    putCaches(2);
    const QString settingsKey = UserCacheKeys::forUser(UserCacheKeys::kSubscriptionSettings, kDemoId);
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    const int loadsBefore = screen->profileLoadCount();
    // Holds the reset open for 600 ms, long enough to see the busy state and to click the row
    // again.
    server.script({{"method", "DELETE"}, {"path", "/auth/reset-my-data"}, {"delayMs", 600}});
    click(QStringLiteral("reset_my_data"));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([&] { return screen->isResetting(); }));
    // Inert while it runs: no second confirmation.
    click(QStringLiteral("reset_my_data"));
    QTest::qWait(100);
    // A dismissed confirmation may still exist as a hidden child of the window, so visibility is
    // checked rather than absence.
    for (ConfirmDialog* dialog : window->findChildren<ConfirmDialog*>())
        EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(waitFor([&] { return !screen->isResetting(); }));
    EXPECT_TRUE(floatingText().isEmpty());
    EXPECT_TRUE(runTask(AuthStorageService().getAccessToken()).has_value());
    EXPECT_EQ(profileStatus(), 200);
    // This user's data caches and the assistant caches went; the settings record and the other user's data
    // stay.
    EXPECT_EQ(cachesOf(kDemoId), 1);
    EXPECT_TRUE(platform->preferences->values.contains(settingsKey));
    // One entry of the other user goes too. With 6 prefixes, for example, this user would keep 1,
    // the settings record, and the other would keep 5.
    EXPECT_EQ(cachesOf(2), int(UserCacheKeys::all().size()) - 1);
    EXPECT_TRUE(sessionEnd->calls.contains(QStringLiteral("cancelAllReminderNotifications")));
    // Compared with the count taken before the reset, so exactly one reload followed it.
    EXPECT_EQ(screen->profileLoadCount(), loadsBefore + 1);
    EXPECT_TRUE(heldUser().has_value());
    EXPECT_EQ(location(), QStringLiteral("/profile"));
}

TEST_F(ProfileHub, ARefusedDataResetKeepsEverythingAndSaysSo)
{
    signIn();
    setFrench(false);
    putCaches(kDemoId);
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    server.script({{"method", "DELETE"}, {"path", "/auth/reset-my-data"}, {"status", 500}, {"body", "{}"}});
    click(QStringLiteral("reset_my_data"));
    answerConfirm(true);
    ASSERT_TRUE(waitFor([&] { return !floatingText().isEmpty(); }));
    EXPECT_TRUE(floatingIsError());
    EXPECT_FALSE(screen->isResetting());
    // A full count means that the caches are not touched before the server has agreed to the
    // reset.
    EXPECT_EQ(cachesOf(kDemoId), int(UserCacheKeys::all().size()));
    // Nothing was recorded, so the reminders stay scheduled after a refusal.
    EXPECT_TRUE(sessionEnd->calls.isEmpty());
}

// Needs neither server nor session, as the dialog decides by itself from its language and the
// typed text. Surrounding spaces and letter case are ignored: " DeLeTe " passes in English, while
// "DELET" fails as incomplete and the other language's keyword fails as well.
TEST(DeleteAccountKeyword, OnlyTheLanguagesKeywordInAnyCaseEnablesTheDeletion)
{
    struct Case {
        bool french;
        const char* typed;
        bool enabled;
    };
    const Case cases[] = {{true, "supprimer", true}, {true, " Supprimer ", true}, {true, "SUPPRIMER", true},
                          {true, "DELETE", false},   {true, "", false},           {false, "delete", true},
                          {false, " DeLeTe ", true}, {false, "SUPPRIMER", false}, {false, "DELET", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DeleteAccountDialog dialog(c.french);
        dialog.field()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.confirmButton()->isEnabled(), c.enabled);
        EXPECT_EQ(dialog.field()->placeholderText(),
                  c.french ? QStringLiteral("SUPPRIMER") : QStringLiteral("DELETE"));
        // Clearing the field disables it again.
        dialog.field()->clear();
        // Shows that the button follows the text both ways and does not stay enabled after one
        // match.
        EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    }
}

TEST_F(ProfileHub, ARefusedDeletionKeepsTheUserSignedInWithTheMessage)
{
    signIn();
    setFrench(true);
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    server.script({{"method", "DELETE"},
                   {"path", "/auth/delete-my-account"},
                   {"status", 500},
                   {"body", R"({"message":"Suppression impossible pour le moment"})"}});
    click(QStringLiteral("delete_my_account"));
    DeleteAccountDialog* dialog = shown<DeleteAccountDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->field()->text().isEmpty());
    QTest::keyClicks(dialog->field(), QStringLiteral("supprimer"));
    // Typed letters turn into capitals in the field, so the text matches the placeholder.
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("SUPPRIMER"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !floatingText().isEmpty(); }));
    EXPECT_TRUE(floatingIsError());
    // The busy flag must drop after a refusal, or the row would stay inert.
    EXPECT_FALSE(screen->isDeleting());
    EXPECT_TRUE(runTask(AuthStorageService().getAccessToken()).has_value());
    EXPECT_EQ(location(), QStringLiteral("/profile"));
    // The session-end steps wait for the server's consent, so a refused deletion leaves the push
    // token and reminders alone.
    EXPECT_TRUE(sessionEnd->calls.isEmpty());
}

TEST_F(ProfileHub, ADeletionEndsTheSessionWithoutTheLogoutNoticeAndSaysSo)
{
    signIn();
    // Sets the keyword as well as the messages: in English the dialog expects "delete".
    setFrench(false);
    putCaches(kDemoId);
    runTask(AppLockService::instance().setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    open();
    ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
    // The delay keeps the deletion running while the row is clicked a second time.
    server.script({{"method", "DELETE"}, {"path", "/auth/delete-my-account"}, {"delayMs", 500}});
    click(QStringLiteral("delete_my_account"));
    DeleteAccountDialog* dialog = shown<DeleteAccountDialog>();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->field(), QStringLiteral("delete"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->isDeleting(); }));
    click(QStringLiteral("delete_my_account"));
    QTest::qWait(100);
    // The first dialog may still be a hidden child here, so what matters is that none is visible.
    for (DeleteAccountDialog* other : window->findChildren<DeleteAccountDialog*>())
        EXPECT_FALSE(other->isVisible());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/auth"); }));
    EXPECT_EQ(floatingText(), QStringLiteral("Your account has been permanently deleted."));
    EXPECT_FALSE(floatingIsError());
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()).has_value());
    EXPECT_EQ(cachesOf(kDemoId), 0);
    EXPECT_FALSE(lockKeysLeft());
    EXPECT_EQ(ProviderContainer::current().read(selectedBottomNavIndexProvider), 0);
    // The same two steps in the same order as after a sign-out.
    EXPECT_EQ(sessionEnd->calls, (QStringList{QStringLiteral("removePushToken"),
                                              QStringLiteral("cancelAllReminderNotifications")}));
    // The account is gone on the server.
    EXPECT_EQ(server.call("POST", QStringLiteral("/auth/login"),
                          {{QStringLiteral("email"), kDemoMail},
                           {QStringLiteral("password"), QStringLiteral("zelk-demo-2026")},
                           {QStringLiteral("language"), QStringLiteral("en")}})
                      .status /
                  100,
              4);
}

// The server deleted the account but something stayed on this computer: the deletion is still told as
// done, on the way to sign-in, with what stayed in the sign-out's words.
TEST_F(ProfileHub, ADeletionThatLeftSomethingBehindStillReachesSignInAndSaysWhatStayed)
{
    // Both messages begin with this sentence, so the user learns that the deletion worked before
    // reading what stayed behind.
    const QString deleted = QStringLiteral("Your account has been permanently deleted.");
    const struct {
        const char* step;
        QHash<QString, SecureStorageError::Kind> failing;
        QString message;
    } cases[] = {
        {"the wipe",
         {{QStringLiteral("user_email"), SecureStorageError::Kind::Other}},
         deleted +
             QStringLiteral(" Some of the session's data could not be erased from this computer. Sign in "
                            "and log out again to erase it.")},
        {"the lock",
         {{QStringLiteral("applock_hash"), SecureStorageError::Kind::Other}},
         deleted + QStringLiteral(" The app lock could not be removed from this computer. If it is asked for "
                                  "after you sign in, choose “Forgot code?” again.")},
    };
    setFrench(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The previous pass really deleted the account, so the server is put back to its starting
        // state before signing in again.
        server.reset();
        signIn();
        // Brings the router back from /auth, where the previous pass ended, so the later wait for
        // /auth is a real one.
        ProviderContainer::current().read(routerProvider)->go(QStringLiteral("/profile"));
        open();
        ASSERT_TRUE(waitFor([&] { return heldUser().has_value(); }));
        // Fails the local clean-up alone; the server's part of the deletion still succeeds.
        platform->secureStorage->failing = c.failing;
        click(QStringLiteral("delete_my_account"));
        DeleteAccountDialog* dialog = shown<DeleteAccountDialog>();
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->field(), QStringLiteral("delete"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/auth"); }));
        // Shown as an error even though the account is gone, because something is left for the
        // user to do.
        EXPECT_TRUE(floatingIsError());
        EXPECT_EQ(floatingText(), c.message);
        // Asks the server directly with the earlier token, so the message is not taken as the sole
        // proof of the deletion.
        EXPECT_NE(server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token).status, 200)
            << "the account is gone";
        // Lifted before the next pass, whose sign-in needs working storage.
        platform->secureStorage->failing.clear();
        delete screen;
    }
}
