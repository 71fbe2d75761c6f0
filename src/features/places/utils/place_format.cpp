/*
 * Turns a distance in metres and a map-data kind into short display texts, with no state of its
 * own.
 */
#include "features/places/utils/place_format.h"

#include <cmath>

namespace {
QString wholeNumber(double value)
{
    return QString::number(static_cast<qint64>(std::round(value)));
}
} // namespace

QString formatPlaceDistance(const QString& languageCode, double meters)
{
    if (!std::isfinite(meters))
        return QString();
    if (meters >= 1000) {
        const double km = meters / 1000;
        // The form is chosen before rounding: 1234 m gives "1.2 km" ("1,2 km" in French), 12600 m
        // gives "13 km".
        QString text = km >= 10 ? wholeNumber(km) : QString::number(km, 'f', 1);
        if (languageCode == u"fr")
            text.replace(u'.', u',');
        return text + QStringLiteral(" km");
    }
    // 994 m gives "990 m", 7.4 m gives "7 m".
    const double rounded = meters >= 10 ? std::round(meters / 10) * 10 : std::round(meters);
    return wholeNumber(rounded) + QStringLiteral(" m");
}

std::optional<QString> placeKindLabel(const AppLocalizations& localizations,
                                      const std::optional<QString>& kind)
{
    if (!kind || kind->isEmpty())
        return std::nullopt;
    const QString key = QStringLiteral("place_kind_") + *kind;
    const QString text = localizations.translate(key);
    // A text equal to its key means that no label was found.
    return text == key ? std::nullopt : std::optional<QString>(text);
}
