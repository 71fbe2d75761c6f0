// The guided setup walked as a new user does, in the whole application,
// against the stand-in server: from "/setup" to home with the wallets created,
// a creation that fails and one whose answer is lost, "Later", and the setup
// opened over another page.
#include "app/main_app.h"
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service_provider.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/screens/guided_setup_screen.h"
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/guided_setup/services/home_or_setup_route.h"
#include "features/guided_setup/widgets/category_grid.h"
#include "features/guided_setup/widgets/category_tile.h"
#include "features/guided_setup/widgets/custom_type_button.h"
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "features/guided_setup/widgets/setup_primary_button.h"
#include "features/guided_setup/widgets/setup_progress_bar.h"
#include "features/guided_setup/widgets/setup_search_field.h"
#include "features/guided_setup/widgets/setup_text_button.h"
#include "features/guided_setup/widgets/steps/amounts_step.h"
#include "features/guided_setup/widgets/steps/cash_step.h"
#include "features/guided_setup/widgets/steps/savings_step.h"
#include "features/guided_setup/widgets/steps/select_step.h"
#include "features/profile/widgets/avatar_required_gate.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/keyboard_probe.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_label.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/modal_layer.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The leading 60LL makes the whole product 64-bit: 60 * 60 * 1000 gives 3,600,000 ms, the unit
// used when the fake clock is moved by hours.
constexpr qint64 kHourMs = 60LL * 60 * 1000;

// The fixture gives a test a signed-in account on the shared server, fake platform services and a
// fresh provider container, but opens no window: a test first sets up its scripted answers, then
// calls start(). The helpers look up the router, the controller and the screen again at each call,
// so they still work after a test swaps the container or the page changes.
class GuidedSetupFlow : public testing::Test {
  protected:
    void SetUp() override
    {
        // No reset: each test gets an account of its own, so that nothing kept
        // in memory for an earlier test's user can stand for this one's.
        AppConfig config;
        // The server's address is put in the current configuration before a container exists, so
        // the providers built later find it there.
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("1.0.0"));
        AppConfig::setCurrent(config);
        // A new container drops the provider state of the test before, such as its router and its
        // setup plan.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The texts expected below are the French ones, so the language is fixed before the
        // application starts.
        platform->preferences->values.insert(QStringLiteral("language_code"), QStringLiteral("fr"));
        // The account is made by a direct call to the server, not through the application. Its
        // first name has two words so that the walk can check that the setup keeps just "Ana".
        const QJsonObject user =
            server.call("POST", QStringLiteral("/__test/users"), {{"firstName", "Ana Maria"}})
                .json()
                .object();
        // The id and the token must be read first: the preference keys, the saved session and the
        // later direct calls to the server are built from them.
        userId = user.value("id").toInteger();
        token = user.value("token").toString();
        // The new account has put its photo request aside, so the setup shows at once.
        platform->preferences->values.insert(AvatarRequiredGate::skippedKey(userId), true);
        // With the session saved before start(), the start-up chain finds a signed-in user and
        // goes on to choose between home and the setup. runTask waits for the coroutine, so the
        // session is stored when SetUp returns.
        runTask(ProviderContainer::current()
                    .read(authStorageServiceProvider)
                    ->saveUserSession(QStringLiteral("ana@zelk.test"), QStringLiteral("Ana Maria"),
                                      int(userId), token));
    }
    void TearDown() override
    {
        // The window goes first, while the container is still current, so that a widget reading a
        // provider as it is destroyed still finds one.
        app.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    // Read from the current container on each call and not kept, because the router belongs to a
    // container that a test may replace.
    std::shared_ptr<Router> router() const { return ProviderContainer::current().read(routerProvider); }
    // Starts the window and waits for the start-up chain to leave "/splash".
    QString start()
    {
        // The result of the wait is dropped on purpose. If the application is still on "/splash"
        // after ten seconds, that location is returned and the caller's ASSERT_EQ shows it.
        app = std::make_unique<MainApp>();
        app->resize(1280, 820);
        app->show();
        (void)QTest::qWaitFor([&] { return router()->location() != QStringLiteral("/splash"); }, 10000);
        return router()->location();
    }
    // Null before start(), after app.reset() and while no setup is in the window. The helpers that
    // use it without a check count on the test having waited for a step.
    GuidedSetupScreen* screen() const { return app ? app->findChild<GuidedSetupScreen*>() : nullptr; }
    const GuidedSetupState& state() const
    {
        // This is a reference into the controller, not a copy. A call that publishes a new state
        // can free what it points to, so copy a list before changing the plan while reading it.
        return ProviderContainer::current().notifier(guidedSetupProvider)->state();
    }
    bool waitFor(SetupStep step)
    {
        // The wait looks at the page on screen rather than the step in the controller's state, so
        // that currentStep() can be used right after it. A missing screen just counts as not there
        // yet.
        return QTest::qWaitFor([&] { return screen() && screen()->shownStep() == step; }, 10000);
    }
    QJsonArray serverWallets() const
    {
        // Asks the server itself with the account's token, so the checks see what was really
        // stored and not what the application believes. An answer that is not a JSON array gives
        // an empty list.
        return server.call("GET", QStringLiteral("/wallet/user/%1").arg(userId), {}, token).json().array();
    }
    void click(QWidget* widget)
    {
        // A fatal failure in a helper ends the helper, not the test that called it. A caller that
        // must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE, as is done for addCustom.
        ASSERT_NE(widget, nullptr);
        // Sends a real press and release at the centre, so the widget's own mouse handling is
        // tested, which a direct call to click() would skip.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void pressPrimary()
    {
        SetupPrimaryButton* button = screen()->currentStep()->actions()->primary();
        // The page shows live once its glass entrance has played.
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->isActive(); }, 3000));
        // Pressed by a call and not with the mouse, so its position does not matter. The wait
        // above is what proves that a user could press it.
        button->click();
    }
    // Unlike pressPrimary, this does not wait for the button. A test in which the button appears
    // late waits for it first.
    void pressSecondary() { screen()->currentStep()->actions()->secondary()->click(); }
    CategoryTile* tile(const QString& name) const
    {
        // Hidden tiles are passed over, so a name counts only when a user could see it. When
        // nothing matches the result is null, which click() reports as a failure.
        for (CategoryTile* tile : screen()->currentStep()->findChildren<CategoryTile*>())
            if (tile->name() == name && tile->isVisible())
                return tile;
        return nullptr;
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // The text is sent as one key per character, so the field formats it while it grows, as it
        // does for a user. setText would put it in at one go.
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Plans cash (and a bank when asked) through the controller, then shows the recap.
    void planAndReachRecap(bool withBank)
    {
        ASSERT_EQ(start(), QStringLiteral("/setup"));
        // The catalogue must be loaded first, because the banks read further down come from it.
        // Without the wait the list could be empty and the bank silently left out of the plan.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
        auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
        controller->chooseRegion(SetupRegion::madagascar);
        controller->setCashAmount(QStringLiteral("1 000"));
        if (withBank) {
            // A copy: toggling publishes a new state, which frees the list being read.
            const QList<WalletCategory> banks = state().madagascarBanks();
            // Id 14 is BNI Madagascar, the bank that the retry test expects as the second wallet
            // on the server.
            for (const WalletCategory& bank : banks)
                if (bank.id == 14)
                    controller->toggle(bank, SetupGroup::bank);
        }
        // Answering no to savings keeps the plan to cash alone, or cash and one bank, so the tests
        // can count on one or two wallets.
        controller->setWantsSavings(false);
        // Jumps straight to the recap. The pages in between have tests of their own, and the plan
        // is already complete in the controller.
        controller->goTo(SetupStep::recap);
        ASSERT_TRUE(waitFor(SetupStep::recap));
    }

    // gtest builds a new fixture for each test, so the fake platform is installed anew before
    // SetUp runs and writes its preferences.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    // The server is shared by the tests, so its accounts outlive them. This is why wallets are
    // counted per account and not on the whole server.
    StandInServer& server = StandInServer::shared();
    std::unique_ptr<MainApp> app;
    qint64 userId = 0;
    QString token;
};
} // namespace

