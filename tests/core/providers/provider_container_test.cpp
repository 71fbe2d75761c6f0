/*
 * Exercises the provider container through small providers that count their creations and log what
 * happens to them. A provider is a description, while its value lives in a container from the
 * first read or listen until it is invalidated, disposed or the container ends. The tests follow
 * that life: creation, notification order, changes made from inside a listener, dependencies,
 * automatic disposal and asynchronous loading. Expected logs are compared whole, so an extra,
 * missing or reordered entry fails the test.
 */
#include "core/providers/provider_container.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
using Log = QStringList;

// Automatic disposal waits for the event loop, so tests call this to let it happen. The second
// pass picks up work that the first one leaves queued.
void runPendingEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Makes setState() reachable from the tests. No comparison is made here, so setting an equal value
// is passed on too.
class Counter : public StateNotifier<int> {
  public:
    Counter() : StateNotifier(0) {}
    void increment() { setState(state() + 1); }
    void set(int value) { setState(value); }
};

// The id tells which creation a value came from, and the shared pointer to it tells whether two
// reads gave the same object.
struct Service {
    explicit Service(int id) : id(id) {}
    int id;
};

// A fresh container per test and a log of what the providers did.
class ProviderContainerTest : public testing::Test {
  protected:
    Log log; // before the container: its dispose hooks write here
    ProviderContainer container;
};

TEST_F(ProviderContainerTest, ProvidersAreCreatedOnFirstReadAndOnlyOnce)
{
    int created = 0;
    // The counter makes each creation visible in the value: the first gives 1 * 42 = 42, and the
    // second container's own creation gives 2 * 42 = 84.
    const Provider<int> answer([&](Ref&) { return ++created * 42; });
    EXPECT_FALSE(container.exists(answer));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(container.exists(answer));

    ProviderContainer other; // each container holds its own values
    EXPECT_EQ(other.read(answer), 84);
}

TEST_F(ProviderContainerTest, FamiliesKeepOneValuePerArgument)
{
    int created = 0;
    const ProviderFamily<Provider<std::shared_ptr<Service>>, int> serviceProvider([&](Ref&, const int& id) {
        ++created;
        return std::make_shared<Service>(id);
    });
    // Each serviceProvider(7) is a separate call, yet they must lead to the same value, so it is
    // the argument that identifies the provider within its family.
    const auto seven = container.read(serviceProvider(7));
    EXPECT_EQ(seven->id, 7);
    EXPECT_EQ(container.read(serviceProvider(7)), seven);
    EXPECT_EQ(container.read(serviceProvider(8))->id, 8);
    EXPECT_EQ(created, 2);

    container.invalidate(serviceProvider(7));
    // The old service is still held by seven, so its address cannot be reused and the comparison
    // of pointers is reliable.
    EXPECT_NE(container.read(serviceProvider(7)), seven);
    EXPECT_TRUE(container.exists(serviceProvider(8)));

    const ProviderFamily<NotifierProvider<StateController<QString>>, QString> textProvider(
        [](Ref&, const QString& initial) { return std::make_shared<StateController<QString>>(initial); });
    // Here the argument is also the first state. Changing the notifier for "a" must leave the one
    // for "b" at its own start.
    container.notifier(textProvider(QStringLiteral("a")))->set(QStringLiteral("changed"));
    EXPECT_EQ(container.read(textProvider(QStringLiteral("a"))), QStringLiteral("changed"));
    EXPECT_EQ(container.read(textProvider(QStringLiteral("b"))), QStringLiteral("b"));
}

