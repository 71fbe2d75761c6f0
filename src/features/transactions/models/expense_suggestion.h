#pragma once
// One earlier expense offered while the user types a description: the newest
// of a group of expenses with the same folded description, with its usual
// amount, category, wallet and place.
#include "features/places/models/place.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct ExpenseSuggestion {
    QString description; // the newest expense's, trimmed
    int count = 0;       // expenses in the group
    QDateTime lastDate;  // operation date of the newest
    std::optional<qint64> categoryId;
    qint64 walletId = 0;
    std::optional<double> amount; // median of the five newest amounts
    std::optional<QString> currency;
    std::optional<Place> place; // the first place among the five newest
};