TEST_F(GuidedSetupFlow, ANewAccountWalksFromSetupToHomeWithItsWallets)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    // The first page has nothing to go back to, so its back button is hidden.
    EXPECT_FALSE(screen()->backButton()->isVisible());
    // The bar already shows a little progress on the first page. The values are doubles, so they
    // are compared within a tolerance.
    EXPECT_NEAR(screen()->progressBar()->value(), 0.04, 1e-9);
    // The first page, built before the card had its size, takes the card's whole width once laid out.
    QWidget* stage = screen()->currentStep()->parentWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->width() > 600; }, 3000));
    // Lets the events that follow the resize run, so that the page has taken its new size before
    // the two sizes are compared.
    QTest::qWait(50);
    EXPECT_EQ(screen()->currentStep()->size(), stage->size());

    // The first card is Madagascar. value(0) gives null on an empty list, where at(0) would abort,
    // and click() then reports the missing card.
    click(app->findChildren<QWidget*>(QStringLiteral("regionCard")).value(0));
    ASSERT_TRUE(waitFor(SetupStep::cash));
    // "Ana Maria" from the account has become "Ana".
    EXPECT_EQ(state().firstName, QStringLiteral("Ana"));
    auto* cash = qobject_cast<CashStep*>(screen()->currentStep());
    // The cast gives null when another kind of page is shown, so the test stops here instead of
    // using a wrong pointer.
    ASSERT_NE(cash, nullptr);
    type(cash->amountField()->edit(), QStringLiteral("150000"));
    // The digits are grouped by thousands while typing: 150000 reads 150 000.
    EXPECT_EQ(cash->amountField()->edit()->text(), QStringLiteral("150 000"));
    pressPrimary();

    // Madagascar: Mobile Money comes before the banks.
    ASSERT_TRUE(waitFor(SetupStep::mobileMoney));
    // Nothing is chosen yet, so there is no Continue. It appears with the first tile, and its
    // label carries the number chosen.
    EXPECT_FALSE(screen()->currentStep()->actions()->primary()->isVisible());
    click(tile(QStringLiteral("MVola")));
    EXPECT_EQ(screen()->currentStep()->actions()->primary()->text(), QStringLiteral("Continuer (1)"));
    pressPrimary();
    ASSERT_TRUE(waitFor(SetupStep::mobileMoneyAmounts));
    auto* mobileAmounts = qobject_cast<AmountsStep*>(screen()->currentStep());
    ASSERT_NE(mobileAmounts, nullptr);
    // An entry's key is "cat_" followed by the id of its category, here 10 for MVola. The comma is
    // typed as the decimal sign, and the server must end up with 20000.50.
    type(mobileAmounts->fieldFor(QStringLiteral("cat_10"))->edit(), QStringLiteral("20000,5"));
    pressPrimary();

    ASSERT_TRUE(waitFor(SetupStep::banks));
    click(tile(QStringLiteral("BNI Madagascar")));
    pressPrimary();
    ASSERT_TRUE(waitFor(SetupStep::bankAmounts));
    type(qobject_cast<AmountsStep*>(screen()->currentStep())->fieldFor(QStringLiteral("cat_14"))->edit(),
         QStringLiteral("300000"));
    pressPrimary();

    ASSERT_TRUE(waitFor(SetupStep::others));
    // The secondary button leaves this page without choosing a type, so it adds nothing to the
    // four wallets expected at the end.
    pressSecondary();

    ASSERT_TRUE(waitFor(SetupStep::savings));
    // The first answer is yes. It opens the amount.
    click(app->findChildren<QWidget*>(QStringLiteral("savingsChoice")).value(0));
    auto* savings = qobject_cast<SavingsStep*>(screen()->currentStep());
    // The amount field does not exist until yes is chosen, so amountField() is null up to then and
    // has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return savings->amountField() != nullptr; }, 2000));
    type(savings->amountField()->edit(), QStringLiteral("50000"));
    pressPrimary();

    ASSERT_TRUE(waitFor(SetupStep::recap));
    // The bar is full at the recap already, before the wallets are created.
    EXPECT_NEAR(screen()->progressBar()->value(), 1.0, 1e-9);
    // Four wallets: cash, MVola, BNI Madagascar and the savings.
    EXPECT_EQ(screen()->currentStep()->actions()->primary()->text(),
              QStringLiteral("Créer mes 4 portefeuilles"));
    // The whole list of totals is compared, so a second chip, or none, fails the test as much as a
    // wrong sum.
    QStringList totals;
    for (QWidget* chip : screen()->currentStep()->findChildren<QWidget*>(QStringLiteral("setupTotal")))
        totals.append(chip->property("text").toString());
    // 150 000 + 20 000.50 + 300 000 + 50 000 = 520 000.50, in one currency and so in one chip.
    EXPECT_EQ(totals, (QStringList{"520 000.50 MGA"}));
    pressPrimary();

    ASSERT_TRUE(waitFor(SetupStep::done));
    // Once the wallets exist there is nothing left to put off, so "Later" is gone.
    EXPECT_FALSE(screen()->laterButton()->isVisible());
    EXPECT_EQ(screen()->currentStep()->actions()->primary()->text(), QStringLiteral("C'est parti"));
    // The mark is kept per user and is already written when the last page shows. Closing the
    // application before the last button is pressed does not lose it.
    EXPECT_TRUE(
        platform->preferences->values.value(QStringLiteral("guided_setup_done_%1").arg(userId)).toBool());
    pressPrimary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->location() == QStringLiteral("/"); }, 5000));

    const QJsonArray wallets = serverWallets();
    // The size is asserted first, so a missing or doubled wallet stops the test with a plain
    // count.
    ASSERT_EQ(wallets.size(), 4);
    QStringList described;
    for (const QJsonValue& wallet : wallets) {
        const QJsonObject w = wallet.toObject();
        // Each wallet becomes one line of name, amount, currency and savings flag, so a failure
        // prints them together. The three strings are filled in one pass, so a percent sign in a
        // name cannot be taken for a place marker.
        described.append(
            QStringLiteral("%1|%2|%3|%4")
                .arg(w.value("name").toString(), w.value("montant").toString(), w.value("devise").toString())
                .arg(int(w.value("isEpargne").toBool())));
    }
    // The order counts too: the wallets are listed in the order of the setup's pages. The savings
    // wallet takes its name from the one bank chosen, and it alone has the flag.
    EXPECT_EQ(described,
              (QStringList{"Espèces|150000.00|MGA|0", "MVola|20000.50|MGA|0",
                           "BNI Madagascar|300000.00|MGA|0", "Épargne BNI Madagascar|50000.00|MGA|1"}));
    // Home sees them at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ProviderContainer::current().read(walletsProvider).wallets.size() == 4; }, 5000));
}

