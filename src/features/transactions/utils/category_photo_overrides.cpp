/*
 * Holds photo choices by category id in one process-wide instance; a change edits a copy and
 * replaces the state.
 */
#include "features/transactions/utils/category_photo_overrides.h"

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
