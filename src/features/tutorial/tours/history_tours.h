#pragma once
// The tours of the screens that list recorded or planned transactions: the
// transactions table ("transactions_list"), search ("search") and the
// recurring rules ("recurring"). A tour built without a holder points at nothing.
#include "features/tutorial/models/tutorial_tour.h"

#include <QString>

// The desktop table names its search box, filter menus, totals and table; a
// wallet's list its period, search, calendar, wallet chips, totals and first row.
struct TransactionListTutorialKeys {
    QString month = QStringLiteral("tuto-list-month");
    QString search = QStringLiteral("tuto-list-search");
    QString calendar = QStringLiteral("tuto-list-calendar");
    QString wallets = QStringLiteral("tuto-list-wallets");
    QString summary = QStringLiteral("tuto-list-summary");
    QString firstRow = QStringLiteral("tuto-list-first-row");
    QString kind = QStringLiteral("tuto-list-kind");
};

struct SearchTutorialKeys {
    QString field = QStringLiteral("tuto-search-field");
};

// Carried by the first rule of the list only.
struct RecurringTutorialKeys {
    QString card = QStringLiteral("tuto-recurring-card");
    QString toggle = QStringLiteral("tuto-recurring-toggle");
    QString deleteButton = QStringLiteral("tuto-recurring-delete");
};

TutorialTour transactionsListTour(const TransactionListTutorialKeys* keys = nullptr);
TutorialTour searchTour(const SearchTutorialKeys* keys = nullptr);
TutorialTour recurringTour(const RecurringTutorialKeys* keys = nullptr);