TEST_F(GuidedSetupFlow, ACustomTypeIsAddedBehindASpinnerAndAFailureSaysSo)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
    controller->chooseRegion(SetupRegion::madagascar);
    controller->goTo(SetupStep::banks);
    ASSERT_TRUE(waitFor(SetupStep::banks));
    // The same page pointer serves for the whole test, since adding a type does not leave the
    // page.
    QWidget* step = screen()->currentStep();
    // Gives null both when the card is missing and when it is hidden, so the test does not depend
    // on how the page puts the spinner in its place.
    const auto customButton = [&] {
        CustomTypeButton* button = step->findChild<CustomTypeButton*>();
        return button && button->isVisible() ? button : nullptr;
    };
    const auto snack = [&] { return ZelkSnackBar::current(app.get()); };
    // Asks for the name in the sheet and adds it.
    const auto addCustom = [&](const QString& name) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return customButton() != nullptr; }, 3000));
        click(customButton());
        QWidget* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Only a visible sheet is taken, so one that closed in the round before and is
                // still a child of the window is not mistaken for the new one.
                for (QWidget* open : app->findChildren<QWidget*>(QStringLiteral("customTypeSheet")))
                    if (open->isVisible())
                        sheet = open;
                return sheet != nullptr;
            },
            3000));
        sheet->findChild<QLineEdit*>()->setText(name);
        click(sheet->findChild<SetupPrimaryButton*>());
    };

    // The same steps run for an answer that succeeds and one that fails. What differs is the
    // status, the message and the tone of the snack bar.
    struct Case {
        const char* name;
        int status;
        const char* message;
        ZelkSnackBar::Tone tone;
    } cases[] = {
        {"Banque Kanto", 201, "« Banque Kanto » ajouté. Nous ajouterons bientôt son logo.",
         ZelkSnackBar::Tone::Success},
        {"Banque Lova", 500, "Impossible d'ajouter ce type. Réessayez.", ZelkSnackBar::Tone::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is held back for 600 ms, otherwise the spinner could come and go between two
        // looks. For 201 no status is set, so the server gives its own answer and really adds the
        // type.
        QJsonObject rule{{"method", "POST"}, {"path", "/wallet/categories/custom"}, {"delayMs", 600}};
        if (c.status != 201)
            rule.insert("status", c.status);
        server.script(rule);
        // Stops the test if the sheet never opens, as the checks below would then fail for a
        // reason that has nothing to do with them.
        ASSERT_NO_FATAL_FAILURE(addCustom(QString::fromUtf8(c.name)));
        // Busy: a spinner in place of the card until the answer.
        const auto spinning = [&] {
            for (ProgressSpinner* spinner : step->findChildren<ProgressSpinner*>())
                if (spinner->isVisible())
                    return true;
            return false;
        };
        // Both must hold at the same moment: the spinner is shown and the card is not.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spinning() && customButton() == nullptr; }, 3000));
        // The text is compared, not just the presence of a snack bar, because the one from the
        // first round may still be up during the second.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return snack() && snack()->text() == QString::fromUtf8(c.message); }, 5000))
            << (snack() ? snack()->text().toStdString() : std::string());
        EXPECT_EQ(snack()->tone(), c.tone);
        // The card comes back after a failure as well as after a success. The next round needs it
        // to open the sheet again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return customButton() != nullptr; }, 3000));
    }
    // The added type is chosen; the failed one is nowhere.
    const QList<SetupEntry> entries = state().entries;
    QStringList names;
    for (const SetupEntry& entry : entries)
        names.append(entry.displayName(QStringLiteral("fr")));
    EXPECT_TRUE(names.contains(QStringLiteral("Banque Kanto"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Banque Lova")));
}

TEST_F(GuidedSetupFlow, AFailedAndALostCreationAreRetriedWithoutDuplicates)
{
    planAndReachRecap(true);
    // The cash wallet is made after the client gave up waiting (its answer is
    // lost); the bank is refused.
    server.script({{"method", "POST"}, {"path", "/wallet"}, {"delayMs", 4000}});
    // The rules serve one request each, in order: the cash wallet meets the delay, the bank the
    // refusal. The retry then finds none left and gets the server's normal answers.
    server.script({{"method", "POST"}, {"path", "/wallet"}, {"status", 500}, {"body", "{}"}});
    pressPrimary();
    // The long limit covers the client's own wait on the delayed answer plus the second request.
    // Both conditions are needed, since a failure may show while the creation is still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().creating && state().hasFailures(); }, 15000));
    EXPECT_EQ(screen()->shownStep(), SetupStep::recap);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen()->currentStep()->actions()->primary()->text() == QStringLiteral("Réessayer"); },
        2000));
    // The cash wallet counts as failed on the client but still reaches the server once the delay
    // is over, hence the wait until one wallet is stored.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverWallets().size() == 1; }, 5000));

    pressPrimary();
    ASSERT_TRUE(waitFor(SetupStep::done));
    const QJsonArray wallets = serverWallets();
    // Two and not three: the retry must recognise the cash wallet that was already stored instead
    // of making a second one.
    ASSERT_EQ(wallets.size(), 2);
    EXPECT_EQ(wallets.at(0).toObject().value("name").toString(), QStringLiteral("Espèces"));
    EXPECT_EQ(wallets.at(1).toObject().value("name").toString(), QStringLiteral("BNI Madagascar"));
    // The wallet whose answer was lost counts as created too, along with the bank made by the
    // retry.
    EXPECT_EQ(state().createdCount(), 2);
}

