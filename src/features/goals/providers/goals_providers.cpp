#include "features/goals/providers/goals_providers.h"

#include "core/services/session_resets.h"
#include "features/wallets/providers/wallets_notifier.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {
// Bumped to drop every member of a family at once: each member watches it.
const StateProvider<quint64> planGenerationProvider(0);
const StateProvider<quint64> movementsGenerationProvider(0);

void bump(Ref& ref, const StateProvider<quint64>& generation)
{
    const auto controller = ref.notifier(generation);
    controller->set(controller->state() + 1);
}

// Holds that keep a value for a while after it was computed, per group of
// providers. Dropping a group releases its holds first, so that a value nobody
// else listens to is disposed instead of being computed again.
using Holds = std::vector<std::weak_ptr<Subscription>>;
Holds planHolds;
Holds availabilityHolds;

void releaseHolds(Holds& holds)
{
    for (const std::weak_ptr<Subscription>& weak : std::exchange(holds, {})) {
        if (const auto hold = weak.lock())
            hold->reset();
    }
}

// Keeps the provider's value for `duration` after its computation started,
// even when its last listener left earlier. Invalidation or disposal ends the
// hold. The hold is taken once the creation is over, on the next turn of the
// event loop, which comes before the container's own check for listeners.
template <typename P>
void keepAliveFor(Ref ref, const P& provider, std::chrono::milliseconds duration, Holds& holds)
{
    QTimer::singleShot(0, [ref, provider, duration, &holds]() mutable {
        if (!ref.mounted())
            return;
        ProviderContainer& container = ProviderContainer::current();
        if (!container.exists(provider))
            return;
        auto hold =
            std::make_shared<Subscription>(container.listen(provider, [](const auto&, const auto&) {}));
        std::erase_if(holds, [](const std::weak_ptr<Subscription>& weak) { return weak.expired(); });
        holds.push_back(hold);
        auto timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, [hold] { hold->reset(); });
        timer->start(duration);
        ref.onDispose([hold, timer] {
            timer->stop();
            hold->reset();
        });
    });
}

QCoro::Task<GoalPlan> loadPlan(Ref ref, qint64 goalId)
{
    keepAliveFor(ref, goalPlanProvider(goalId), 180s, planHolds);
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    co_return co_await api->getPlan(goalId);
}

QCoro::Task<QList<GoalMovement>> loadMovements(Ref ref, qint64 goalId)
{
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    co_return co_await api->getMovements(goalId);
}

QCoro::Task<QList<WalletAvailability>> loadAvailability(Ref ref)
{
    keepAliveFor(ref, walletAvailabilityProvider, 60s, availabilityHolds);
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    co_return co_await api->getAvailability();
}

// Goals, plans, movements and free money are the user's: none survives the session.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("goals"), [] {
        ProviderContainer& container = ProviderContainer::current();
        releaseHolds(planHolds);
        releaseHolds(availabilityHolds);
        container.invalidate(goalsProvider);
        container.invalidate(walletAvailabilityProvider);
        for (const StateProvider<quint64>* generation :
             {&planGenerationProvider, &movementsGenerationProvider}) {
            if (container.exists(*generation)) {
                const auto controller = container.notifier(*generation);
                controller->set(controller->state() + 1);
            }
        }
    });
    return true;
}();
} // namespace

const Provider<std::shared_ptr<GoalApiService>> goalApiServiceProvider([](Ref&) {
    return std::make_shared<GoalApiService>();
});

const NotifierProvider<GoalsNotifier> goalsProvider([](Ref& ref) {
    auto notifier = std::make_shared<GoalsNotifier>(ref.read(goalApiServiceProvider), ref);
    notifier->walletsUpdated(ref.read(walletsProvider));
    ref.listen(walletsProvider, [weak = std::weak_ptr<GoalsNotifier>(notifier)](const WalletsState&,
                                                                                const WalletsState& next) {
        if (const auto goals = weak.lock())
            goals->walletsUpdated(next);
    });
    ref.onDispose([weak = std::weak_ptr<GoalsNotifier>(notifier)] {
        if (const auto goals = weak.lock())
            goals->dispose();
    });
    return notifier;
});

const ProviderFamily<FutureProvider<GoalPlan>, qint64> goalPlanProvider(
    [](Ref& ref, const qint64& goalId) {
        ref.watch(planGenerationProvider);
        return loadPlan(ref, goalId);
    },
    {.autoDispose = true});

const ProviderFamily<FutureProvider<QList<GoalMovement>>, qint64> goalMovementsProvider(
    [](Ref& ref, const qint64& goalId) {
        ref.watch(movementsGenerationProvider);
        return loadMovements(ref, goalId);
    },
    {.autoDispose = true});

const FutureProvider<QList<WalletAvailability>>
    walletAvailabilityProvider([](Ref& ref) { return loadAvailability(ref); }, {.autoDispose = true});

void invalidateGoalAnalyses(Ref& ref, GoalAnalyses which)
{
    if (which.availability) {
        releaseHolds(availabilityHolds);
        ref.invalidate(walletAvailabilityProvider);
    }
    if (which.plans) {
        releaseHolds(planHolds);
        bump(ref, planGenerationProvider);
    }
    if (which.movements)
        bump(ref, movementsGenerationProvider);
}

void invalidateGoalPlans()
{
    ProviderContainer& container = ProviderContainer::current();
    releaseHolds(planHolds);
    if (container.exists(planGenerationProvider)) {
        const auto controller = container.notifier(planGenerationProvider);
        controller->set(controller->state() + 1);
    }
}
