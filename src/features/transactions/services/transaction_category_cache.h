#pragma once
// The category lists last received for a user, kept in the preferences store so
// that the entry forms can still pick a category offline. One entry per user
// (its key begins with a per-user cache prefix, so the sign-out wipe removes
// it), holding each list by its type filter ("expense", "income" or none).
#include "features/transactions/models/transaction_category.h"

#include <QList>
#include <optional>

class TransactionCategoryCache {
  public:
    TransactionCategoryCache() = delete;

    // Replaces the user's list for that filter. Never fails.
    static void store(qint64 userId, const std::optional<QString>& type, const QList<TransactionCategory>& list);
    // The user's list for that filter; nothing when absent or when anything in it does not read.
    static std::optional<QList<TransactionCategory>> load(qint64 userId, const std::optional<QString>& type);
};
