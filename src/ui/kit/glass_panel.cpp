#include "ui/kit/glass_panel.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <QVBoxLayout>

GlassPanel::GlassPanel(qreal radius, QMargins padding, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContentsMargins(padding);
}

void GlassPanel::setChild(QWidget* child)
{
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

bool GlassPanel::castsShadow() const
{
    return !AppTheme::isDark(this);
}

void GlassPanel::paintEvent(QPaintEvent* event)
{
    const bool dark = AppTheme::isDark(this);
    const QColor surface = dark ? QColor(0xFF262626) : QColor(Qt::white);
    QPainter painter(this);
    // Inside its edges the panel is one opaque colour: what a scrolling child
    // exposes there is a plain fill, and only the edges take the rounded shape.
    const int edge = int(std::ceil(m_radius)) + 2;
    const QRegion inside =
        QRegion(rect().adjusted(2, edge, -2, -edge)) | QRegion(rect().adjusted(edge, 2, -edge, -2));
    for (const QRect& plain : event->region() & inside)
        painter.fillRect(plain, surface);
    const QRegion edges = event->region() - inside;
    if (edges.isEmpty())
        return;
    painter.setClipRegion(edges);
    QRectF box = rect();
    if (castsShadow()) {
        // Black at 3 %, 1 px down: drawn inside the widget so that no
        // offscreen effect has to render the whole panel.
        box.adjust(0, 0, 0, -1);
        DeskDecoration{blackAt(0.03), QColor(), m_radius}.paint(painter, box.translated(0, 1));
    }
    DeskDecoration{surface, dark ? whiteAt(0.07) : blackAt(0.06), m_radius}.paint(painter, box);
}
