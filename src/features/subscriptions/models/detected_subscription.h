#pragma once
// One subscription detected from the user's payments. Named apart from the
// listener handle of the state container (core/providers/subscription.h).
#include "features/subscriptions/models/payment_rate.h"
#include "features/subscriptions/models/reference_price.h"
#include "features/subscriptions/models/subscription_cycle.h"
#include "features/subscriptions/models/subscription_payment.h"
#include "features/subscriptions/models/subscription_status.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

class DetectedSubscription {
  public:
    // "c12" for a whole category, "c12:netflix" for a description group.
    QString key;
    TransactionCategory category;        // from the newest payment
    std::optional<QString> customName;   // a description group's label
    QList<SubscriptionPayment> payments; // newest first, whatever the currency
    SubscriptionCycle cycle = SubscriptionCycle::monthly;
    bool cycleOverridden = false;
    QDate nextDate; // the next expected payment day
    SubscriptionStatus status = SubscriptionStatus::active;
    int daysUntil = 0; // negative when overdue
    // The amounts below count only the payments in `devise`, the newest
    // payment's currency.
    double estimate = 0;
    double minAmount = 0;
    double maxAmount = 0;
    QString devise;
    double spentThisYear = 0;
    double totalSpent = 0;
    QList<double> recentAmounts; // up to 6 newest, oldest first
    std::optional<ReferencePrice> referencePrice;
    QHash<qint64, PaymentRate> rates; // by payment id; empty without a reference price

    // The label of the group, else the category's name in that language.
    QString name(const QString& languageCode) const;
    // The newest payment; a subscription always has at least one.
    const SubscriptionPayment& lastPayment() const { return payments.constFirst(); }
    std::optional<PaymentRate> lastRate() const;
};
