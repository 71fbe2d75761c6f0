#pragma once
// What is drawn for a category or a description: an icon in a colour, or a
// brand logo, or an initial letter, or the category's photo.
#include <QColor>
#include <QString>
#include <optional>

class CategoryVisual {
  public:
    QString icon;                     // a Material Icons glyph name
    QColor color;                     // the glyph's colour and the tint of its tile
    std::optional<QString> logoAsset; // a resource path of an SVG logo, drawn instead of the icon
    std::optional<QString> initial;   // one upper-case letter, drawn instead of the icon
    std::optional<QString> photoUrl;  // drawn instead of the whole tile
    // Set when the visual may carry a photo, so that its tile follows photo changes.
    std::optional<qint64> categoryId;

    // The same look for `categoryId`, with `photoUrl` when one is given.
    CategoryVisual copyWith(std::optional<qint64> categoryId,
                            const std::optional<QString>& photoUrl = std::nullopt) const;

    bool operator==(const CategoryVisual&) const = default;
};
