#pragma once
// The targets of the subscription tours, carried as object names by the
// widgets they point at, and the owners that let only one live screen carry them.
#include "features/tutorial/models/tutorial_key_owner.h"

#include <QString>

struct SubscriptionsTutorialKeys {
    static inline TutorialKeyOwner listOwner;
    static inline const QString header = QStringLiteral("tuto-subs-header");
    static inline const QString sections = QStringLiteral("tuto-subs-sections");
    static inline const QString card = QStringLiteral("tuto-subs-card");

    static inline TutorialKeyOwner detailOwner;
    static inline const QString payButton = QStringLiteral("tuto-subs-pay");
    static inline const QString referencePrice = QStringLiteral("tuto-subs-price");
};
