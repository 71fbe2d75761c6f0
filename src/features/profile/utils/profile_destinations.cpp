#include "features/profile/utils/profile_destinations.h"

#include <QHash>

namespace {
QHash<QString, ProfileDestinations::Destination>& table()
{
    static QHash<QString, ProfileDestinations::Destination> destinations;
    return destinations;
}
} // namespace

void ProfileDestinations::set(const QString& rowKey, Destination destination)
{
    table().insert(rowKey, std::move(destination));
}

void ProfileDestinations::clear(const QString& rowKey)
{
    table().remove(rowKey);
}

std::optional<ProfileDestinations::Destination> ProfileDestinations::find(const QString& rowKey)
{
    const auto found = table().constFind(rowKey);
    if (found == table().constEnd() || !found->build)
        return std::nullopt;
    return *found;
}
