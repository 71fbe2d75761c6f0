/*
 * Mirrors the shared provider of recurring rules into m_rules and m_failed, updating both before
 * the view's callback runs. The constructor subscribes first, then reads the current state without
 * calling back.
 */
#include "features/transactions/screens/widgets/recurring_rules_watch.h"

#include "features/transactions/providers/recurring_transaction_providers.h"

RecurringRulesWatch::RecurringRulesWatch(std::function<void()> changed) : m_changed(std::move(changed))
{
    auto& container = ProviderContainer::current();
    m_subscription = container.listen(recurringTransactionsProvider, [this](const auto&, const auto& next) {
        apply(next);
        if (m_changed)
            m_changed();
    });
    apply(container.read(recurringTransactionsProvider));
}

template <typename V> void RecurringRulesWatch::apply(const V& value)
{
    if (value.hasValue()) {
        m_rules = value.value();
        m_failed = false;
    } else if (value.hasError()) {
        // With a list held, an error leaves m_failed false, so the view keeps showing the old
        // rules.
        m_failed = !m_rules.has_value();
    } else if (!m_rules) {
        m_failed = false; // a retry is loading
    }
}

void RecurringRulesWatch::reload()
{
    ProviderContainer::current().invalidate(recurringTransactionsProvider);
}