TEST_F(ProviderContainerTest, ListenersHearPreviousAndNextInSubscriptionOrder)
{
    const NotifierProvider<Counter> counterProvider;
    Subscription first = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("first %1->%2").arg(previous).arg(next);
    });
    Subscription second = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("second %1->%2").arg(previous).arg(next);
    });
    auto counter = container.notifier(counterProvider);
    counter->increment();
    counter->set(1); // equal values are published too
    // Ends the first subscription between two changes, so 1->2 is logged by the second listener
    // alone.
    first.reset();
    counter->increment();
    EXPECT_EQ(log, Log({"first 0->1", "second 0->1", "first 1->1", "second 1->1", "second 1->2"}));
}

TEST_F(ProviderContainerTest, ListenerChangesDuringANotificationAreSafe)
{
    const NotifierProvider<Counter> counterProvider;
    auto counter = container.notifier(counterProvider);
    Subscription removesItself;
    Subscription removed;
    Subscription added;
    // This listener ends its own subscription while its callback is still running, so the
    // container has to keep the callback alive until it returns. It also drops a listener whose
    // turn has not come yet and adds a new one.
    removesItself = container.listen(counterProvider, [&](const int&, const int& next) {
        log << QStringLiteral("self %1").arg(next);
        removesItself.reset();
        removed.reset();
        added = container.listen(counterProvider, [&](const int&, const int& later) {
            log << QStringLiteral("added %1").arg(later);
        });
    });
    removed = container.listen(
        counterProvider, [&](const int&, const int& next) { log << QStringLiteral("removed %1").arg(next); });
    Subscription last = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("last %1->%2").arg(previous).arg(next);
    });

    counter->increment();
    counter->increment();
    // In the first round the dropped listener is skipped and the new one is not called yet. In the
    // second, the new one comes after last because it subscribed later.
    EXPECT_EQ(log, Log({"self 1", "last 0->1", "last 1->2", "added 2"}));
}

TEST_F(ProviderContainerTest, AChangeMadeByAListenerIsDeliveredAfterTheCurrentOneInOrder)
{
    const NotifierProvider<Counter> counterProvider;
    auto counter = container.notifier(counterProvider);
    // The nested increment happens before the recorder has heard of the first change. Delivered at
    // once, it would show the recorder 1->2 ahead of 0->1, so it has to wait until the current
    // round is over.
    Subscription bumper = container.listen(counterProvider, [&](const int&, const int& next) {
        if (next == 1)
            counter->increment();
    });
    Subscription recorder = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("%1->%2").arg(previous).arg(next);
    });
    counter->increment();
    EXPECT_EQ(log, Log({"0->1", "1->2"}));
    EXPECT_EQ(container.read(counterProvider), 2);
}

TEST_F(ProviderContainerTest, InvalidatingDuringANotificationDestroysTheNotifierSafely)
{
    const NotifierProvider<Counter> counterProvider;
    // The provider has listeners, so invalidating it rebuilds the counter at once at 0. That is
    // published as 1->0 after the running 0->1, and the condition on 1 keeps the rebuild from
    // triggering another.
    Subscription invalidator = container.listen(counterProvider, [&](const int&, const int& next) {
        if (next == 1)
            container.invalidate(counterProvider);
    });
    Subscription recorder = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("%1->%2").arg(previous).arg(next);
    });
    // Held weakly so that the test itself does not keep the old counter alive. The pointer from
    // lock() lasts until the end of its statement, which is why expired() is checked on the next
    // one.
    std::weak_ptr<Counter> old = container.notifier(counterProvider);
    old.lock()->increment(); // the notifier goes away inside its own notification
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(container.read(counterProvider), 0);
    container.notifier(counterProvider)->increment();
    // The second pair comes from the replacement counter: both listeners followed it, and its step
    // to 1 is invalidated in the same way.
    EXPECT_EQ(log, Log({"0->1", "1->0", "0->1", "1->0"}));
}

