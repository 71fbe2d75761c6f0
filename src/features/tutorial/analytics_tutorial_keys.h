#pragma once
// The targets of the analytics tour, carried as object names by the sections
// of the analytics page, and the owner that lets one live page carry them.
#include "features/tutorial/models/tutorial_key_owner.h"

#include <QString>

struct AnalyticsTutorialKeys {
    static inline TutorialKeyOwner owner;
    static inline const QString periods = QStringLiteral("tuto-analytics-periods");
    static inline const QString stats = QStringLiteral("tuto-analytics-stats");
    static inline const QString spending = QStringLiteral("tuto-analytics-spending");
    static inline const QString categories = QStringLiteral("tuto-analytics-categories");
    static inline const QString deskDetails = QStringLiteral("tuto-analytics-details");
};
