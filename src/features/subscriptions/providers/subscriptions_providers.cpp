/*
 * Creates the provider of the subscriptions state and connects it to two outside events. A
 * language change goes on to the live notifier, and a session reset drops the state together with
 * its reminders.
 */
#include "features/subscriptions/providers/subscriptions_providers.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/session_resets.h"
#include "features/subscriptions/services/subscription_reminder_service.h"

namespace {
// The subscriptions and their reminders are the user's: none survives the
// session, even when no screen ever created the state in this run.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("subscriptions"), [] {
        ProviderContainer& container = ProviderContainer::current();
        // Checking first avoids building a notifier only to discard it. With no state to
        // invalidate, the reminders are cancelled directly.
        if (container.exists(subscriptionsProvider))
            container.invalidate(subscriptionsProvider);
        else
            startDetached(SubscriptionReminderService::cancelAll());
    });
    return true;
}();
} // namespace

const NotifierProvider<SubscriptionsNotifier> subscriptionsProvider([](Ref& ref) {
    auto notifier = std::make_shared<SubscriptionsNotifier>(ref);
    // Both callbacks hold the notifier weakly, so neither prolongs its life; once it is gone,
    // lock() gives null and they do nothing.
    ref.listen(localizationProvider, [weak = std::weak_ptr<SubscriptionsNotifier>(notifier)](
                                         const AppLanguage& previous, const AppLanguage& next) {
        if (previous == next)
            return;
        if (const auto subscriptions = weak.lock())
            subscriptions->onLanguageChanged();
    });
    ref.onDispose([weak = std::weak_ptr<SubscriptionsNotifier>(notifier)] {
        if (const auto subscriptions = weak.lock())
            subscriptions->dispose();
    });
    return notifier;
});
