#pragma once
// The tours of the main navigation's slots: home ("home"), the assistant
// ("ask_zelk") and the profile hub ("profile"). The navigation plays them when
// their slot shows; the registry finds them by id.
#include "features/tutorial/models/tutorial_tour.h"

#include <QString>

// The profile hub's groups; only the hub in the navigation slot carries them.
struct ProfileTutorialKeys {
    static inline const QString activity = QStringLiteral("tuto-profile-activity");
    static inline const QString preferences = QStringLiteral("tuto-profile-preferences");
    static inline const QString security = QStringLiteral("tuto-profile-security");
    static inline const QString guide = QStringLiteral("tuto-profile-guide");
    static inline const QString account = QStringLiteral("tuto-profile-account");
};

const TutorialTour& homeTour();
const TutorialTour& askZelkTour();
const TutorialTour& profileTour();

QList<TutorialTour> homeTours();
QList<TutorialTour> askZelkTours();
QList<TutorialTour> profileTours();
