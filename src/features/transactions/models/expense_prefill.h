#pragma once
// Values that open the add-expense form pre-filled (goal and subscription screens).
#include <QString>
#include <optional>

struct ExpensePrefill {
    std::optional<qint64> categoryId;
    std::optional<qint64> walletId;
    double amount = 0; // filled in only when above 0
    QString description;
};
