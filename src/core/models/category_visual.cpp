/*
 * Copies a visual; a null category id clears the old one, while a null photo keeps it.
 */
#include "core/models/category_visual.h"

CategoryVisual CategoryVisual::copyWith(std::optional<qint64> newCategoryId,
                                        const std::optional<QString>& newPhotoUrl) const
{
    CategoryVisual copy = *this;
    copy.categoryId = newCategoryId;
    if (newPhotoUrl)
        copy.photoUrl = newPhotoUrl;
    return copy;
}
