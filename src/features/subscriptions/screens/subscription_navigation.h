#pragma once
// Where the subscription views lead: a subscription's page pushed over the
// current one, and locations of the application's router. None of them waits.
#include <QString>
#include <QVariant>

// Pushes the page of the subscription with `key` under `routeName` (the
// desktop view passes "settings-page" to have it shown as a full page).
void pushSubscriptionDetailPage(const QString& key,
                                const QString& routeName = QStringLiteral("subscription-detail"));
// Pushes a location of the router ("/add-expense" with its prefill).
void pushSubscriptionLocation(const QString& location, const QVariant& extra = {});
