/*
 * Defines auto-disposed providers for reference lists, all following one path: watch the auth
 * service, wrap one of its calls in a function, and pass that to a shared coroutine that retries
 * it.
 */
#include "core/providers/reference_list_providers.h"

#include "core/providers/provider_container.h"
#include "core/services/auth_service_providers.h"

#include <QCoro/QCoroTimer>

namespace {
using namespace std::chrono_literals;

// Taken by value so the function lives in the coroutine's frame across the waits.
template <typename T> QCoro::Task<T> withRetry(std::function<QCoro::Task<T>()> fetch)
{
    for (const auto wait : {1s, 2s}) {
        try {
            co_return co_await fetch();
        } catch (...) {
        }
        // Placed after the handler because co_await is not allowed inside a catch block.
        co_await QCoro::sleepFor(wait);
    }
    // Outside any try, so the last error reaches the awaiter.
    co_return co_await fetch();
}
} // namespace

const FutureProvider<QList<Country>> countriesProvider(
    [](Ref& ref) {
        const auto service = ref.watch(authServiceProvider);
        return withRetry<QList<Country>>([service] { return service->getCountries(); });
    },
    {.autoDispose = true});

const ProviderFamily<FutureProvider<QList<State>>, qint64> statesProvider(
    [](Ref& ref, const qint64& countryId) {
        const auto service = ref.watch(authServiceProvider);
        // The id is copied, since a retry may run after the reference parameter has gone.
        return withRetry<QList<State>>(
            [service, countryId] { return service->getStatesByCountry(countryId); });
    },
    {.autoDispose = true});

const FutureProvider<QList<HearAbout>> hearAboutOptionsProvider(
    [](Ref& ref) {
        const auto service = ref.watch(authServiceProvider);
        return withRetry<QList<HearAbout>>([service] { return service->getHearAboutOptions(); });
    },
    {.autoDispose = true});

const FutureProvider<QList<GoalsMoney>> goalsOptionsProvider(
    [](Ref& ref) {
        const auto service = ref.watch(authServiceProvider);
        return withRetry<QList<GoalsMoney>>([service] { return service->getGoalsOptions(); });
    },
    {.autoDispose = true});
