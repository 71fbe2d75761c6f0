#pragma once
// The tours of planning: the hub ("planning"), the budget list ("budget"), the
// budget wizard ("create_budget"), the goals ("goals", "goal_detail") and the
// subscriptions ("subscriptions", "subscription_detail"). The hub plays its own
// tour, then the one of the section it shows.
#include "features/tutorial/models/tutorial_tour.h"

#include <QString>

// The budget wizard's controls, as the wizard names them.
struct CreateBudgetTutorialKeys {
    static inline const QString progress = QStringLiteral("tuto-create-budget-progress");
    static inline const QString amount = QStringLiteral("tuto-create-budget-amount");
    static inline const QString wallets = QStringLiteral("tuto-create-budget-wallets");
    static inline const QString name = QStringLiteral("tuto-create-budget-name");
    static inline const QString category = QStringLiteral("tuto-create-budget-category");
    static inline const QString next = QStringLiteral("tuto-create-budget-next");
};

const TutorialTour& planningTour();
const TutorialTour& budgetTour();
const TutorialTour& createBudgetTour();
const TutorialTour& goalsTour();
const TutorialTour& goalDetailTour();
const TutorialTour& subscriptionsTour();
const TutorialTour& subscriptionDetailTour();

// The tour of a planning section: 1 goals, 2 subscriptions, any other value budgets.
const TutorialTour& planningSectionTour(int segment);

QList<TutorialTour> planningTours();
QList<TutorialTour> budgetTours();
QList<TutorialTour> goalsTours();
QList<TutorialTour> subscriptionsTours();
