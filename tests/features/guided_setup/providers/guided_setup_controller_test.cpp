#include "core/utils/app_exception.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The reply paths below spell this id out, as in /wallet/user/5, so changing one means changing
// the others.
constexpr qint64 kUser = 5;

// savings becomes isEpargne, the flag that tells a savings wallet from an ordinary one of the same
// type. The amount is 0 in each of these wallets, so amounts are checked on the request bodies
// instead.
QJsonObject walletJson(qint64 id, qint64 type, const QString& name, const QString& devise, bool savings,
                       const QString& status = QStringLiteral("active"))
{
    return QJsonObject{{"id", id},
                       {"type", type},
                       {"name", name},
                       {"dateCreation", "2025-01-01T00:00:00Z"},
                       {"userId", kUser},
                       {"devise", devise},
                       {"montant", 0},
                       {"status", status},
                       {"isEpargne", savings}};
}

QByteArray json(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject typeJson(qint64 id, const QString& name, const QString& icon)
{
    return QJsonObject{
        {"id", id}, {"value", QJsonObject{{"fr", name}, {"en", name}}}, {"status", "active"}, {"icon", icon}};
}

// The ids give the entry keys used throughout: picking type 3 makes the entry cat_3. Type 1 is the
// cash type, which has a page and an entry of its own.
const QJsonArray kCatalogue = {typeJson(1, "Espèces", "cash"), typeJson(2, "MVola", "mvola.png"),
                               typeJson(3, "BNI", "bni.png"), typeJson(4, "Wise", "wise.png")};

QJsonObject body(const HttpPeer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class GuidedSetupControllerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The session, the container and the stored name must be in place before open(), since
        // loading reads them. Empty currency and wallet lists are the starting point, and a case
        // replaces a reply by registering the same method and path again.
        signInAt(peer.baseUrl(), QStringLiteral("tok"), QString::number(kUser));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        platform->secureStorage->values.insert(QStringLiteral("user_first_name"),
                                               QStringLiteral("  Ana  Maria "));
        peer.on("GET", "/wallet/categories/user/5", HttpPeer::json(200, json(kCatalogue)));
        peer.on("GET", "/wallet/devises/all", HttpPeer::json(200, "[]"));
        peer.on("GET", "/wallet/user/5", HttpPeer::json(200, "[]"));
    }
    void TearDown() override
    {
        // The wizard's subscription and controller are let go while their container is still the
        // current one; only then is the container itself dropped.
        subscription.reset();
        controller.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    // Opens the wizard as the screen does and waits for its load.
    GuidedSetupController& open()
    {
        // The subscription comes first and is kept in a member, because the provider is disposed
        // of once nobody listens or holds its controller. Its callback is empty: being subscribed
        // is all that is needed.
        subscription = ProviderContainer::current().listen(
            guidedSetupProvider, [](const GuidedSetupState&, const GuidedSetupState&) {});
        controller = ProviderContainer::current().notifier(guidedSetupProvider);
        // Waiting runs the event loop, which the replies need in order to arrive. EXPECT is used
        // because ASSERT cannot return from a function that has a result, so after a timeout the
        // case carries on with a state that is still loading.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !controller->state().loading; }, 10000));
        return *controller;
    }
    const GuidedSetupState& state() const { return controller->state(); }
    // Looks in the loaded catalogue, so it needs open() first. An unknown id gives a default
    // category and no failure here.
    WalletCategory category(qint64 id) const
    {
        for (const WalletCategory& c : state().categories)
            if (c.id == id)
                return c;
        return {};
    }
    // The exact path keeps out the POST that makes a custom type, so the size of this list is the
    // number of wallet creations attempted.
    QList<HttpPeer::Request> posts() const
    {
        QList<HttpPeer::Request> list;
        for (const HttpPeer::Request& request : peer.requests())
            if (request.method == "POST" && request.path == u"/wallet")
                list.append(request);
        return list;
    }
    QList<SetupEntryStatus> statuses() const
    {
        QList<SetupEntryStatus> list;
        for (const SetupEntry& entry : state().entries)
            list.append(entry.status);
        return list;
    }
    // Reads the wallet list the rest of the app shares, not the wizard's own entries, to show what
    // a creation publishes outside the wizard. The order is kept, as some checks depend on it.
    QList<qint64> sharedWalletIds() const
    {
        QList<qint64> ids;
        for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets)
            ids.append(wallet.id);
        return ids;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    std::optional<Subscription> subscription;
    std::shared_ptr<GuidedSetupController> controller;
};
} // namespace