TEST_F(GuidedSetupFlow, ContinuingWithoutTheFailuresKeepsWhatWasCreated)
{
    planAndReachRecap(true);
    // One rule for two creations: the first request is refused and the second goes through, which
    // leaves one wallet on the server.
    server.script({{"method", "POST"}, {"path", "/wallet"}, {"status", 500}, {"body", "{}"}});
    pressPrimary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().creating && state().hasFailures(); }, 15000));
    // The way on without the failures is offered after a creation has failed, so its button has to
    // be waited for.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen()->currentStep()->actions()->secondary()->isVisible(); }, 2000));
    EXPECT_EQ(screen()->currentStep()->actions()->secondary()->text(), QStringLiteral("Continuer sans eux"));
    const auto progress = screen()->currentStep()->findChild<QWidget*>(QStringLiteral("recapProgress"));
    ASSERT_NE(progress, nullptr);
    pressSecondary();
    ASSERT_TRUE(waitFor(SetupStep::done));
    // Going on did not try the refused wallet again.
    EXPECT_EQ(serverWallets().size(), 1);
}

TEST_F(GuidedSetupFlow, LaterGoesHomeAndTheGateWaitsADay)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    // Nothing is planned yet, so "Later" leaves at once. With a planned wallet it would ask first,
    // as the next test checks.
    screen()->laterButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->location() == QStringLiteral("/"); }, 5000));
    EXPECT_TRUE(platform->preferences->values.contains(GuidedSetupPrefs::skippedAtKey(userId)));

    // Acts as a restart: the window goes before its container, and a new container starts with
    // nothing in memory. What is known of the skip now comes from the preferences.
    app.reset();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // 23 h 59 min is 86,340,000 ms, one minute short of a day, so the route is still home. The
    // 60,000 ms added next make exactly 24 hours, and the setup must then show again.
    platform->clock->advance(23 * kHourMs + 59 * 60 * 1000);
    // Asks for the route directly, without a window, which is enough to see the decision just
    // before the limit.
    EXPECT_EQ(runTask(homeOrSetupRoute(ProviderContainer::current())), QStringLiteral("/"));
    platform->clock->advance(60 * 1000);
    // Another fresh container, so the answer just given cannot be reused from memory.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    EXPECT_EQ(start(), QStringLiteral("/setup"));
}

