// The guided setup on each of its pages, over a wallet server that answers
// the catalogue, the currencies and the creations.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/secure_storage_keys.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/screens/guided_setup_screen.h"
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "features/guided_setup/widgets/setup_search_field.h"
#include "features/guided_setup/widgets/steps/select_step.h"
#include "features/guided_setup/widgets/steps/setup_step_view.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drives the guided setup through its controller and captures it in ten states, against a local
// HTTP peer with fixed replies. setupAt stores a session, opens the route, waits for the initial
// load and then gives answers in page order, returning as soon as the requested page is reached,
// so a later page holds answers given for those before it. The peer is shared by the screenshots,
// while the controller is looked up in the current container. The checks go through expectPage,
// which waits for the screen to catch up with the controller before anything on the page is
// examined.
QJsonObject type(qint64 id, const QString& fr, const QString& en, const QString& icon)
{
    return {{"id", id}, {"value", QJsonObject{{"fr", fr}, {"en", en}}}, {"status", "active"}, {"icon", icon}};
}

// The wallet types the setup can offer. setupAt picks 10, 14 and 17 by id, so these must stay in
// the list; the recap totals depend on them.
QByteArray catalogue()
{
    const QJsonArray types{type(1, "Espèces", "Cash", "cash"),
                           type(10, "MVola", "MVola", "mvola.png"),
                           type(11, "Orange Money", "Orange Money", "orange.png"),
                           type(12, "Airtel Money", "Airtel Money", "airtel.png"),
                           type(13, "BOA Madagascar", "BOA Madagascar", "boa.png"),
                           type(14, "BNI Madagascar", "BNI Madagascar", "bni.png"),
                           type(15, "BFV-SG", "BFV-SG", "bfv.png"),
                           type(16, "BMOI", "BMOI", "bmoi.png"),
                           type(17, "BNP Paribas", "BNP Paribas", "bnp.png"),
                           type(18, "Crédit Agricole", "Crédit Agricole", "creditagricole.png"),
                           type(19, "LCL", "LCL", "lcl.png"),
                           type(20, "Revolut", "Revolut", "revolut.png"),
                           type(21, "Wise", "Wise", "wise.png"),
                           type(22, "PayPal", "PayPal", "paypal.png"),
                           type(23, "Binance", "Binance", "binance.png")};
    return QJsonDocument(types).toJson(QJsonDocument::Compact);
}

HttpPeer& peer()
{
    // One server for all the screenshots. The routes are registered in the initializer of a second
    // static, which runs only once, on the first call; later calls just return the server.
    static HttpPeer server;
    static const bool ready = [] {
        // The 1 in this path and in the wallet list path is the user id that setupAt stores. If
        // one changes, the requests no longer match a route.
        server.on("GET", QStringLiteral("/wallet/categories/user/1"), HttpPeer::json(200, catalogue()));
        server.on(
            "GET", QStringLiteral("/wallet/devises/all"),
            HttpPeer::json(
                200, R"([{"id":1,"symbole":"MGA"},{"id":2,"symbole":"EUR"},{"id":3,"symbole":"USD"}])"));
        // The user starts with no wallet.
        server.on("GET", QStringLiteral("/wallet/user/1"), HttpPeer::json(200, "[]"));
        // Each creation gets this same reply, whatever was posted, so the done page shows that the
        // calls succeeded, not what was sent.
        server.on(
            "POST", QStringLiteral("/wallet"),
            HttpPeer::json(
                201,
                R"({"id":100,"type":1,"name":"Espèces","userId":1,"devise":"MGA","dateCreation":"2025-01-01T00:00:00Z",)"
                R"("montant":"0","status":"active","isEpargne":false})"));
        return true;
    }();
    Q_UNUSED(ready);
    return server;
}

// Looked up on each call rather than kept in a static, so it belongs to whichever container is
// current for the screenshot.
GuidedSetupController& controller()
{
    return *ProviderContainer::current().notifier(guidedSetupProvider);
}

GuidedSetupScreen* screenIn(QWidget* root)
{
    return root->findChild<GuidedSetupScreen*>();
}

enum class Page {
    intro,
    introOther,
    cash,
    mobileMoney,
    mobileAmounts,
    banks,
    othersSearch,
    savings,
    recap,
    done
};