TEST_F(GuidedSetupControllerTest, LoadsWhatTheWizardNeeds)
{
    // Three wallets that count differently: 10 is active and ordinary, so type 1 is owned; 11 is
    // inactive, so type 3 stays available; 12 is savings, so it sets hasSavings without making
    // type 4 owned. All three ids still go into existingWalletIds.
    peer.on("GET", "/wallet/user/5",
            HttpPeer::json(200, json(QJsonArray{walletJson(10, 1, "Cash", "MGA", false),
                                                walletJson(11, 3, "BNI", "MGA", false, "inactive"),
                                                walletJson(12, 4, "Épargne", "MGA", true)})));
    open();
    EXPECT_FALSE(state().loadError);
    EXPECT_EQ(state().userId, kUser);
    // Only the first word of the stored "  Ana  Maria " is kept, without its spaces.
    EXPECT_EQ(state().firstName, QStringLiteral("Ana"));
    EXPECT_EQ(state().categories.size(), 4);
    // The server listed no currencies, so these three are the fallback.
    EXPECT_EQ(state().devises, (QStringList{"MGA", "EUR", "USD"}));
    EXPECT_EQ(state().ownedCategoryIds, QSet<qint64>{1});
    EXPECT_TRUE(state().hasSavings);
    EXPECT_EQ(state().existingWalletIds, (QSet<qint64>{10, 11, 12}));
    // Cash owned and a savings wallet already: neither page is offered.
    EXPECT_FALSE(state().steps().contains(SetupStep::cash));
    EXPECT_FALSE(state().steps().contains(SetupStep::savings));
}

TEST_F(GuidedSetupControllerTest, AFailedCatalogueKeepsTheUserOnIntroUntilARetry)
{
    // Both lists have to fail for a load error, since the general catalogue stands in for the
    // user's own. The retry below repairs only the general one and that is enough.
    peer.on("GET", "/wallet/categories/user/5", HttpPeer::json(500, "{}"));
    peer.on("GET", "/wallet/categories/all", HttpPeer::json(500, "{}"));
    open();
    ASSERT_TRUE(state().loadError);
    // With the load failed, next() returns without moving, because the pages after intro depend on
    // the catalogue.
    runTask(controller->next());
    EXPECT_EQ(state().step, SetupStep::intro);

    peer.on("GET", "/wallet/categories/all", HttpPeer::json(200, json(kCatalogue)));
    controller->retryLoad();
    // loading is already true when retryLoad() returns, which lets the next() that follows wait
    // for this load instead of acting on the old error.
    EXPECT_TRUE(state().loading);
    runTask(controller->next()); // waits for the new load
    EXPECT_FALSE(state().loadError);
    EXPECT_EQ(state().step, SetupStep::cash);
    EXPECT_TRUE(state().forward);
}

TEST_F(GuidedSetupControllerTest, RegionsSetTheDefaultCurrencyExceptWhereTheUserChose)
{
    peer.on("GET", "/wallet/devises/all",
            HttpPeer::json(
                200,
                R"([{"id":1,"symbole":"MGA","status":"active"},{"id":2,"symbole":"EUR","status":"active"},)"
                R"({"id":3,"symbole":"GBP","status":"active"}])"));
    open();
    controller->toggle(category(3), SetupGroup::bank);
    controller->toggle(category(4), SetupGroup::other);
    // Setting a currency on the entry itself marks it as the user's choice. cat_3 is left alone
    // and so keeps following the default.
    controller->setDevise(QStringLiteral("cat_4"), QStringLiteral("EUR"));

    // The region other takes GBP, the one listed currency that is neither MGA nor EUR. cat_3 moves
    // with it and cat_4 stays on EUR.
    controller->chooseRegion(SetupRegion::other);
    EXPECT_EQ(state().defaultDevise, "GBP");
    EXPECT_EQ(state().entry("cat_3")->devise, "GBP");
    EXPECT_EQ(state().entry("cat_4")->devise, "EUR");

    // Choosing the region already in force does not undo a default the user set by hand, so MGA
    // survives. Moving to a different region does replace it, and the entries that follow the
    // default change too.
    controller->setDefaultDevise(QStringLiteral("MGA"));
    controller->chooseRegion(SetupRegion::other);
    EXPECT_EQ(state().defaultDevise, "MGA");
    controller->chooseRegion(SetupRegion::europe);
    EXPECT_EQ(state().defaultDevise, "EUR");
    EXPECT_EQ(state().entry("cat_3")->devise, "EUR");
}

