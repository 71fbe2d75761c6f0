#pragma once
// Which visual belongs to a category, or to a free description when the
// category says little: a brand logo, the global category's own look, a
// keyword of its names, an initial, or the default. Pure functions over the
// category record, plus the photos changed during this run.
#include "core/models/category_visual.h"
#include "features/transactions/models/transaction_category.h"

#include <optional>

// The generic "category" glyph in grey.
CategoryVisual defaultCategoryVisual();

// The visual of a category (which may be absent), with a transaction's
// description used when the category says nothing. A user's own category, or
// one with a photo, carries its id and current photo.
CategoryVisual categoryVisualFor(const std::optional<TransactionCategory>& category,
                                 const std::optional<QString>& description = std::nullopt);

// The fixed visual of a global category by its English name (trimmed, exact).
std::optional<CategoryVisual> globalCategoryVisual(const std::optional<QString>& name);

// The category's current photo address: this run's override for its id when
// there is one (which may be a removal), else its stored photo; made absolute.
std::optional<QString> categoryPhotoUrlFor(const std::optional<TransactionCategory>& category);

// Records a category's new photo, or its removal (nothing), for every tile.
void setCategoryPhotoOverride(qint64 categoryId, const std::optional<QString>& photoUrl);
