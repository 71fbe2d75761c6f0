/*
 * Paints a help guide's icon centred on a rounded tile, with colours that follow the selected
 * state.
 */
#include "features/tutorial/widgets/help_guide_icon.h"

#include "ui/theme/material_icons.h"

#include <QPainter>
#include <QPainterPath>

// An invalid colour falls back to a fixed opaque blue.
HelpGuideIcon::HelpGuideIcon(const QString& icon, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color.isValid() ? color : QColor(0xFF0A66C2))
{
    setFixedSize(size, size);
    // Lets clicks and hover through to the row underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HelpGuideIcon::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void HelpGuideIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    // Sizes scale with the tile: at 32 pixels the corner radius is 8.96 and the icon 17.6.
    tile.addRoundedRect(QRectF(rect()), width() * 0.28, width() * 0.28);
    QColor fill = m_selected ? QColor(Qt::white) : m_color;
    fill.setAlphaF(m_selected ? 0.22 : 0.14);
    painter.fillPath(tile, fill);
    MaterialIcons::paint(painter, QRectF(rect()), m_icon, m_selected ? QColor(Qt::white) : m_color,
                         width() * 0.55);
}
