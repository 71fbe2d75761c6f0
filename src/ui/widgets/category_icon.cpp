/*
 * Paints a category's tile as a photo, a caller's child widget, or a tinted shape with the
 * category's glyph, in that order of preference. followPhoto() keeps the photo in step with the
 * overrides, and updateChild() hides the child while a photo is shown.
 */
#include "ui/widgets/category_icon.h"

#include "core/network/remote_images.h"
#include "core/providers/category_photo_overrides.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

CategoryIcon::CategoryIcon(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int edge = int(std::ceil(m_spec.size));
    setFixedSize(edge, edge);
    if (m_spec.child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_spec.child, 0, Qt::AlignCenter);
    }
    // Only a visual with a category id listens for changed photos; followPhoto() then looks its
    // address up again.
    if (m_spec.visual.categoryId)
        m_overrides = categoryPhotoOverrides().listen([this](const auto&, const auto&) { followPhoto(); });
    // Runs after the child is in the layout, so a photo found in the cache can hide it at once.
    followPhoto();
}

QColor CategoryIcon::tileColor(const CategoryVisual& visual, bool dark)
{
    if (CategoryGlyph::hasDrawableLogo(visual))
        return Qt::white;
    QColor tint = visual.color;
    tint.setAlphaF(dark ? 0.2 : 0.12);
    return tint;
}

void CategoryIcon::followPhoto()
{
    const std::optional<QString> url = categoryTilePhotoUrl(m_spec.visual);
    // An unchanged address stops here, so news about another category causes no reload or repaint.
    if (url == m_photoUrl)
        return;
    m_photoUrl = url;
    if (!url) {
        m_photo = QImage();
    } else if (const auto image = RemoteImages::instance().cached(*url)) {
        m_photo = *image;
    } else {
        // The previous photo stays until the new one arrives.
        RemoteImages::instance().load(*url, this, [this, requested = *url](const QImage& image) {
            // Answers can arrive late: if the address changed from one photo to another during
            // loading, the first image is dropped when it comes.
            if (m_photoUrl != requested)
                return;
            m_photo = image;
            updateChild();
            update();
        });
    }
    updateChild();
    update();
}

void CategoryIcon::updateChild()
{
    if (m_spec.child)
        m_spec.child->setVisible(!showsPhoto());
}

QSize CategoryIcon::sizeHint() const
{
    return size();
}

void CategoryIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_spec.size, m_spec.size);
    QPainterPath outline;
    if (m_spec.radius)
        outline.addRoundedRect(box, *m_spec.radius, *m_spec.radius);
    else
        outline.addEllipse(box);
    if (showsPhoto()) {
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels to stay sharp, then drawn at logical size. With size 40 and
        // ratio 2, a 200 by 100 photo becomes 80 by 40 pixels and is drawn 40 by 20, centred and
        // whole.
        const QImage scaled =
            m_photo.scaled((box.size() * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QSizeF shown = QSizeF(scaled.size()) / ratio;
        painter.setClipPath(outline);
        painter.drawImage(QRectF(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                          scaled);
        return;
    }
    // The child paints itself, so neither tint nor glyph is drawn behind it.
    if (m_spec.child)
        return;
    painter.fillPath(outline, tileColor(m_spec.visual, AppTheme::isDark(this)));
    // Without a glyph size the glyph takes half the tile: 20 in a tile of 40.
    CategoryGlyph::paint(painter, box.center(), m_spec.visual, m_spec.glyphSize.value_or(m_spec.size * 0.5));
}
