#pragma once
// One candidate subscription inside a category: the whole category, or the
// payments whose descriptions name one service.
#include "features/subscriptions/models/subscription_payment.h"

#include <QList>
#include <QString>
#include <optional>

struct PaymentGroup {
    QString key; // the future subscription key
    std::optional<QString> label;
    QList<SubscriptionPayment> payments;
};