TEST_F(GuidedSetupControllerTest, TheSignUpCountryIsChosenForTheUserWhoMayChangeIt)
{
    // The country takes two replies: the account gives id 2, and the country list turns that id
    // into the code FR, which maps to Europe.
    peer.on(
        "GET", "/auth/user/5",
        HttpPeer::json(
            200,
            R"({"id":5,"mail":"ana@example.mg","country":2,"acceptTerms":true,"createdAt":"2025-01-01T00:00:00Z"})"));
    peer.on("GET", "/auth/countries",
            HttpPeer::json(200,
                           R"([{"id":2,"name":"France","code":"FR","dateCreation":"2025-01-01T00:00:00Z",)"
                           R"("status":"active"}])"));
    open();
    // open() waits only for loading to end, and the region may come after that, so it needs a wait
    // of its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return state().region.has_value(); }, 5000));
    EXPECT_EQ(state().region, SetupRegion::europe);
    EXPECT_EQ(state().defaultDevise, "EUR");
    EXPECT_EQ(state().step, SetupStep::intro); // the user still confirms
    controller->chooseRegion(SetupRegion::madagascar);
    EXPECT_EQ(state().defaultDevise, "MGA");
}

TEST_F(GuidedSetupControllerTest, ChoosingAndRemovingTypesKeepsThePageValid)
{
    peer.on("GET", "/wallet/user/5",
            HttpPeer::json(200, json(QJsonArray{walletJson(10, 4, "Wise", "EUR", false)})));
    open();
    // A type the user already owns cannot be picked, so this toggle leaves the entries empty.
    controller->toggle(category(4), SetupGroup::other); // owned
    EXPECT_TRUE(state().entries.isEmpty());

    controller->toggle(category(3), SetupGroup::bank);
    controller->goTo(SetupStep::bankAmounts);
    EXPECT_TRUE(state().forward);
    // Removing the last bank takes bankAmounts out of the page list while the wizard is on it. The
    // controller steps back to banks and sets forward to false, so the current step is still one
    // of the pages.
    controller->toggle(category(3), SetupGroup::bank); // the last bank goes
    EXPECT_TRUE(state().entries.isEmpty());
    EXPECT_EQ(state().step, SetupStep::banks);
    EXPECT_FALSE(state().forward);

    controller->setWantsSavings(true);
    ASSERT_TRUE(state().entry("savings"));
    // Removing the savings entry also turns the answer to no; otherwise wantsSavings would say yes
    // with no entry behind it.
    controller->remove(QStringLiteral("savings"));
    EXPECT_EQ(state().wantsSavings, std::optional<bool>(false));
}

TEST_F(GuidedSetupControllerTest, SavingsTakeTheTypeOfTheFirstBankOrElseAFallback)
{
    open();
    // Wise is picked before the bank on purpose: the savings entry still takes type 3, so the
    // group decides and not the order of picking.
    controller->toggle(category(4), SetupGroup::other);
    controller->toggle(category(3), SetupGroup::bank);
    controller->setWantsSavings(true);
    EXPECT_EQ(state().entry("savings")->category.id, 3);
    EXPECT_EQ(state().entry("savings")->displayName("fr"), "Épargne BNI");
    controller->setWantsSavings(false);
    EXPECT_FALSE(state().entry("savings"));

    // The savings type is chosen when the answer is given, so the picks are cleared before
    // answering yes again. With no bank and no other account left, it falls back to type 1.
    controller->clearGroup(SetupGroup::bank);
    controller->clearGroup(SetupGroup::other);
    controller->setWantsSavings(true);
    EXPECT_EQ(state().entry("savings")->category.id, 1); // the cash type
}

TEST_F(GuidedSetupControllerTest, AnEmptyCatalogueGivesNoSavingsEntry)
{
    peer.on("GET", "/wallet/categories/user/5", HttpPeer::json(200, "[]"));
    open();
    // The answer is kept although there is no type to hold the savings, so wantsSavings can be
    // true without a savings entry.
    controller->setWantsSavings(true);
    EXPECT_EQ(state().wantsSavings, std::optional<bool>(true));
    EXPECT_TRUE(state().entries.isEmpty());
}

