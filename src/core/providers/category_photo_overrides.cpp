/*
 * Overrides live in one process-wide notifier whose map is replaced as a whole at each change; the
 * tile lookup consults it before the visual's own photo.
 */
#include "core/providers/category_photo_overrides.h"

#include "core/utils/avatar_url.h"

void CategoryPhotoOverrides::set(qint64 categoryId, const std::optional<QString>& photoUrl)
{
    CategoryPhotoMap next = state();
    next.insert(categoryId, photoUrl);
    setState(std::move(next));
}

CategoryPhotoOverrides& categoryPhotoOverrides()
{
    static CategoryPhotoOverrides overrides;
    return overrides;
}

std::optional<QString> categoryTilePhotoUrl(const CategoryVisual& visual)
{
    if (visual.categoryId) {
        const CategoryPhotoMap& overrides = categoryPhotoOverrides().state();
        // Presence of the entry decides, not its content: an entry holding nothing still wins over
        // the visual's photo.
        if (const auto it = overrides.constFind(*visual.categoryId); it != overrides.constEnd())
            return avatarUrlFrom(*it);
    }
    return visual.photoUrl;
}
