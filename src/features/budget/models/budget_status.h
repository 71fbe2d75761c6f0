#pragma once
// A budget with its usage as the server computes it: what the status request
// returns, what the status cache keeps and what home and the active budgets show.
#include "features/budget/models/budget.h"

class BudgetStatus {
  public:
    Budget budget;
    double pourcentageUtilise = 0; // 100 = the whole amount
    double montantRestant = 0;     // negative when overspent
    bool estEnAlerte = false;
    bool estDepasse = false;
    double montantPrevu = 0; // planned operations still to come
    qint64 nombrePrevus = 0;

    // Throws JsonFormatError on the first value that does not read.
    static BudgetStatus fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const BudgetStatus&) const = default;
};
