#pragma once
// Follows the user's recurring rules for a view: the last list that loaded
// stays while a reload runs, and a reload that fails while a list is held
// changes nothing; only a failure with no list yet counts as failed.
#include "core/providers/subscription.h"
#include "features/transactions/models/recurring_transaction.h"

#include <QList>
#include <functional>
#include <optional>

class RecurringRulesWatch {
  public:
    // `changed` runs after every change of what the view should show (not at construction).
    explicit RecurringRulesWatch(std::function<void()> changed);

    const std::optional<QList<RecurringTransaction>>& rules() const { return m_rules; }
    bool failed() const { return m_failed; }
    // Starts a new load for every view of the list.
    static void reload();

  private:
    template <typename V> void apply(const V& value);
    std::function<void()> m_changed;
    std::optional<QList<RecurringTransaction>> m_rules;
    bool m_failed = false;
    Subscription m_subscription;
};