TEST_F(ProviderContainerTest, InvalidateRebuildsAtOnceWhenListenedElseOnNextRead)
{
    int created = 0;
    const NotifierProvider<Counter> counterProvider([&](Ref&) {
        ++created;
        return std::make_shared<Counter>();
    });
    container.notifier(counterProvider)->set(5);
    // Nobody listens yet, so the value is just dropped: the creation count stays at 1 until the
    // read below builds a new counter.
    container.invalidate(counterProvider);
    EXPECT_FALSE(container.exists(counterProvider));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(container.read(counterProvider), 0);
    EXPECT_EQ(created, 2);

    Subscription subscription = container.listen(counterProvider, [&](const int& previous, const int& next) {
        log << QStringLiteral("%1->%2").arg(previous).arg(next);
    });
    container.notifier(counterProvider)->set(3);
    // With a listener the replacement is built inside this call, as the third creation, and the
    // fall from 3 to 0 is reported as a change.
    container.invalidate(counterProvider);
    EXPECT_EQ(created, 3);
    container.notifier(counterProvider)->increment(); // the listener follows the new notifier
    EXPECT_EQ(log, Log({"0->3", "3->0", "0->1"}));
}

TEST_F(ProviderContainerTest, AutoDisposedProviderGoesWithItsLastListenerAndComesBackFresh)
{
    int created = 0;
    // The id is captured by value, so the disconnect entry names the connection it belongs to even
    // after a later one has been made.
    const Provider<std::shared_ptr<Service>> channelProvider(
        [&](Ref& ref) {
            const int id = ++created;
            log << QStringLiteral("connect %1").arg(id);
            ref.onDispose([this, id] { log << QStringLiteral("disconnect %1").arg(id); });
            return std::make_shared<Service>(id);
        },
        {.autoDispose = true});

    // Listening alone creates the value, which is where "connect 1" comes from.
    Subscription first = container.listen(channelProvider, [](const auto&, const auto&) {});
    Subscription second = container.listen(channelProvider, [](const auto&, const auto&) {});
    first.reset();
    runPendingEvents();
    EXPECT_TRUE(container.exists(channelProvider));
    second.reset();
    // The disposal asked for by the reset is still pending in the event loop. A listener that
    // returns before then cancels it, so no second connection is made.
    second = container.listen(channelProvider, [](const auto&, const auto&) {}); // back before the loop ran
    runPendingEvents();
    EXPECT_TRUE(container.exists(channelProvider));
    second.reset();
    runPendingEvents();
    EXPECT_FALSE(container.exists(channelProvider));

    // The read creates service 2 without a listener, so the next run of the loop disposes of it.
    EXPECT_EQ(container.read(channelProvider)->id, 2); // a read alone does not keep it
    runPendingEvents();
    EXPECT_FALSE(container.exists(channelProvider));
    EXPECT_EQ(log, Log({"connect 1", "disconnect 1", "connect 2", "disconnect 2"}));
}

TEST_F(ProviderContainerTest, WatchingRecreatesTheDependentAndKeepsTheDependencyAlive)
{
    // The shape of a live sync that watches an auto-disposed socket service.
    int sockets = 0;
    // The number of the socket is carried into the service built on it, so a sync id of 100 or 200
    // tells which socket it was made from.
    const Provider<std::shared_ptr<Service>> socketProvider(
        [&](Ref& ref) {
            const int id = ++sockets;
            ref.onDispose([this, id] { log << QStringLiteral("socket %1 closed").arg(id); });
            return std::make_shared<Service>(id);
        },
        {.autoDispose = true});
    const Provider<std::shared_ptr<Service>> syncProvider([&](Ref& ref) {
        // watch() returns the current value and also records the dependency. It keeps the socket
        // from being disposed and passes its invalidation on to the sync.
        const int socket = ref.watch(socketProvider)->id;
        ref.onDispose([this, socket] { log << QStringLiteral("sync on %1 disposed").arg(socket); });
        return std::make_shared<Service>(socket * 100);
    });

    EXPECT_EQ(container.read(syncProvider)->id, 100);
    runPendingEvents();
    EXPECT_TRUE(container.exists(socketProvider)); // watched, so not disposed

    // Invalidation runs from the dependency to its dependents: the socket closes first, then the
    // sync on it is disposed. Nobody listens, so neither is rebuilt until the next read, which
    // gives 2 * 100 = 200.
    container.invalidate(socketProvider); // sign-out
    EXPECT_FALSE(container.exists(syncProvider));
    EXPECT_EQ(container.read(syncProvider)->id, 200);
    EXPECT_EQ(log, Log({"socket 1 closed", "sync on 1 disposed"}));

    // A listened dependent is re-created at once and its listeners told.
    Subscription subscription = container.listen(syncProvider, [&](const auto& previous, const auto& next) {
        log << QStringLiteral("sync %1->%2").arg(previous->id).arg(next->id);
    });
    container.invalidate(socketProvider);
    // The first two entries were checked above and are skipped. This time the sync is rebuilt
    // within the call on socket 3, hence 200->300.
    EXPECT_EQ(log.mid(2), Log({"socket 2 closed", "sync on 2 disposed", "sync 200->300"}));
}

