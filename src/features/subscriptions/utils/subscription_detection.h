#pragma once
// Detection of recurring subscriptions from the user's qualifying payments:
// which categories are watched, how a category splits into services, the
// cycle, next day, status and estimate of each, rates against a reference
// price and monthly totals. Pure functions of their arguments; day counts are
// calendar days, so a daylight-saving switch never shifts them.
#include "features/subscriptions/models/detected_subscription.h"
#include "features/subscriptions/models/payment_group.h"
#include "features/subscriptions/models/subscription_settings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct AmountEstimate {
    double estimate = 0;
    double maxAmount = 0;
    double minAmount = 0;
};

struct CurrencyTotal {
    QString currency;
    double amount = 0;
};

// The detected subscriptions, listed by status (due today, late, upcoming,
// active, inactive), then by next day, inactive ones by their newest payment.
QList<DetectedSubscription> analyzeSubscriptions(const QList<SubscriptionPayment>& payments,
                                                 const SubscriptionSettings& settings, const QDateTime& now);
// The same over payments held elsewhere (the values of a map by id, in its
// order), without copying them first.
QList<DetectedSubscription> analyzeSubscriptionRefs(const QList<const SubscriptionPayment*>& payments,
                                                    const SubscriptionSettings& settings,
                                                    const QDateTime& now);
template <typename Range>
QList<DetectedSubscription> analyzeSubscriptions(const Range& payments, const SubscriptionSettings& settings,
                                                 const QDateTime& now)
{
    QList<const SubscriptionPayment*> refs;
    for (const SubscriptionPayment& payment : payments)
        refs.append(&payment);
    return analyzeSubscriptionRefs(refs, settings, now);
}

// At least one group: the whole category unless its descriptions name several
// services that cover most of its payments.
QList<PaymentGroup> splitCategoryPayments(qint64 categoryId, const QMap<QString, QString>& names,
                                          const QList<SubscriptionPayment>& payments);
DetectedSubscription buildSubscription(const PaymentGroup& group, const SubscriptionSettings& settings,
                                       const QDateTime& now);

SubscriptionCycle inferCycle(const QList<QDateTime>& dates);
QDate nextExpectedDate(const QDateTime& last, SubscriptionCycle cycle);
SubscriptionStatus subscriptionStatus(SubscriptionCycle cycle, const QDate& last, const QDate& next,
                                      const QDate& today);
// Amounts newest first: the mean of the three newest, the largest, the smallest.
AmountEstimate estimateAmount(const QList<double>& amounts);
// Payments oldest first; a rate for each payment in another currency than the
// reference price.
QHash<qint64, PaymentRate> effectiveRates(const QList<SubscriptionPayment>& payments,
                                          const ReferencePrice& referencePrice);
// The monthly cost of the current subscriptions per currency, in first-met order.
QList<CurrencyTotal> monthlyTotals(const QList<DetectedSubscription>& subscriptions);

bool isTrackedCategory(qint64 categoryId, const QMap<QString, QString>& names,
                       const SubscriptionSettings& settings,
                       const std::optional<QString>& code = std::nullopt);
bool isSubscriptionCategory(const QMap<QString, QString>& names,
                            const std::optional<QString>& code = std::nullopt);
bool isAutoDetected(const TransactionCategory& category);

// Lower case with French accents folded; nothing else removed.
QString normalizeText(const QString& text);
// The words of a description that can name a service, possibly none.
QString descriptionKey(const std::optional<QString>& description);

QDate dateOnly(const QDateTime& value);
int daysBetween(const QDate& from, const QDate& to);
QDate addMonths(const QDate& date, int months);
double median(const QList<int>& values);
