/*
 * Runs the template notifier against a scripted HTTP peer and checks both the requests it sends
 * and the state it shows. Each test gets a signed-in user and a fresh provider container, scripts
 * the peer's replies, and only then touches the notifier, because making it already starts a load.
 * From there a test awaits a load of its own or lets the event loop turn until the state changes.
 * The container is shared by the whole process, so it is replaced before and after each test.
 */
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "features/transactions/providers/transaction_template_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
using TemplatesState = AsyncValue<QList<TransactionTemplate>>;

// Ids count up from 1 in the order given: {"Café", "Taxi"} gives ids 1 and 2. Names go into the
// JSON unescaped, so they must hold no quotes or backslashes.
QByteArray listOf(std::initializer_list<const char*> names)
{
    QByteArray json = "[";
    int id = 1;
    for (const char* name : names) {
        if (id > 1)
            json += ",";
        json += QStringLiteral(R"({"id": %1, "name": "%2", "typeId": 1})")
                    .arg(id++)
                    .arg(QString::fromUtf8(name))
                    .toUtf8();
    }
    return json + "]";
}

QStringList names(const TemplatesState& state)
{
    QStringList result;
    for (const TransactionTemplate& t : state.value())
        result.append(t.name);
    return result;
}

// Waits with the event loop running, so replies and timers are handled meanwhile; a blocking sleep
// would hold them back. The time is passed as a parameter, which puts a copy in the coroutine's
// own frame.
void settle(std::chrono::milliseconds time)
{
    runTask([](std::chrono::milliseconds t) -> QCoro::Task<void> { co_await QCoro::sleepFor(t); }(time));
}

