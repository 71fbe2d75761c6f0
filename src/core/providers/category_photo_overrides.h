#pragma once
// Category photos changed during this run, by category id: an address for a
// new photo, nothing for a removed one. Tiles that carry a category id listen
// to it, so a change shows everywhere without reloading the categories.
#include "core/models/category_visual.h"
#include "core/providers/state_notifier.h"

#include <QHash>
#include <QString>
#include <optional>

using CategoryPhotoMap = QHash<qint64, std::optional<QString>>;

class CategoryPhotoOverrides : public StateNotifier<CategoryPhotoMap> {
  public:
    CategoryPhotoOverrides() : StateNotifier(CategoryPhotoMap{}) {}
    // A new map in which `categoryId` maps to `photoUrl`; every listener hears it.
    void set(qint64 categoryId, const std::optional<QString>& photoUrl);
};

// The one map of the process.
CategoryPhotoOverrides& categoryPhotoOverrides();

// The photo a tile of `visual` shows now: with a category id, the override
// for it when one exists (even a removal), else the visual's photo.
std::optional<QString> categoryTilePhotoUrl(const CategoryVisual& visual);