TEST_F(GuidedSetupFlow, LaterWithPlannedWalletsAsksFirst)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    // One amount is enough to make one planned entry, and with it something to lose by leaving.
    ProviderContainer::current().notifier(guidedSetupProvider)->setCashAmount(QStringLiteral("10"));
    screen()->laterButton()->click();
    ConfirmDialog* dialog = nullptr;
    // The dialog is searched from the top-level window, as it is not looked for inside the setup
    // screen. The lambda also keeps the pointer for the checks below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = app->window()->findChild<ConfirmDialog*>()) != nullptr; }, 3000));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Terminer plus tard ?"));
    dialog->cancelButton()->click();
    // The test waits until the first dialog is really gone, otherwise the second search could find
    // it again and press a button of a closing dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->window()->findChild<ConfirmDialog*>() == nullptr; }, 3000));
    // Cancelling changes nothing: the setup stays, the planned wallet is kept and no skip time is
    // written.
    EXPECT_EQ(router()->location(), QStringLiteral("/setup"));
    EXPECT_EQ(state().entries.size(), 1);
    EXPECT_FALSE(platform->preferences->values.contains(GuidedSetupPrefs::skippedAtKey(userId)));

    screen()->laterButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = app->window()->findChild<ConfirmDialog*>()) != nullptr; }, 3000));
    dialog->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->location() == QStringLiteral("/"); }, 5000));
    EXPECT_TRUE(platform->preferences->values.contains(GuidedSetupPrefs::skippedAtKey(userId)));
}

TEST_F(GuidedSetupFlow, OpenedOverAPageItClosesBackToIt)
{
    // An account with a wallet starts at home.
    server.call("POST", QStringLiteral("/wallet"),
                {{"type", 1}, {"name", "Espèces"}, {"devise", "MGA"}, {"montant", 10}}, token);
    ASSERT_EQ(start(), QStringLiteral("/"));
    router()->go(QStringLiteral("/profile"));
    bool closed = false;
    // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda before the
    // coroutine resumes. The flag itself lives in the test, which waits for it below.
    startDetached([](bool* closed) -> QCoro::Task<void> {
        co_await GuidedSetupScreen::openEmbedded();
        *closed = true;
    }(&closed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() != nullptr && screen()->isVisible(); }, 5000));
    EXPECT_TRUE(screen()->isEmbedded());
    // The setup lies on top of the profile page as a route of its own; closing it must uncover
    // that page again.
    EXPECT_EQ(router()->topRouteName(), QStringLiteral("setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    // The cash type is owned: a back request on the first page leaves without a question.
    EXPECT_FALSE(router()->maybePop());
    // maybePop answers false although the setup does leave, so its result cannot tell that the
    // setup has closed. The flag, set when openEmbedded() finishes, can.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
    EXPECT_EQ(router()->topRouteName(), QStringLiteral("profile"));
    EXPECT_EQ(router()->location(), QStringLiteral("/profile"));
}

// The region and the cash amount with the keyboard alone: the amount page
// opens on its field, every stop shows its ring and Enter goes on.
TEST_F(GuidedSetupFlow, TheAmountPageOpensOnItsFieldAndEnterGoesOn)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    // Key presses go to the focused widget of the active window, so the window must be active
    // before the focus is checked.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    KeyboardProbe keys(app.get());
    auto* madagascar = app->findChildren<QWidget*>(QStringLiteral("regionCard")).value(0);
    ASSERT_TRUE(madagascar);
    ASSERT_TRUE(keys.waitFocusOn(madagascar)) << "the first region has the first focus";
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::cash));

    auto* cash = qobject_cast<CashStep*>(screen()->currentStep());
    ASSERT_NE(cash, nullptr);
    // No window of its own opens on the way (one would take the keys from the app).
    EXPECT_EQ(keys.strayWindows(), QStringList());
    ASSERT_TRUE(keys.waitFocusOn(cash->amountField()->edit())) << KeyboardProbe::focusName();
    // The report is empty when the walk through the Tab stops found nothing wrong.
    EXPECT_EQ(keys.walkTabs(screen()).report(), "");
    // The walk has moved the focus, so it is put back in the field before typing. The Tab reason
    // makes it count as focus from the keyboard.
    cash->amountField()->edit()->setFocus(Qt::TabFocusReason);
    keys.type(QStringLiteral("150000"));
    EXPECT_EQ(cash->amountField()->edit()->text(), QStringLiteral("150 000"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::mobileMoney));
}

