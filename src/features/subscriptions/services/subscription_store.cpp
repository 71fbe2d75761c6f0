/*
 * Keeps two text records per user in the preferences store, one for payments and one for settings,
 * each under its own key built from the user id. Loads hand the stored text, or nullopt when none
 * could be read, to the model's fromRecordText; saves write what recordText returns.
 */
#include "features/subscriptions/services/subscription_store.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/user_cache_keys.h"

namespace {
std::optional<QString> read(const QString& key)
{
    try {
        // A null store skips the read and ends in the same nullopt as an exception, so callers
        // cannot tell the two apart.
        if (PreferencesStore* prefs = Platform::current().preferences.get())
            return prefs->getString(key);
    } catch (...) {
        // An unreadable store reads as a missing record.
    }
    return std::nullopt;
}

void write(const QString& key, const QString& text)
{
    try {
        if (PreferencesStore* prefs = Platform::current().preferences.get()) {
            prefs->setValue(key, text);
            // Stays inside the try with setValue: an exception there skips the sync and reaches no
            // caller.
            prefs->sync();
        }
    } catch (...) {
        // Swallowed: the previous record stays in place.
    }
}
} // namespace

QString SubscriptionStore::paymentsKey(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kSubscriptionPayments, userId);
}

QString SubscriptionStore::settingsKey(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kSubscriptionSettings, userId);
}

QList<SubscriptionPayment> SubscriptionStore::loadPayments(qint64 userId)
{
    return SubscriptionPayment::fromRecordText(read(paymentsKey(userId)));
}

void SubscriptionStore::savePayments(qint64 userId, const QList<SubscriptionPayment>& payments)
{
    write(paymentsKey(userId), SubscriptionPayment::recordText(payments));
}

SubscriptionSettings SubscriptionStore::loadSettings(qint64 userId)
{
    return SubscriptionSettings::fromRecordText(read(settingsKey(userId)));
}

void SubscriptionStore::saveSettings(qint64 userId, const SubscriptionSettings& settings)
{
    write(settingsKey(userId), settings.recordText());
}
