/*
 * Keeps category lists as compact JSON text in the preferences store. A user's lists share one
 * object whose member names are the type filters, so a write reads the whole object, swaps one
 * member and puts the object back, while a read picks one member out. Exceptions stop here in both
 * directions: a failed write goes unreported and a failed read looks like an absent list.
 */
#include "features/transactions/services/transaction_category_cache.h"

#include "core/models/json_list.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/user_cache_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString keyOf(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kTransactionCategories, userId);
}

QString filterOf(const std::optional<QString>& type)
{
    // No filter is filed under "all", so passing nothing and passing the text "all" reach the same
    // list.
    return type.value_or(QStringLiteral("all"));
}

QJsonObject storedLists(PreferencesStore& preferences, qint64 userId)
{
    const std::optional<QString> text = preferences.getString(keyOf(userId));
    // Text that does not parse as a JSON object becomes an empty one, so the next store starts
    // afresh.
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}
} // namespace

void TransactionCategoryCache::store(qint64 userId, const std::optional<QString>& type,
                                     const QList<TransactionCategory>& list)
{
    try {
        const auto& preferences = Platform::current().preferences;
        if (!preferences)
            return;
        QJsonArray rows;
        for (const TransactionCategory& category : list)
            rows.append(category.toJson());
        // Starting from the stored object keeps the other filters: storing "income" leaves
        // "expense" in place.
        QJsonObject lists = storedLists(*preferences, userId);
        lists.insert(filterOf(type), rows);
        preferences->setValue(keyOf(userId),
                              QString::fromUtf8(QJsonDocument(lists).toJson(QJsonDocument::Compact)));
    } catch (...) {
        // Only a cache: the next load writes it again.
    }
}

std::optional<QList<TransactionCategory>> TransactionCategoryCache::load(qint64 userId,
                                                                         const std::optional<QString>& type)
{
    try {
        const auto& preferences = Platform::current().preferences;
        if (!preferences)
            return std::nullopt;
        const QJsonValue rows = storedLists(*preferences, userId).value(filterOf(type));
        // A filter never stored gives an undefined value and stops here; a stored empty array
        // passes.
        if (!rows.isArray())
            return std::nullopt;
        return readJsonList<TransactionCategory>(rows, "TransactionCategory");
    } catch (...) {
        return std::nullopt;
    }
}
