#include "features/goals/providers/goals_providers.h"

#include "core/services/session_resets.h"
#include "features/home/providers/wallets_notifier.h"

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

// Keeps the provider's value for `duration` after it was computed, even when
// its last listener left earlier. Invalidation or disposal ends the hold.
template <typename P>
void keepAliveFor(Ref& ref, const P& provider, std::chrono::milliseconds duration, Holds& holds)
{
    if (!ref.mounted())
        return;
    ProviderContainer& container = ProviderContainer::current();
    if (!container.exists(provider))
        return;
    auto hold = std::make_shared<Subscription>(container.listen(provider, [](const auto&, const auto&) {}));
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
}

QCoro::Task<GoalPlan> loadPlan(Ref ref, qint64 goalId)
{
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    std::optional<GoalPlan> plan;
    std::exception_ptr failure;
    try {
        plan = co_await api->getPlan(goalId);
    } catch (...) {
        failure = std::current_exception();
    }
    keepAliveFor(ref, goalPlanProvider(goalId), 180s, planHolds);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*plan);
}

QCoro::Task<QList<GoalMovement>> loadMovements(Ref ref, qint64 goalId)
{
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    co_return co_await api->getMovements(goalId);
}

QCoro::Task<QList<WalletAvailability>> loadAvailability(Ref ref)
{
    const std::shared_ptr<GoalApiService> api = ref.read(goalApiServiceProvider);
    std::optional<QList<WalletAvailability>> availability;
    std::exception_ptr failure;
    try {
        availability = co_await api->getAvailability();
    } catch (...) {
        failure = std::current_exception();
    }
    keepAliveFor(ref, walletAvailabilityProvider, 60s, availabilityHolds);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*availability);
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
