#pragma once
// The two texts of the place lists: a distance ("1,5 km", "990 m") and the
// label of a map-data kind ("Café").
#include "core/localization/app_localizations.h"

#include <QString>
#include <optional>

// Kilometres from 1000 m on (one decimal below 10 km, whole above, a comma in
// French), else metres to the nearest 10 (to the metre below 10 m). A
// distance that is not a finite number gives the empty text.
QString formatPlaceDistance(const QString& languageCode, double meters);

// The text of "place_kind_<kind>" in the current language; nothing for a
// missing or empty kind, or one the tables do not hold.
std::optional<QString> placeKindLabel(const AppLocalizations& localizations,
                                      const std::optional<QString>& kind);
