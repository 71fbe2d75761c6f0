#pragma once
// The targets of the budget tour, carried as object names by the widgets they
// point at.
#include <QString>

struct BudgetTutorialKeys {
    static inline const QString summary = QStringLiteral("tuto-budget-summary");
    static inline const QString filter = QStringLiteral("tuto-budget-filter");
    static inline const QString list = QStringLiteral("tuto-budget-list");
    static inline const QString history = QStringLiteral("tuto-budget-history");
    static inline const QString refresh = QStringLiteral("tuto-budget-refresh");
    static inline const QString create = QStringLiteral("tuto-budget-create");
};