TEST_F(ProviderContainerTest, WatchingANotifierRecreatesOnEveryChange)
{
    const StateProvider<int> slotProvider(0);
    // Watching a notifier's provider yields its state, so a new state makes this label out of date
    // and it is created again.
    const Provider<QString> labelProvider(
        [&](Ref& ref) { return QStringLiteral("slot %1").arg(ref.watch(slotProvider)); });
    Subscription subscription =
        container.listen(labelProvider, [&](const QString& previous, const QString& next) {
            log << previous + QStringLiteral(" / ") + next;
        });
    container.notifier(slotProvider)->set(3);
    EXPECT_EQ(container.read(labelProvider), QStringLiteral("slot 3"));
    EXPECT_EQ(log, Log({"slot 0 / slot 3"}));
}

TEST_F(ProviderContainerTest, ListenSelectedCallsBackOnlyWhenTheSelectionChanges)
{
    const StateProvider<QPair<int, QString>> pairProvider({1, QStringLiteral("a")});
    // The selector reduces each pair to its number, and the callback receives those and not the
    // pairs. Going from (1, a) to (1, b) leaves the number at 1 and stays silent, while (2, b)
    // gives 1->2.
    Subscription subscription = container.listenSelected(
        pairProvider, [](const QPair<int, QString>& value) { return value.first; },
        [&](int previous, int next) { log << QStringLiteral("%1->%2").arg(previous).arg(next); });
    auto pair = container.notifier(pairProvider);
    pair->set({1, QStringLiteral("b")});
    pair->set({2, QStringLiteral("b")});
    EXPECT_EQ(log, Log({"1->2"}));
}

TEST_F(ProviderContainerTest, ACallbackOfADestroyedWidgetNeverRuns)
{
    // A widget keeps its subscription as a member, so it ends with the widget.
    class CounterLabel : public QWidget {
      public:
        // The callback captures this, which is sound because the subscription is a member and ends
        // with the widget. The render count lies outside the widget so that it can still be read
        // after the deletion.
        CounterLabel(ProviderContainer& container, const NotifierProvider<Counter>& provider, int* renders)
            : m_subscription(container.listen(provider, [this, renders](const int&, const int& next) {
                  setObjectName(QString::number(next));
                  ++*renders;
              }))
        {
        }

      private:
        Subscription m_subscription;
    };
    const NotifierProvider<Counter> counterProvider;
    int renders = 0;
    auto* label = new CounterLabel(container, counterProvider, &renders);
    container.notifier(counterProvider)->increment();
    EXPECT_EQ(label->objectName(), QStringLiteral("1"));
    delete label;
    container.notifier(counterProvider)->increment();
    // The first increment rendered once. The second came after the deletion and must not have
    // reached the callback.
    EXPECT_EQ(renders, 1);
}