// A catalogue that could not load says nothing until a region is chosen; then
// its error card stands in for Continue, and its retry loads again and goes on.
TEST_F(GuidedSetupFlow, AFailedFirstLoadShowsItsErrorOnceARegionIsChosenAndRetryGoesOn)
{
    const QString failure = QStringLiteral(R"({"statusCode":500,"message":"Internal server error"})");
    // The user's list first, then the whole catalogue it falls back to.
    for (const QString& path :
         {QStringLiteral("/wallet/categories/user/%1").arg(userId), QStringLiteral("/wallet/categories/all")})
        server.script({{"method", "GET"}, {"path", path}, {"status", 500}, {"body", failure}});
    // The two refusals are in place before the start, because the catalogue is loaded without
    // waiting for a region. With the first alone, the fallback would succeed and no error would be
    // seen.
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading && state().loadError; }, 10000));
    auto* error = screen()->currentStep()->findChild<QWidget*>(QStringLiteral("setupLoadError"));
    ASSERT_NE(error, nullptr);
    // The card is already built but hidden. isVisibleTo(screen()) asks about the card within the
    // screen, whatever the state of the window around it.
    EXPECT_FALSE(error->isVisibleTo(screen()));

    const QList<QWidget*> regions =
        screen()->currentStep()->findChildren<QWidget*>(QStringLiteral("regionCard"));
    ASSERT_EQ(regions.size(), 3);
    click(regions.at(2)); // another country waits for Continue
    ASSERT_TRUE(QTest::qWaitFor([&] { return error->isVisibleTo(screen()); }, 5000));
    EXPECT_FALSE(screen()->currentStep()->actions()->primary()->isVisibleTo(screen()));
    // With no catalogue the choice of a region does not leave the first page.
    EXPECT_EQ(state().step, SetupStep::intro);

    // Both refusals have been used up by the first load, so this one gets the real catalogue.
    click(error->findChild<QWidget*>(QStringLiteral("setupRetry")));
    // The retry goes on by itself with the region already chosen; no second click on a card or on
    // Continue is made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().step != SetupStep::intro; }, 10000));
    EXPECT_FALSE(state().loadError);
    EXPECT_FALSE(state().categories.isEmpty());
}

// The keyboard alone from the first page: the regions open on their first
// card and move with the arrows; the Mobile Money tiles take the focus first,
// move with the arrows, Enter and Space toggle the one that has it (which
// keeps the focus as the list is drawn anew), and Tab reaches the continue.
TEST_F(GuidedSetupFlow, TheRegionsAndTheMobileMoneyTilesAnswerTheKeys)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(waitFor(SetupStep::intro));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    const QList<QWidget*> regions = app->findChildren<QWidget*>(QStringLiteral("regionCard"));
    ASSERT_EQ(regions.size(), 3);
    ASSERT_TRUE(keys.waitFocusOn(regions.at(0))) << KeyboardProbe::focusName();
    // Two presses of Down lead from the first card, 0, to the last, 2, and Home goes straight back
    // to 0.
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Down);
    EXPECT_EQ(KeyboardProbe::focus(), regions.at(2)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Home);
    ASSERT_EQ(KeyboardProbe::focus(), regions.at(0)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::cash));

    auto* cash = qobject_cast<CashStep*>(screen()->currentStep());
    ASSERT_NE(cash, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(cash->amountField()->edit())) << KeyboardProbe::focusName();
    keys.type(QStringLiteral("1000"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::mobileMoney));

    // The tiles are collected again at each call, because a toggle draws the list anew and
    // pointers from before it may no longer be valid.
    const auto tiles = [&] {
        QList<CategoryTile*> shown;
        for (CategoryTile* tile : screen()->currentStep()->findChildren<CategoryTile*>())
            if (tile->isVisible())
                shown.append(tile);
        return shown;
    };
    // The test goes to at(1) further down, so it needs two visible tiles at least.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().size() >= 2; }, 5000));
    ASSERT_TRUE(keys.waitFocusOn(tiles().at(0))) << KeyboardProbe::focusName();
    EXPECT_EQ(keys.walkTabs(screen()).report(), "");
    tiles().at(0)->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Right);
    CategoryTile* second = tiles().at(1);
    ASSERT_EQ(KeyboardProbe::focus(), second) << KeyboardProbe::focusName();
    // The type is remembered by its id and not by the tile, since the tile under the focus after a
    // toggle may be a new widget for the same type.
    const qint64 type = second->category().id;
    const auto focusedTile = [&] { return qobject_cast<CategoryTile*>(KeyboardProbe::focus()); };
    const auto focusOnType = [&] { return focusedTile() && focusedTile()->category().id == type; };
    // Enter is tried on the unticked tile only, because on a ticked one it goes on to the next
    // page. Space toggles both ways, and the last press leaves the tile ticked so that Continue
    // stays.
    const struct {
        Qt::Key key;
        bool selected;
    } toggles[] = {{Qt::Key_Return, true}, {Qt::Key_Space, false}, {Qt::Key_Space, true}};
    for (const auto& toggle : toggles) {
        keys.press(toggle.key);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return focusOnType() && focusedTile()->isSelected() == toggle.selected; }, 3000))
            << KeyboardProbe::focusName();
        EXPECT_TRUE(DeskFocusRing::shows(focusedTile()));
    }
    SetupPrimaryButton* next = screen()->currentStep()->actions()->primary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->isVisible() && next->isActive(); }, 3000));
    // From the tiles, Tab goes on to the bar under them, never out of the step first.
    QStringList outside;
    // At most ten presses, so a focus that goes round in circles ends the loop and fails the check
    // below instead of hanging. Stops outside the page on the way are noted by name.
    for (int i = 0; i < 10 && KeyboardProbe::focus() != next; ++i) {
        keys.press(Qt::Key_Tab);
        if (!screen()->currentStep()->isAncestorOf(KeyboardProbe::focus()))
            outside.append(QString::fromStdString(KeyboardProbe::focusName()));
    }
    ASSERT_EQ(KeyboardProbe::focus(), next) << KeyboardProbe::focusName();
    EXPECT_EQ(outside, QStringList());
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::mobileMoneyAmounts));
    EXPECT_EQ(keys.strayWindows(), QStringList()) << "a window of its own takes the keys from the app";
}

