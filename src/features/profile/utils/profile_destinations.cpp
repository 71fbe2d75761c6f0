/*
 * Maps row keys to the way their screen is opened, in one table for the whole process. The three
 * factories fill in just the function their presentation needs, set stores the result, and find
 * returns a copy of it if it can be opened.
 */
#include "features/profile/utils/profile_destinations.h"

#include <QHash>

namespace {
// Built on the first call, so an early registration does not depend on the order in which static
// objects are initialised.
QHash<QString, ProfileDestinations::Destination>& table()
{
    static QHash<QString, ProfileDestinations::Destination> destinations;
    return destinations;
}
} // namespace

ProfileDestinations::Destination ProfileDestinations::sheet(std::function<QWidget*()> build)
{
    return {Presentation::Sheet, std::move(build), {}};
}

ProfileDestinations::Destination ProfileDestinations::page(std::function<QWidget*()> build)
{
    return {Presentation::Page, std::move(build), {}};
}

ProfileDestinations::Destination ProfileDestinations::external(std::function<void(QWidget*)> run)
{
    return {Presentation::External, {}, std::move(run)};
}

void ProfileDestinations::set(const QString& rowKey, Destination destination)
{
    // Registering a key again replaces its earlier destination.
    table().insert(rowKey, std::move(destination));
}

void ProfileDestinations::clear(const QString& rowKey)
{
    table().remove(rowKey);
}

std::optional<ProfileDestinations::Destination> ProfileDestinations::find(const QString& rowKey)
{
    const auto found = table().constFind(rowKey);
    if (found == table().constEnd())
        return std::nullopt;
    // Each kind is checked for its own function: an External entry with an empty run counts as
    // absent, even if build is set.
    const bool usable = found->presentation == Presentation::External ? bool(found->run) : bool(found->build);
    if (!usable)
        return std::nullopt;
    return *found;
}
