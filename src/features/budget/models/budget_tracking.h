#pragma once
// One tracking row of a budget: what the server counted so far.
#include <QDateTime>
#include <QJsonObject>

class BudgetTracking {
  public:
    qint64 id = 0;
    qint64 budgetId = 0;
    double montantDepense = 0;
    qint64 nombreTransactions = 0;
    QDateTime derniereMiseAJour;

    // Throws JsonFormatError on the first value that does not read.
    static BudgetTracking fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const BudgetTracking&) const = default;
};
