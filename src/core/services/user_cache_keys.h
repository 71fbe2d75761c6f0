#pragma once
// Prefixes of the per-user caches in the preferences store. Every per-user
// cache key is one of these followed by the user id, so that the sign-out wipe
// finds them all by prefix.
#include <QString>
#include <QStringList>

namespace UserCacheKeys {
inline const QString kWallets = QStringLiteral("wallets_cache_");
inline const QString kRecentTransactions = QStringLiteral("recent_transactions_cache_");
inline const QString kBudgetStatus = QStringLiteral("budget_status_cache_");
inline const QString kGoals = QStringLiteral("goals_cache_");
inline const QString kUserProfile = QStringLiteral("user_profile_cache_");
inline const QString kHomeMonthSummary = QStringLiteral("home_month_summary_");
// The assistant cache uses "guest" in place of the id when none is known.
inline const QString kAskZelkMessages = QStringLiteral("ask_zelk_messages_cache_");
// The subscription payments and settings records.
inline const QString kSubscriptionPayments = QStringLiteral("subscriptions_payments_");
inline const QString kSubscriptionSettings = QStringLiteral("subscriptions_settings_");
// The transaction category lists, for picking a category offline.
inline const QString kTransactionCategories = QStringLiteral("transaction_categories_cache_");

// In the order the wipe tests them.
inline QStringList all()
{
    return {kWallets,         kRecentTransactions,   kBudgetStatus,
            kGoals,           kUserProfile,          kHomeMonthSummary,
            kAskZelkMessages, kSubscriptionPayments, kSubscriptionSettings,
            kTransactionCategories};
}

inline QString forUser(const QString& prefix, qint64 userId)
{
    return prefix + QString::number(userId);
}
} // namespace UserCacheKeys
