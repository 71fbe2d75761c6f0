/*
 * Draws a category's mark as a logo, a letter or an icon, taking the first that the visual can
 * supply. The static paint() does all the drawing, so other widgets can use it on their own
 * painter, and the widget here only calls it at its centre. Logos come from a shared table of
 * renderers, while letters and icons take their colour from ink().
 */
#include "ui/widgets/category_glyph.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_contrast.h"
#include "ui/theme/material_icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// One renderer per logo for the run; a logo that does not load stays null.
QSvgRenderer* logoRenderer(const QString& asset)
{
    // The table owns the renderers, so the plain pointers handed out stay valid between calls. A
    // failed load is stored as null and is not tried again.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.find(asset);
    if (found == renderers.end()) {
        auto renderer = std::make_shared<QSvgRenderer>(asset);
        found = renderers.insert(asset, renderer->isValid() ? renderer : nullptr);
    }
    return found->get();
}
} // namespace

CategoryGlyph::CategoryGlyph(const CategoryVisual& visual, qreal size, QWidget* parent)
    : QWidget(parent), m_visual(visual), m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Leaves room for a logo, which is 4 px larger than the glyph: size 20 makes a 24 px widget.
    const int edge = int(std::ceil(size + 4));
    setFixedSize(edge, edge);
}

QColor CategoryGlyph::ink(const QColor& color, bool dark)
{
    if (!dark || !color.isValid())
        return color;
    // 0.4 reads at 4.5:1 on the dark surfaces and on the category's own tint over them (its tile, its chip);
    // greys and browns are lifted too, which the theme's text tones leave as they are.
    QColor tone = color.toHsl();
    // Lightness climbs in steps of 0.02, for example 0.30, 0.32, 0.34, until the luminance reaches
    // 0.4. The cap at 1 guarantees an end. A grey reports hue -1, which setHslF() accepts, so it
    // stays grey.
    while (ColorContrast::luminance(tone) < 0.4 && tone.lightnessF() < 1)
        tone.setHslF(tone.hslHueF(), tone.hslSaturationF(), std::min(1.0f, tone.lightnessF() + 0.02f),
                     tone.alphaF());
    return tone.toRgb();
}

bool CategoryGlyph::hasDrawableLogo(const CategoryVisual& visual)
{
    return visual.logoAsset && logoRenderer(*visual.logoAsset);
}

void CategoryGlyph::paint(QPainter& painter, const QPointF& center, const CategoryVisual& visual, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (hasDrawableLogo(visual)) {
        const qreal edge = size + 4;
        logoRenderer(*visual.logoAsset)
            ->render(&painter, QRectF(center.x() - edge / 2, center.y() - edge / 2, edge, edge));
    } else if (visual.initial && !visual.initial->isEmpty()) {
        QFont font = AppFonts::text(size * 0.82, 800);
        painter.setFont(font);
        painter.setPen(ink(visual.color, AppTheme::isDark()));
        // Twice the glyph size on each side, so a wide or tall letter is centred without being
        // cut.
        const QRectF box(center.x() - size, center.y() - size, size * 2, size * 2);
        painter.drawText(box, Qt::AlignCenter, *visual.initial);
    } else {
        const QRectF box(center.x() - size, center.y() - size, size * 2, size * 2);
        MaterialIcons::paint(painter, box, visual.icon, ink(visual.color, AppTheme::isDark()), size);
    }
    painter.restore();
}

QSize CategoryGlyph::sizeHint() const
{
    return size();
}

void CategoryGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()).center(), m_visual, m_size);
}
