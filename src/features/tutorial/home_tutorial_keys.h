#pragma once
// Names of the home dashboard's parts that the home tour points at, carried
// as object names by the home that holds `owner` (one home at a time).
#include "features/tutorial/models/tutorial_key_owner.h"

#include <QString>

struct HomeTutorialKeys {
    static inline const QString cards = QStringLiteral("tuto-home-cards");
    static inline const QString transactions = QStringLiteral("tuto-home-transactions");
    static inline const QString quickActions = QStringLiteral("tuto-home-actions");
    static TutorialKeyOwner& owner()
    {
        static TutorialKeyOwner keys;
        return keys;
    }
};