// The setup at "/setup", driven to `page` with a few answers.
QWidget* setupAt(Page page)
{
    // The address and the session must be in place before the application opens, since it sends
    // its first requests from then on.
    pointAt(peer().baseUrl());
    // Values can only be planted in the in-memory double; with another kind of storage the cast
    // gives null and no session is written.
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get())) {
        storage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("token"));
        storage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("1"));
        storage->values.insert(QStringLiteral("user_first_name"), QStringLiteral("Ana"));
    }
    QWidget* root = ScreenshotApp::at(QStringLiteral("/setup"));
    root->resize(1280, 820);
    root->show();
    // The wait is on the left of the ||, so it also runs for the intro page, which would otherwise
    // be captured while loading. After a time-out the setup is returned as it stands, and the
    // page's check decides.
    if (!QTest::qWaitFor([] { return !controller().state().loading; }, 5000) || page == Page::intro)
        return root;
    GuidedSetupController& c = controller();
    // The other region leaves the setup on its intro step; what changes is the choice of currency,
    // which the check counts as three, as many as the peer lists.
    if (page == Page::introOther) {
        c.chooseRegion(SetupRegion::other);
        return root;
    }
    c.chooseRegion(SetupRegion::madagascar);
    // Finds a type in the loaded catalogue, which is why the wait above has to come first. An
    // unknown id gives an empty category instead of an error.
    const auto typeOf = [&](qint64 id) {
        for (const WalletCategory& category : c.state().categories)
            if (category.id == id)
                return category;
        return WalletCategory{};
    };
    // Set for every page from here on, not just the cash page: these 150 000 are part of the recap
    // total.
    c.setCashAmount(QStringLiteral("150 000"));
    if (page == Page::cash) {
        c.goTo(SetupStep::cash);
        return root;
    }
    // The type is selected before its amount is set. Amounts are filed under "cat_" followed by
    // the type's id, so "cat_10" belongs to type 10.
    c.toggle(typeOf(10), SetupGroup::mobileMoney);
    c.setAmount(QStringLiteral("cat_10"), QStringLiteral("20 000"));
    // Both pages have the same answers and differ only in the step shown.
    if (page == Page::mobileMoney || page == Page::mobileAmounts) {
        c.goTo(page == Page::mobileMoney ? SetupStep::mobileMoney : SetupStep::mobileMoneyAmounts);
        return root;
    }
    c.toggle(typeOf(14), SetupGroup::bank);
    // Of the two banks, 14 is selected without an amount, while 17 gets one in euros, so that the
    // recap has a second currency to total.
    c.toggle(typeOf(17), SetupGroup::bank);
    c.setAmount(QStringLiteral("cat_17"), QStringLiteral("820.5"));
    c.setDevise(QStringLiteral("cat_17"), QStringLiteral("EUR"));
    if (page == Page::banks) {
        c.goTo(SetupStep::banks);
        return root;
    }
    if (page == Page::othersSearch) {
        c.goTo(SetupStep::others);
        // The text is typed only if the step on show is a SelectStep. No name in the catalogue
        // contains "zz", so the search comes up empty and the no-results panel appears.
        if (auto* step = qobject_cast<SelectStep*>(screenIn(root)->currentStep()))
            step->searchField()->edit()->setText(QStringLiteral("zz"));
        return root;
    }
    // Savings use the same setAmount as the types, under the fixed key "savings".
    c.setWantsSavings(true);
    c.setAmount(QStringLiteral("savings"), QStringLiteral("500 000"));
    if (page == Page::savings) {
        c.goTo(SetupStep::savings);
        return root;
    }
    c.goTo(SetupStep::recap);
    if (page == Page::done) {
        // The creations run as a detached task, and the wait below keeps the event loop turning so
        // that the peer's replies can arrive. Its result is dropped because expectPage checks the
        // step afterwards.
        startDetached(c.createAll());
        (void)QTest::qWaitFor([&] { return c.state().step == SetupStep::done; }, 5000);
    }
    return root;
}

// The screen follows its controller's step a moment later, longer under load.
void expectPage(QWidget* root, SetupStep step)
{
    // A failed assertion leaves only this helper, not the check that called it.
    GuidedSetupScreen* screen = screenIn(root);
    ASSERT_NE(screen, nullptr);
    (void)QTest::qWaitFor([&] { return screen->shownStep() == step; }, 10000);
    // Compared again after the wait, so that a failure reports the step actually shown, not just a
    // time-out.
    EXPECT_EQ(screen->shownStep(), step);
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("setup-intro"), [](const ScreenshotVariant&) { return setupAt(Page::intro); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::intro); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-intro-other"), [](const ScreenshotVariant&) { return setupAt(Page::introOther); },
    [](QWidget* root, const ScreenshotVariant&) {
        expectPage(root, SetupStep::intro);
        EXPECT_EQ(root->findChildren<QWidget*>(QStringLiteral("deviseChoice")).size(), 3);
    });
ZELK_SCREENSHOT(
    QStringLiteral("setup-cash"), [](const ScreenshotVariant&) { return setupAt(Page::cash); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::cash); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-mobile-money"), [](const ScreenshotVariant&) { return setupAt(Page::mobileMoney); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::mobileMoney); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-mobile-money-amounts"),
    [](const ScreenshotVariant&) { return setupAt(Page::mobileAmounts); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::mobileMoneyAmounts); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-banks"), [](const ScreenshotVariant&) { return setupAt(Page::banks); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::banks); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-others-search"),
    [](const ScreenshotVariant&) { return setupAt(Page::othersSearch); },
    [](QWidget* root, const ScreenshotVariant&) {
        // The step is confirmed first, because the panel looked for next belongs to that page.
        expectPage(root, SetupStep::others);
        EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("setupNoResults")), nullptr);
    });
ZELK_SCREENSHOT(
    QStringLiteral("setup-savings"), [](const ScreenshotVariant&) { return setupAt(Page::savings); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::savings); });
ZELK_SCREENSHOT(
    QStringLiteral("setup-recap"), [](const ScreenshotVariant&) { return setupAt(Page::recap); },
    [](QWidget* root, const ScreenshotVariant&) {
        expectPage(root, SetupStep::recap);
        QStringList totals;
        for (QWidget* chip : root->findChildren<QWidget*>(QStringLiteral("setupTotal")))
            totals.append(chip->property("text").toString());
        // One total per currency, in this order: 150 000 cash + 20 000 mobile money + 500 000
        // savings = 670 000 MGA, and 820.5 from the euro bank, shown with two decimals.
        EXPECT_EQ(totals, (QStringList{"670 000 MGA", "820.50 EUR"}));
    });
ZELK_SCREENSHOT(
    QStringLiteral("setup-done"), [](const ScreenshotVariant&) { return setupAt(Page::done); },
    [](QWidget* root, const ScreenshotVariant&) { expectPage(root, SetupStep::done); });