TEST_F(GuidedSetupControllerTest, ACatalogueNameOrNoNameKeepsTheWalletNamedByItsType)
{
    open();
    controller->toggle(category(3), SetupGroup::bank);
    // The name equals the type's once trimmed, so no custom name is stored, and MGA is what the
    // entry already had, so the currency does not count as chosen. Storing either would stop the
    // entry from following its type or the default currency.
    controller->editEntry(QStringLiteral("cat_3"), QStringLiteral("10"), QStringLiteral("MGA"),
                          QStringLiteral(" BNI "));
    EXPECT_FALSE(state().entry("cat_3")->customName);
    EXPECT_EQ(state().entry("cat_3")->amountText, "10");
    EXPECT_FALSE(state().entry("cat_3")->deviseChosen);

    controller->editEntry(QStringLiteral("cat_3"), QStringLiteral("10"), QStringLiteral("EUR"),
                          QStringLiteral(" Perso "));
    EXPECT_EQ(state().entry("cat_3")->customName, QStringLiteral("Perso"));
    EXPECT_TRUE(state().entry("cat_3")->deviseChosen);
    // A blank name removes "Perso". The currency is the same as before this time, but the earlier
    // choice of EUR still stands.
    controller->editEntry(QStringLiteral("cat_3"), QStringLiteral("10"), QStringLiteral("EUR"),
                          QStringLiteral("  "));
    EXPECT_FALSE(state().entry("cat_3")->customName);
    EXPECT_TRUE(state().entry("cat_3")->deviseChosen);
}

TEST_F(GuidedSetupControllerTest, CreatesEachWalletOnceAndRecognisesALostAnswerOnRetry)
{
    open();
    // Giving an amount is enough to create the cash entry, with no ensureCash() before it. Amounts
    // stay as typed until creation: "1 234,50" is sent as 1234.5, while "abc" and the bank's
    // missing amount are sent as 0.
    controller->setCashAmount(QStringLiteral("1 234,50"));
    controller->toggle(category(3), SetupGroup::bank);
    controller->toggle(category(4), SetupGroup::other);
    controller->setAmount(QStringLiteral("cat_4"), QStringLiteral("abc"));
    controller->goTo(SetupStep::recap);
    // The replies are used in order, one for each POST, and the entries are sent as cash, bank,
    // other. The 500 in the middle shows that one failure does not stop the wallets after it.
    peer.on("POST", "/wallet",
            QList<HttpPeer::Reply>{HttpPeer::json(201, json(walletJson(20, 1, "Espèces", "MGA", false))),
                                   HttpPeer::json(500, R"({"message":"down"})"),
                                   HttpPeer::json(201, json(walletJson(22, 4, "Wise", "MGA", false)))});

    // A second call while the first runs sends nothing more.
    auto first = controller->createAll();
    // createAll() starts working before it is awaited, so the flag that turns the second call away
    // is already up.
    EXPECT_TRUE(state().creating);
    runTask(controller->createAll());
    runTask(std::move(first));

    ASSERT_EQ(posts().size(), 3);
    EXPECT_EQ(body(posts()[0]).value("montant").toDouble(), 1234.5);
    EXPECT_EQ(body(posts()[0]).value("name").toString(), "Espèces");
    EXPECT_EQ(body(posts()[1]).value("montant").toDouble(), 0);
    EXPECT_EQ(body(posts()[2]).value("montant").toDouble(), 0);
    // The default of true makes a missing isEpargne fail this check: the field has to be sent, and
    // as false.
    EXPECT_EQ(body(posts()[2]).value("isEpargne").toBool(true), false);
    EXPECT_EQ(statuses(), (QList<SetupEntryStatus>{SetupEntryStatus::created, SetupEntryStatus::failed,
                                                   SetupEntryStatus::created}));
    EXPECT_TRUE(state().entry("cat_3")->error);
    EXPECT_FALSE(state().creating);
    // One failure keeps the user on recap to try again and leaves the done marker unwritten. The
    // two wallets that were made are shared at once, the newest first.
    EXPECT_EQ(state().step, SetupStep::recap);
    EXPECT_EQ(sharedWalletIds(), (QList<qint64>{22, 20}));
    EXPECT_FALSE(platform->preferences->values.contains(GuidedSetupPrefs::doneKey(kUser)));

    // The server made the bank wallet although the answer was lost.
    peer.on("GET", "/wallet/user/5",
            HttpPeer::json(200, json(QJsonArray{walletJson(20, 1, "Espèces", "MGA", false),
                                                walletJson(21, 3, "BNI", "MGA", false),
                                                walletJson(22, 4, "Wise", "MGA", false)})));
    // The retry reads the user's wallets before sending anything. Wallet 21 matches the failed
    // bank entry, so the entry takes its id and loses its error, and the count stays at 3 POSTs.
    runTask(controller->createAll());
    EXPECT_EQ(posts().size(), 3);
    EXPECT_EQ(state().entry("cat_3")->walletId, 21);
    EXPECT_FALSE(state().entry("cat_3")->error);
    EXPECT_EQ(state().step, SetupStep::done);
    EXPECT_EQ(platform->preferences->values.value(GuidedSetupPrefs::doneKey(kUser)), QVariant(true));
    // The whole list is taken again from the server.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sharedWalletIds() == QList<qint64>{20, 21, 22}; }, 5000));
}

