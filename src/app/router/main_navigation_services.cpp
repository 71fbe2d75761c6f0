/*
 * Carries each request from the main navigation to the subsystem that serves it, looking up the
 * notifier or service at the time of the call. The class stores nothing itself, so what must last
 * between calls lives in the provider container and the singletons.
 */
#include "app/router/main_navigation_services.h"

#include "core/services/firebase_messaging_service.h"
#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/services/budget_socket_service.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"

QCoro::Task<void> MainNavigationServices::requestPermissionIfNeeded()
{
    co_await FirebaseMessagingService::instance().requestPermissionIfNeeded();
}

void MainNavigationServices::setZelkTabVisible(bool visible)
{
    ProviderContainer::current().notifier(unreadZelkMessagesProvider)->setZelkTabVisible(visible);
}

QCoro::Task<void> MainNavigationServices::loadUnreadCount()
{
    return ProviderContainer::current().notifier(unreadZelkMessagesProvider)->loadUnreadCount();
}

void MainNavigationServices::listenToUnreadCountUpdates()
{
    ProviderContainer::current().notifier(unreadZelkMessagesProvider)->listenToUnreadCountUpdates();
}

QCoro::Task<bool> MainNavigationServices::ensureBudgetConnection()
{
    auto& container = ProviderContainer::current();
    // Through the live sync, which holds the channel for the session and turns
    // its events into refreshes; the channel alone would go with this read.
    container.read(budgetLiveSyncProvider);
    // Kept in the coroutine's frame, so the service stays alive while the connection is awaited.
    const std::shared_ptr<BudgetSocketService> channel = container.read(budgetSocketServiceProvider);
    co_return co_await channel->ensureConnection();
}

QCoro::Task<void> MainNavigationServices::keepCategoriesAtHand()
{
    // One list after the other: income starts once the expense future has finished, and a failure
    // of the first ends the loop, with the exception going to the caller.
    for (const FutureProvider<QList<TransactionCategory>>* provider :
         {&expenseCategoriesProvider, &incomeCategoriesProvider}) {
        // Watched while it loads: the list keeps itself for the user as it arrives.
        const Subscription watched =
            ProviderContainer::current().listen(*provider, [](const auto&, const auto&) {});
        // `watched` lives to the end of this pass, so the provider has a listener until its result
        // is in.
        co_await ProviderContainer::current().future(*provider);
    }
}

bool MainNavigationServices::hasTour(const QString& tourId)
{
    return tutorialTourById(tourId).has_value();
}

QCoro::Task<void> MainNavigationServices::maybeShowTour(QWidget* screen, const QString& tourId)
{
    // The tour is looked up before the first suspension, since tourId is a reference and the
    // caller's string may be gone afterwards. An unknown identifier ends the task with nothing
    // shown.
    if (std::optional<TutorialTour> tour = tutorialTourById(tourId))
        co_await TutorialService::instance().maybeShow(screen, std::move(*tour));
}

const Provider<std::shared_ptr<MainNavigationServices>> mainNavigationServicesProvider([](Ref&) {
    return std::make_shared<MainNavigationServices>();
});
