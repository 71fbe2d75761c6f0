#pragma once
// The tile of a category visual: the category's photo when it has one (and
// while it has arrived), else `child` when given, else the default tile, a
// circle or a rounded square tinted with the visual's colour (white behind a
// logo) with the glyph centred. A tile whose visual carries a category id
// follows this run's photo changes of that category.
#include "core/models/category_visual.h"
#include "core/providers/subscription.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class CategoryIcon : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        CategoryVisual visual = {};
        qreal size = 40;
        std::optional<qreal> glyphSize = {}; // half of `size` when absent
        std::optional<qreal> radius = {};    // absent: a circle
        QWidget* child = nullptr;            // owned by the tile
    };

    explicit CategoryIcon(Spec spec, QWidget* parent = nullptr);

    const CategoryVisual& visual() const { return m_spec.visual; }
    // The photo address the tile shows now, if any.
    std::optional<QString> photoUrl() const { return m_photoUrl; }
    // Whether the photo has arrived and is drawn instead of the tile.
    bool showsPhoto() const { return m_photoUrl && !m_photo.isNull(); }
    // The default tile's fill for `visual`.
    static QColor tileColor(const CategoryVisual& visual, bool dark);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void followPhoto();
    void updateChild();

    Spec m_spec;
    std::optional<QString> m_photoUrl;
    QImage m_photo;
    Subscription m_overrides;
};