// Two Mobile Money accounts with the keyboard alone: Tab never leaves the
// setup for the bars around it, Space ticks the tiles and Enter goes on; on
// the amounts page Enter moves from one amount to the next, and the last one goes on.
TEST_F(GuidedSetupFlow, TwoAccountsAndTheirAmountsWithTheKeyboardAlone)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
    controller->chooseRegion(SetupRegion::madagascar);
    controller->setCashAmount(QStringLiteral("1 000"));
    controller->goTo(SetupStep::mobileMoney);
    ASSERT_TRUE(waitFor(SetupStep::mobileMoney));
    const auto tiles = [&] {
        QList<CategoryTile*> shown;
        for (CategoryTile* tile : screen()->currentStep()->findChildren<CategoryTile*>())
            if (tile->isVisible())
                shown.append(tile);
        return shown;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().size() >= 2; }, 5000));
    ASSERT_TRUE(keys.waitFocusOn(tiles().at(0))) << KeyboardProbe::focusName();

    QStringList outside;
    // Fifteen steps forward, then fifteen back, so both directions are tried. The test is against
    // the whole setup screen, so its own top bar counts as inside.
    for (int i = 0; i < 30; ++i) {
        keys.press(i < 15 ? Qt::Key_Tab : Qt::Key_Backtab);
        if (!screen()->isAncestorOf(KeyboardProbe::focus()))
            outside.append(QString::fromStdString(KeyboardProbe::focusName()));
    }
    EXPECT_EQ(outside, QStringList()) << "Tab reached the window behind the setup";

    tiles().at(0)->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Space);
    const auto focusedTile = [&] { return qobject_cast<CategoryTile*>(KeyboardProbe::focus()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedTile() && focusedTile()->isSelected(); }, 3000))
        << KeyboardProbe::focusName();
    keys.press(Qt::Key_Right);
    keys.press(Qt::Key_Space);
    // Counted in the controller's state, not by the tiles: both types must have been taken into
    // the plan.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state().entriesOf(SetupGroup::mobileMoney).size() == 2; }, 3000));
    SetupPrimaryButton* next = screen()->currentStep()->actions()->primary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->isVisible() && next->isActive(); }, 3000));
    // The list may have been drawn anew after Space. Enter must not be pressed until the focus is
    // on a ticked tile, as on an unticked one it would toggle instead of going on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedTile() && focusedTile()->isSelected(); }, 3000))
        << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::mobileMoneyAmounts)) << "Enter on a ticked tile goes on";
    EXPECT_EQ(state().entriesOf(SetupGroup::mobileMoney).size(), 2) << "and leaves it ticked";

    auto* amounts = qobject_cast<AmountsStep*>(screen()->currentStep());
    ASSERT_NE(amounts, nullptr);
    // A copy of the entries, because typing an amount publishes a new state. Their order is that
    // of the fields, which is what Enter follows.
    const QList<SetupEntry> entries = state().entriesOf(SetupGroup::mobileMoney);
    QLineEdit* first = amounts->fieldFor(entries.at(0).key)->edit();
    QLineEdit* second = amounts->fieldFor(entries.at(1).key)->edit();
    ASSERT_TRUE(keys.waitFocusOn(first)) << KeyboardProbe::focusName();
    keys.type(QStringLiteral("20000"));
    keys.press(Qt::Key_Return);
    EXPECT_EQ(KeyboardProbe::focus(), second) << KeyboardProbe::focusName();
    // Enter in the first field only moved the focus. The page is left from the last field.
    EXPECT_EQ(screen()->shownStep(), SetupStep::mobileMoneyAmounts);
    keys.type(QStringLiteral("5000"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::banks));
    // Read again after the typing, as the copy above still has the old amounts. The plan keeps the
    // amount as the grouped text of the field, so 20000 is stored as 20 000.
    const QList<SetupEntry> typed = state().entriesOf(SetupGroup::mobileMoney);
    EXPECT_EQ(typed.at(0).amountText, QStringLiteral("20 000"));
    EXPECT_EQ(typed.at(1).amountText, QStringLiteral("5 000"));
}

// The bank grid with the keys: it is one Tab stop (Tab goes on past its
// tiles, Shift+Tab comes back to its first tile), Space ticks a tile and
// Enter on the ticked tile goes on, leaving it ticked.
TEST_F(GuidedSetupFlow, TheBankGridIsOneTabStopAndEnterOnATickedTileGoesOn)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
    controller->chooseRegion(SetupRegion::madagascar);
    controller->goTo(SetupStep::banks);
    ASSERT_TRUE(waitFor(SetupStep::banks));
    const auto tiles = [&] {
        QList<CategoryTile*> shown;
        for (CategoryTile* tile : screen()->currentStep()->findChildren<CategoryTile*>())
            if (tile->isVisible())
                shown.append(tile);
        return shown;
    };
    // With ten tiles or more, a grid that gave each tile a Tab stop would clearly keep the focus
    // on a tile after one Tab.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().size() >= 10; }, 5000));
    const auto focusedTile = [&] { return qobject_cast<CategoryTile*>(KeyboardProbe::focus()); };

    // The focus is placed on the grid by hand, because the page of banks opens on its search
    // field.
    tiles().at(0)->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Tab);
    EXPECT_EQ(focusedTile(), nullptr)
        << "Tab left the grid in one step, not for " << KeyboardProbe::focusName();
    // Leaving the grid must not mean leaving the page: the next stop is still inside the step.
    EXPECT_TRUE(screen()->currentStep()->isAncestorOf(KeyboardProbe::focus())) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Backtab);
    ASSERT_EQ(KeyboardProbe::focus(), tiles().at(0)) << KeyboardProbe::focusName();

    keys.press(Qt::Key_Right);
    // Keeps the id of the type because the tile may be replaced when Space redraws the grid. -1
    // stands for no tile having the focus.
    const qint64 type = focusedTile() ? focusedTile()->category().id : -1;
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return focusedTile() && focusedTile()->category().id == type && focusedTile()->isSelected(); },
        3000))
        << KeyboardProbe::focusName();
    SetupPrimaryButton* next = screen()->currentStep()->actions()->primary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->isVisible() && next->isActive(); }, 3000));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::bankAmounts)) << "Enter on a ticked tile goes on";
    // One entry shows that Enter did not toggle the tile off on its way to the next page.
    EXPECT_EQ(state().entriesOf(SetupGroup::bank).size(), 1) << "and leaves it ticked";
}

