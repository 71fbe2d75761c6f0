/*
 * Parses route integers strictly: toInt tolerates surrounding spaces, so " 7" is refused
 * separately.
 */
#include "ui/navigation/route_match.h"

std::optional<int> parseRouteInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.trimmed() != text)
        return std::nullopt;
    return value;
}
