#pragma once
// The user's subscription choices, and their stored per-user record.
#include "features/subscriptions/models/reference_price.h"
#include "features/subscriptions/models/subscription_cycle.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

class SubscriptionSettings {
  public:
    QSet<qint64> trackedCategoryIds;                 // added by the user
    QSet<qint64> ignoredCategoryIds;                 // recognised ones the user removed
    QSet<QString> ignoredKeys;                       // description groups no longer tracked
    QMap<QString, ReferencePrice> referencePrices;   // per subscription key
    QMap<QString, SubscriptionCycle> cycleOverrides; // per subscription key
    bool remindersEnabled = true;

    SubscriptionSettings
    copyWith(std::optional<QSet<qint64>> trackedCategoryIds = std::nullopt,
             std::optional<QSet<qint64>> ignoredCategoryIds = std::nullopt,
             std::optional<QSet<QString>> ignoredKeys = std::nullopt,
             std::optional<QMap<QString, ReferencePrice>> referencePrices = std::nullopt,
             std::optional<QMap<QString, SubscriptionCycle>> cycleOverrides = std::nullopt,
             std::optional<bool> remindersEnabled = std::nullopt) const;

    // The stored record: members "tracked", "ignored", "ignoredKeys", "prices",
    // "cycles" and "reminders", in that order.
    QString recordText() const;
    // A missing record, text that is not a JSON object, or a "reminders" that
    // is neither a flag nor null reads as the defaults; other malformed
    // members (or their entries) fall back to their own default.
    static SubscriptionSettings fromRecordText(const std::optional<QString>& text);

    bool operator==(const SubscriptionSettings&) const = default;
};
