#pragma once
// The targets of the goal tours, carried as object names by the widgets they
// point at, and the owners that let only one live screen carry them.
#include "features/tutorial/models/tutorial_key_owner.h"

#include <QString>

struct GoalsTutorialKeys {
    static inline TutorialKeyOwner listOwner;
    static inline const QString header = QStringLiteral("tuto-goals-header");
    static inline const QString card = QStringLiteral("tuto-goals-card");
    static inline const QString addButton = QStringLiteral("tuto-goals-add");

    static inline TutorialKeyOwner detailOwner;
    static inline const QString ring = QStringLiteral("tuto-goal-ring");
    static inline const QString actions = QStringLiteral("tuto-goal-actions");
    static inline const QString plan = QStringLiteral("tuto-goal-plan");
    static inline const QString wallets = QStringLiteral("tuto-goal-wallets");
};