class TemplateNotifierTest : public testing::Test {
  protected:
    // The address and the session values are set before the container is replaced, so that a
    // notifier made by the test finds them.
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("token-1"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("7"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    // Lets go of the test's container, with its notifiers, while the peer and the platform still
    // exist.
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    std::shared_ptr<TransactionTemplateNotifier> notifier()
    {
        return ProviderContainer::current().notifier(transactionTemplateNotifierProvider);
    }
    TemplatesState state() { return ProviderContainer::current().read(transactionTemplateNotifierProvider); }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(TemplateNotifierTest, StartsLoadingEverythingAtOnce)
{
    HttpPeer::Reply reply = HttpPeer::json(200, listOf({"Café", "Taxi"}));
    // The delay leaves a moment in which the loading state can be seen; the 400 ms wait below
    // outlasts it.
    reply.delayMs = 100;
    peer.on("GET", "/transaction-template", reply);
    Subscription keep = ProviderContainer::current().listen(
        transactionTemplateNotifierProvider, [](const TemplatesState&, const TemplatesState&) {});
    EXPECT_TRUE(state().isLoading());
    settle(400ms);
    ASSERT_TRUE(state().hasValue());
    EXPECT_EQ(names(state()), (QStringList{"Café", "Taxi"}));
    EXPECT_FALSE(peer.lastRequest().query.contains("templateType"));
}

TEST_F(TemplateNotifierTest, AFailedLoadIsAnErrorStateThatARetryClears)
{
    // Replies are used in request order: the notifier's own first load, the load that must fail,
    // then the retry.
    peer.on("GET", "/transaction-template",
            {HttpPeer::json(500, "{}"), HttpPeer::json(500, "{}"), HttpPeer::json(200, listOf({"Café"}))});
    const auto templates = notifier();
    // The notifier starts a load of its own when made: let it end first, so that each reply goes to the
    // load it is meant for and not to whichever request reaches the server first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().isLoading(); }, 5000));
    runTask(templates->loadTemplates());
    ASSERT_TRUE(state().hasError());
    EXPECT_FALSE(state().hasValue());
    runTask(templates->loadTemplates());
    EXPECT_EQ(names(state()), QStringList{"Café"});
}

TEST_F(TemplateNotifierTest, TheFilterIsKeptUntilOverriddenAndChangesReload)
{
    peer.on("GET", "/transaction-template", HttpPeer::json(200, listOf({"Café"})));
    // The first save is refused and the second accepted.
    peer.on("POST", "/transaction-template", {HttpPeer::json(400, "{}"), HttpPeer::json(201, "{}")});
    const auto templates = notifier();
    runTask(
        templates->loadTemplates({.templateTypeFilter = QStringLiteral("expense"), .overrideFilter = true}));
    // Without overrideFilter the new filter is ignored, so "expense" stays in force.
    runTask(templates->loadTemplates({.templateTypeFilter = QStringLiteral("income")}));
    EXPECT_EQ(templates->templateTypeFilter(), "expense");
    EXPECT_EQ(peer.lastRequest().query.value("templateType"), "expense");

    peer.clearRequests();
    EXPECT_FALSE(runTask(templates->saveTemplate(TransactionTemplate::create(QStringLiteral("Pain"), 1))));
    EXPECT_EQ(peer.requests().size(), 1); // no reload after a refusal
    EXPECT_TRUE(runTask(templates->saveTemplate(TransactionTemplate::create(QStringLiteral("Pain"), 1))));
    // The refused POST, the accepted POST and the reload that follows it make three.
    ASSERT_EQ(peer.requests().size(), 3);
    EXPECT_EQ(peer.lastRequest().method, "GET");
    EXPECT_EQ(peer.lastRequest().query.value("templateType"), "expense");
    EXPECT_TRUE(state().hasValue());

    // Overriding with no filter given clears the kept one.
    runTask(templates->loadTemplates({.overrideFilter = true}));
    EXPECT_FALSE(templates->templateTypeFilter());
    EXPECT_FALSE(peer.lastRequest().query.contains("templateType"));
}

TEST_F(TemplateNotifierTest, AnOlderLoadNeverOverwritesANewerOne)
{
    HttpPeer::Reply slow = HttpPeer::json(200, listOf({"Tout", "Salaire"}));
    slow.delayMs = 300;
    peer.on("GET", "/transaction-template", slow);
    const auto templates = notifier(); // its first load is the slow one
    // Waits up to 2 s for the first request to arrive. Replacing the reply sooner could give that
    // load the fast answer, and nothing would overlap.
    for (int i = 0; i < 200 && peer.requests().isEmpty(); ++i)
        settle(10ms);
    peer.on("GET", "/transaction-template", HttpPeer::json(200, listOf({"Café"})));
    runTask(
        templates->loadTemplates({.templateTypeFilter = QStringLiteral("expense"), .overrideFilter = true}));
    EXPECT_EQ(names(state()), QStringList{"Café"});
    // Longer than the 300 ms delay, so the slow answer has come in by now.
    settle(500ms);
    EXPECT_EQ(names(state()), QStringList{"Café"});
}

TEST_F(TemplateNotifierTest, AResultOfAFinishedSessionIsDropped)
{
    HttpPeer::Reply slow = HttpPeer::json(200, listOf({"Ancien"}));
    slow.delayMs = 200;
    peer.on("GET", "/transaction-template", slow);
    const auto templates = notifier();
    // The session changes while the first load is still waiting for its delayed reply.
    SessionGeneration::bump();
    settle(400ms);
    // The dropped result leaves the state as it was, neither a value nor an error.
    EXPECT_TRUE(state().isLoading());
}

TEST_F(TemplateNotifierTest, ASessionEndForgetsTheListAndTheNextSessionLoadsItsOwn)
{
    // One reply for each session's load, in that order.
    peer.on("GET", "/transaction-template",
            {HttpPeer::json(200, listOf({"Café"})), HttpPeer::json(200, listOf({"Loyer"}))});
    Subscription keep = ProviderContainer::current().listen(
        transactionTemplateNotifierProvider, [](const TemplatesState&, const TemplatesState&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().hasValue(); }, 5000));
    EXPECT_EQ(names(state()), QStringList{"Café"});

    // The test calls no load after this: the reset alone leads to the second one.
    SessionResets::run();
    EXPECT_TRUE(state().isLoading()) << "nothing of the ended session is shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().hasValue(); }, 5000));
    EXPECT_EQ(names(state()), QStringList{"Loyer"});
}
