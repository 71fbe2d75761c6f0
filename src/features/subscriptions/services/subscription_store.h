#pragma once
// The subscription records of each user in the preferences store: the
// payments of tracked categories and the user's settings. Reads fall back to
// an empty list or the defaults; writes never fail to the caller.
#include "features/subscriptions/models/subscription_payment.h"
#include "features/subscriptions/models/subscription_settings.h"

#include <QList>

namespace SubscriptionStore {
QString paymentsKey(qint64 userId);
QString settingsKey(qint64 userId);

QList<SubscriptionPayment> loadPayments(qint64 userId);
void savePayments(qint64 userId, const QList<SubscriptionPayment>& payments);
SubscriptionSettings loadSettings(qint64 userId);
void saveSettings(qint64 userId, const SubscriptionSettings& settings);
} // namespace SubscriptionStore
