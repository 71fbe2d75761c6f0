/*
 * Wires the templates service to its notifier and ties the loaded list to the session. The first
 * read builds the notifier and starts its load; a session reset invalidates it, so that a later
 * read builds a new one.
 */
#include "features/transactions/providers/transaction_template_providers.h"

#include "core/platform/crash_hooks.h"
#include "core/services/session_resets.h"

const Provider<std::shared_ptr<TransactionTemplateService>> transactionTemplateServiceProvider([](Ref&) {
    return std::make_shared<TransactionTemplateService>();
});

const NotifierProvider<TransactionTemplateNotifier> transactionTemplateNotifierProvider([](Ref& ref) {
    auto notifier =
        std::make_shared<TransactionTemplateNotifier>(ref.watch(transactionTemplateServiceProvider));
    // Not awaited: the notifier is returned in its loading state and the list follows.
    startDetached(notifier->loadTemplates());
    return notifier;
});

namespace {
// The templates are the user's: the next session loads its own.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("transaction templates"),
                       [] { ProviderContainer::current().invalidate(transactionTemplateNotifierProvider); });
    return true;
}();
} // namespace