TEST_F(ProviderContainerTest, ASubscriptionOutlivingItsContainerIsHarmless)
{
    // Declared outside the block so that it outlives the container it came from.
    Subscription subscription;
    {
        ProviderContainer shortLived;
        const NotifierProvider<Counter> counterProvider;
        subscription = shortLived.listen(counterProvider, [](const int&, const int&) {});
    }
    // Must notice that the container is gone and do nothing. There is no value to compare: the
    // test passes by getting past this line.
    subscription.reset();
    SUCCEED();
}

TEST_F(ProviderContainerTest, EndingTheContainerDisposesTheLatestValuesFirst)
{
    // A container of its own, so that it can be ended in the middle of the test while the log is
    // still there.
    auto shortLived = std::make_unique<ProviderContainer>();
    const Provider<int> base([&](Ref& ref) {
        ref.onDispose([&] { log << QStringLiteral("base"); });
        return 1;
    });
    // Reading this provider first runs its creation, which creates the base on the way through
    // watch(). The base is thus complete before the dependent is.
    const Provider<int> dependent([&](Ref& ref) {
        ref.onDispose([&] { log << QStringLiteral("dependent"); });
        return ref.watch(base) + 1;
    });
    EXPECT_EQ(shortLived->read(dependent), 2);
    shortLived.reset();
    // At the end of a container the dependent goes first, so its dispose hook runs while the base
    // is still there. An invalidated dependency is disposed in the opposite order.
    EXPECT_EQ(log, Log({"dependent", "base"}));
}

TEST_F(ProviderContainerTest, AFailedCreationIsRetriedOnTheNextRead)
{
    bool configured = false;
    const Provider<int> configuredProvider([&](Ref&) {
        if (!configured)
            throw std::runtime_error("configuration not loaded");
        return 7;
    });
    // The exception passes through read() to the caller and nothing is kept, so the provider still
    // counts as not existing and the next read runs the creation again.
    EXPECT_THROW(container.read(configuredProvider), std::runtime_error);
    EXPECT_FALSE(container.exists(configuredProvider));
    configured = true;
    EXPECT_EQ(container.read(configuredProvider), 7);
}

TEST_F(ProviderContainerTest, AProviderThatDependsOnItselfFailsInsteadOfLooping)
{
    // Gives the creation function a place where it can find its own provider. The pointer is still
    // empty when the lambda is made and is followed only when the provider is read.
    struct Holder {
        std::unique_ptr<Provider<int>> self;
    } holder;
    holder.self = std::make_unique<Provider<int>>([&](Ref& ref) { return ref.watch(*holder.self); });
    // Without a check for a creation already under way, the read would call itself without end.
    EXPECT_THROW(container.read(*holder.self), std::logic_error);
}

TEST_F(ProviderContainerTest, OverridesReplaceTheCreation)
{
    const Provider<int> answer([](Ref&) { return 1; });
    EXPECT_EQ(container.read(answer), 1);
    // The value 1 has already been created, so the override must discard it as well as replace the
    // creation. Otherwise the next read would still give 1.
    container.overrideWith(answer, [](Ref&) { return 2; });
    EXPECT_EQ(container.read(answer), 2);
}

// The arguments are taken by value and live in the coroutine, so a run keeps the number and the
// failure flag it was started with.
QCoro::Task<int> slowValue(int value, int delayMs, bool fail = false)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (fail)
        throw std::runtime_error("load failed");
    co_return value;
}