TEST_F(GuidedSetupControllerTest, AReconciliationNeverMatchesTwoEntriesToOneWallet)
{
    open();
    // Two planned wallets alike in type, name, currency and savings flag.
    controller->ensureCash();
    controller->toggle(category(1), SetupGroup::other);
    controller->setWantsSavings(true);
    peer.on("POST", "/wallet", HttpPeer::json(500, "{}"));
    runTask(controller->createAll());
    ASSERT_EQ(statuses(), (QList<SetupEntryStatus>(3, SetupEntryStatus::failed)));

    // One such wallet on the server (and a savings one that only the savings entry may be).
    peer.on("GET", "/wallet/user/5",
            HttpPeer::json(200, json(QJsonArray{walletJson(30, 1, "Espèces", "MGA", false),
                                                walletJson(31, 1, "Épargne", "MGA", false)})));
    // Wallet 30 goes to the cash entry, which comes first, and is then taken, so cat_1 cannot
    // claim it. Wallet 31 has the savings name but a false flag, so the savings entry does not
    // match it. Those two are sent again: 3 POSTs from the first run and 2 from this one make 5.
    runTask(controller->createAll());
    EXPECT_EQ(state().entry("cash")->walletId, 30);
    EXPECT_EQ(state().entry("cat_1")->status, SetupEntryStatus::failed);
    EXPECT_EQ(state().entry("savings")->status, SetupEntryStatus::failed);
    EXPECT_EQ(posts().size(), 5);
}

TEST_F(GuidedSetupControllerTest, WithoutAUserEveryEntryFailsAndNothingIsSent)
{
    // Without a user id the general catalogue is the one loaded, so entries can still be picked
    // and the lack of a user shows only at creation.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    peer.on("GET", "/wallet/categories/all", HttpPeer::json(200, json(kCatalogue)));
    open();
    controller->ensureCash();
    controller->toggle(category(3), SetupGroup::bank);
    runTask(controller->createAll());
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(state().creating);
    ASSERT_EQ(statuses(), (QList<SetupEntryStatus>{SetupEntryStatus::failed, SetupEntryStatus::failed}));
    // The error is held as an exception pointer, so it has to be rethrown to be read. An exception
    // of another type would escape this catch and fail the case.
    try {
        std::rethrow_exception(state().entries.first().error);
    } catch (const AppException& error) {
        EXPECT_EQ(error.message(), "unauthorized");
    }
    // With no entry to carry the failure, adding a custom type throws to its caller.
    EXPECT_THROW(runTask(controller->addCustomCategory(QStringLiteral("Coffre"), SetupGroup::other)),
                 std::logic_error);
}

TEST_F(GuidedSetupControllerTest, GoingOnWithNothingCreatedShowsDoneWithoutTheMarker)
{
    open();
    controller->toggle(category(3), SetupGroup::bank);
    peer.on("POST", "/wallet", HttpPeer::json(500, "{}"));
    runTask(controller->createAll());
    // Going on drops the entries that failed and keeps the created ones. Here that leaves none, so
    // done is shown but the marker, which needs at least one created wallet, is not written.
    runTask(controller->finishWithCreated());
    EXPECT_TRUE(state().entries.isEmpty());
    EXPECT_EQ(state().step, SetupStep::done);
    EXPECT_FALSE(platform->preferences->values.contains(GuidedSetupPrefs::doneKey(kUser)));
}