// "Plus tard" and the back button's tooltip follow a switch of language.
TEST_F(GuidedSetupFlow, TheTopBarFollowsASwitchOfLanguage)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    // The same button pointer is used before and after the switch, so the label has to change in
    // place, without the top bar being built anew.
    auto* later = screen()->findChild<QAbstractButton*>(QStringLiteral("setupLater"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->text(), QStringLiteral("Plus tard"));
    // The expected tooltip comes from the text tables: true asks for the French text, false
    // further down for the English one.
    EXPECT_EQ(screen()->backButton()->toolTip(), zelkText(true, QStringLiteral("back_2")));
    // The language changes while the setup is open, through the same notifier that the application
    // listens to.
    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->text() == QStringLiteral("Later"); }, 3000))
        << later->text().toStdString();
    // Checked without a wait of its own, so the tooltip must have changed by the time the label
    // has.
    EXPECT_EQ(screen()->backButton()->toolTip(), zelkText(false, QStringLiteral("back_2")));
}

// The savings question with the keyboard: it opens on its first answer, the
// arrows move between the answers, Enter on "yes" opens the amount with the
// focus in it, and Enter there goes on.
TEST_F(GuidedSetupFlow, TheSavingsAnswersMoveWithTheArrowsAndYesLeadsToTheAmount)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
    controller->chooseRegion(SetupRegion::madagascar);
    controller->setCashAmount(QStringLiteral("1 000"));
    controller->goTo(SetupStep::savings);
    ASSERT_TRUE(waitFor(SetupStep::savings));
    const QList<QWidget*> answers =
        screen()->currentStep()->findChildren<QWidget*>(QStringLiteral("savingsChoice"));
    // Two answers, yes first and no second, which is the order the arrows follow.
    ASSERT_EQ(answers.size(), 2);
    ASSERT_TRUE(keys.waitFocusOn(answers.at(0))) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Down);
    EXPECT_EQ(KeyboardProbe::focus(), answers.at(1)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Up);
    ASSERT_EQ(KeyboardProbe::focus(), answers.at(0)) << KeyboardProbe::focusName();
    // Enter on yes does not leave the page: it opens the amount there, and so the step is still
    // the savings one when it is cast below.
    keys.press(Qt::Key_Return);
    auto* savings = qobject_cast<SavingsStep*>(screen()->currentStep());
    ASSERT_NE(savings, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return savings->amountField() != nullptr; }, 3000));
    ASSERT_TRUE(keys.waitFocusOn(savings->amountField()->edit())) << KeyboardProbe::focusName();
    keys.type(QStringLiteral("50000"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(SetupStep::recap));
}

// The bank search with the keyboard: it opens on the field, Enter there picks
// the first bank found and leaves the field empty for the next name, Down goes
// into the banks found, and Enter in the empty field goes on.
TEST_F(GuidedSetupFlow, EnterInTheBankSearchPicksTheFirstBankFound)
{
    ASSERT_EQ(start(), QStringLiteral("/setup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loading; }, 10000));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    auto controller = ProviderContainer::current().notifier(guidedSetupProvider);
    controller->chooseRegion(SetupRegion::madagascar);
    controller->goTo(SetupStep::banks);
    ASSERT_TRUE(waitFor(SetupStep::banks));
    auto* step = qobject_cast<SelectStep*>(screen()->currentStep());
    ASSERT_NE(step, nullptr);
    // Kept for the whole test: the search field must survive the picks that change the grid under
    // it.
    QLineEdit* field = step->searchField()->edit();
    ASSERT_TRUE(keys.waitFocusOn(field)) << KeyboardProbe::focusName();

    // Reads the chosen banks from the plan in the controller, so a tile that merely looks ticked
    // would not pass.
    const auto picked = [&] {
        QStringList names;
        for (const SetupEntry& entry : state().entriesOf(SetupGroup::bank))
            names.append(entry.displayName(QStringLiteral("fr")));
        return names;
    };
    // Typed in lower case, while the bank found is written "BNI Madagascar": the search ignores
    // case.
    keys.type(QStringLiteral("bni"));
    keys.press(Qt::Key_Return);
    // The whole list is compared, so Enter must have picked this one bank and no other.
    EXPECT_EQ(picked(), QStringList{QStringLiteral("BNI Madagascar")});
    // The empty field lets the next name be typed at once. Were "bni" still there, "bfv" would be
    // added to it and the next search would fail.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(KeyboardProbe::focus(), field) << KeyboardProbe::focusName();

    keys.type(QStringLiteral("bfv"));
    // Down only moves the focus to the tile found; it does not choose it.
    keys.press(Qt::Key_Down);
    auto* tile = qobject_cast<CategoryTile*>(KeyboardProbe::focus());
    ASSERT_NE(tile, nullptr) << KeyboardProbe::focusName();
    EXPECT_EQ(tile->name(), QStringLiteral("BFV-SG"));
    field->setFocus(Qt::TabFocusReason);
    // The field must be empty before Enter: with "bfv" still in it, Enter would pick BFV-SG
    // instead of going on.
    field->clear();

    keys.press(Qt::Key_Return);
    // Going on works because BNI Madagascar was picked earlier; its amount is what the next page
    // asks for.
    ASSERT_TRUE(waitFor(SetupStep::bankAmounts));
}