TEST_F(ProviderContainerTest, FutureProvidersGoFromLoadingToValueOrError)
{
    int runs = 0;
    bool fail = false;
    // The flag is read each time a run starts, so changing it affects the next run and not one
    // already waiting.
    const FutureProvider<int> loadProvider([&](Ref&) { return slowValue(++runs, 5, fail); });
    const auto describe = [](const AsyncValue<int>& value) {
        if (value.isLoading())
            return QStringLiteral("loading");
        return value.hasValue() ? QString::number(value.value()) : value.errorMessage();
    };
    // Listening starts the first run, which is still waiting when the state is read below because
    // no event loop has run yet.
    Subscription subscription = container.listen(loadProvider, [&](const auto& previous, const auto& next) {
        log << describe(previous) + QStringLiteral("->") + describe(next);
    });
    EXPECT_TRUE(container.read(loadProvider).isLoading());
    EXPECT_EQ(runTask(container.future(loadProvider)), 1);
    EXPECT_EQ(container.read(loadProvider).value(), 1);

    // Set before the invalidation, because a listened provider starts its new run inside that
    // call.
    fail = true;
    container.invalidate(loadProvider);
    EXPECT_THROW(runTask(container.future(loadProvider)), std::runtime_error);
    EXPECT_EQ(container.read(loadProvider).errorMessage(), QStringLiteral("load failed"));
    // The new run first replaces the old value by loading, and the failure then arrives as a state
    // with its message. The same failure is thrown to whoever awaits the future.
    EXPECT_EQ(log, Log({"loading->1", "1->loading", "loading->load failed"}));
}

TEST_F(ProviderContainerTest, InvalidatingAFutureStartsAFreshRunAndTheOldWaiterGetsTheOldResult)
{
    int runs = 0;
    const FutureProvider<int> loadProvider([&](Ref&) { return slowValue(++runs, 20); });
    // Starts run 1 and keeps its future across the invalidation. The next future() call starts run
    // 2, and each waiter gets the result of the run it asked for.
    auto oldRun = container.future(loadProvider);
    container.invalidate(loadProvider);
    EXPECT_EQ(runTask(container.future(loadProvider)), 2);
    EXPECT_EQ(runTask(std::move(oldRun)), 1);
    EXPECT_EQ(container.read(loadProvider).value(), 2); // the late first run does not overwrite
}

TEST_F(ProviderContainerTest, VoidFuturesReportCompletion)
{
    bool ran = false;
    // The flag is reached through the lambda's captures after the suspension, so the lambda has to
    // outlive the run. The return type is spelled out because a coroutine's cannot be deduced.
    const FutureProvider<void> initProvider([&](Ref&) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        ran = true;
    });
    runTask(container.future(initProvider));
    EXPECT_TRUE(ran);
    // There is no value to read for void, so hasValue() serves as the sign of success.
    EXPECT_TRUE(container.read(initProvider).hasValue());
}

TEST_F(ProviderContainerTest, ANotifierCoroutineSeesWhenItsNotifierIsGone)
{
    class Loader : public StateNotifier<int> {
      public:
        Loader() : StateNotifier(0) {}
        QCoro::Task<void> load(bool* dropped)
        {
            // Taken before the suspension and kept in the coroutine. After resuming, the notifier
            // may be destroyed, so this has to be checked before a member is touched: setState()
            // would otherwise work on a dead object.
            auto alive = lifetime();
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            if (!alive) {
                *dropped = true;
                co_return;
            }
            setState(1);
        }
    };
    const NotifierProvider<Loader> loaderProvider;
    bool dropped = false;
    // A QCoro task runs at once up to its first wait, so the lifetime has been taken before the
    // notifier is invalidated. The pointer to the notifier is a temporary and does not keep it
    // alive.
    auto task = container.notifier(loaderProvider)->load(&dropped);
    container.invalidate(loaderProvider);
    runTask(std::move(task));
    EXPECT_TRUE(dropped);
}

TEST(ProviderContainerCurrent, TestsCanInstallAFreshContainer)
{
    const StateProvider<int> slotProvider(0);
    ProviderContainer::current().notifier(slotProvider)->set(4);
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // The provider object itself holds no state: the 4 stayed in the replaced container, and the
    // new one starts from the initial 0.
    EXPECT_EQ(ProviderContainer::current().read(slotProvider), 0);
}
} // namespace