TEST_F(GuidedSetupControllerTest, ACustomTypeIsAddedToTheCatalogueAndChosen)
{
    peer.on("POST", "/wallet/categories/custom",
            HttpPeer::json(
                201, R"({"id":50,"value":{"fr":"Coffre","en":"Coffre"},"status":"pending","icon":null})"));
    open();
    // The name is trimmed before it is sent. The type in the reply is added to the end of the
    // catalogue and picked in the given group in the same call, even though its status is pending
    // and its icon null.
    const WalletCategory created =
        runTask(controller->addCustomCategory(QStringLiteral(" Coffre "), SetupGroup::other));
    EXPECT_EQ(created.id, 50);
    // The sign-up country is read meanwhile: the type's own request, wherever it falls.
    QString sent;
    for (const HttpPeer::Request& request : peer.requests())
        if (request.path == u"/wallet/categories/custom")
            sent = body(request).value("name").toString();
    EXPECT_EQ(sent, "Coffre");
    EXPECT_EQ(state().categories.last().id, 50);
    ASSERT_TRUE(state().entry("cat_50"));
    EXPECT_EQ(state().entry("cat_50")->group, SetupGroup::other);
}

TEST_F(GuidedSetupControllerTest, LeavingDuringCreationStopsAfterTheRequestInFlight)
{
    open();
    controller->toggle(category(3), SetupGroup::bank);
    controller->toggle(category(4), SetupGroup::other);
    // The 300 ms delay keeps the first POST open while the wizard is closed, and the 50 ms wait
    // below gives the container time to dispose of the provider before the reply comes.
    HttpPeer::Reply slow = HttpPeer::json(201, json(walletJson(40, 3, "BNI", "MGA", false)));
    slow.delayMs = 300;
    peer.on("POST", "/wallet", slow);
    auto running = controller->createAll();
    // Both have to go, since either one would keep the provider alive. From here on state() cannot
    // be used, as it reads through controller.
    subscription.reset();
    controller.reset();
    QTest::qWait(50);
    EXPECT_FALSE(ProviderContainer::current().exists(guidedSetupProvider));
    // The task still ends normally after its provider is gone. It sends nothing for the second
    // entry and does not add wallet 40 to the shared list.
    runTask(std::move(running));
    EXPECT_EQ(posts().size(), 1);
    EXPECT_TRUE(sharedWalletIds().isEmpty());
}

TEST_F(GuidedSetupControllerTest, CreatesTheWalletsOnTheStandInServer)
{
    StandInServer& server = StandInServer::shared();
    server.reset();
    // The address, user id and token replace those from SetUp and must do so before open(),
    // because the load already uses them.
    pointAt(server.baseUrl());
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("2"));
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(2));
    open();
    ASSERT_FALSE(state().loadError);
    controller->chooseRegion(SetupRegion::europe);
    controller->toggle(category(3), SetupGroup::other);
    controller->setAmount(QStringLiteral("cat_3"), QStringLiteral("12,5"));
    // No bank is picked, so savings take type 3 from the other group, one step before the cash
    // fallback. Its name there is "Banque", which gives "Épargne Banque".
    controller->setWantsSavings(true); // on the type of the other account
    runTask(controller->createAll());

    EXPECT_FALSE(state().hasFailures());
    EXPECT_EQ(state().step, SetupStep::done);
    const QJsonArray wallets =
        server.call("GET", QStringLiteral("/wallet/user/2"), {}, server.tokenFor(2)).json().array();
    QStringList names;
    for (const QJsonValue& wallet : wallets)
        names.append(wallet[QStringLiteral("name")].toString() + u'/' +
                     wallet[QStringLiteral("devise")].toString() + u'/' +
                     wallet[QStringLiteral("montant")].toString());
    // This server returns amounts as text with two decimals, so "12,5" comes back as 12.50 and the
    // savings wallet, given no amount, as 0.00. Both are in EUR through the region chosen above.
    EXPECT_TRUE(names.contains(QStringLiteral("Banque/EUR/12.50"))) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Épargne Banque/EUR/0.00"))) << names.join(u' ').toStdString();
}
