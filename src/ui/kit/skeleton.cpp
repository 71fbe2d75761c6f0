/*
 * Hosts one child widget and runs a looping 0-to-1 animation whose value places a single light
 * band over the whole group. Each shape paints itself by calling paintShape, which climbs to the
 * nearest enclosing Skeleton and reads its phase, so separate shapes show parts of the same band.
 * The animation starts on show and stops on hide, and outside that time the shapes get their plain
 * block colour.
 */
#include "ui/kit/skeleton.h"

#include "ui/kit/desk_surface.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/motion.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

Skeleton::Skeleton(QWidget* child, QWidget* parent) : QWidget(parent), m_sweep(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("skeleton"));
    setAccessibleName(spokenLabel());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(kSweepMs);
    m_sweep->setLoopCount(-1);
    // Updating the group also repaints the shapes lying in it, which is how each tick reaches
    // them.
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setChild(child);
}

QColor Skeleton::blockColor(bool dark)
{
    return dark ? whiteAt(0.08) : blackAt(0.06);
}

QColor Skeleton::cardColor(bool dark)
{
    return deskSurface(dark);
}

QColor Skeleton::borderColor(bool dark)
{
    return dark ? QColor(0xFF1F1F1F) : QColor(0xFFE5E7EB);
}

QColor Skeleton::highlightColor(bool dark)
{
    return dark ? whiteAt(0.06) : whiteAt(0.60);
}

QString Skeleton::spokenLabel()
{
    return QLocale().language() == QLocale::French ? QStringLiteral("Chargement") : QStringLiteral("Loading");
}

void Skeleton::setChild(QWidget* child)
{
    // The old child goes only once control returns to the event loop, so pending events can still
    // reach it.
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (!child)
        return;
    layout()->addWidget(child);
    // The shapes say nothing on their own; the group speaks for them.
    for (QWidget* shape : child->findChildren<QWidget*>())
        shape->setAccessibleName(QString());
}

bool Skeleton::isShimmering() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
}

qreal Skeleton::phase() const
{
    // A stopped animation keeps its last value, so rest is reported as 0 instead.
    return isShimmering() ? m_sweep->currentValue().toReal() : 0.0;
}

void Skeleton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reduced motion is read at each show; a change while the group is visible waits for the next
    // one.
    if (!Motion::reduced() && !isShimmering())
        m_sweep->start();
}

void Skeleton::hideEvent(QHideEvent* event)
{
    m_sweep->stop();
    QWidget::hideEvent(event);
}

void Skeleton::paintShape(const QWidget* shape, QPainter& painter, const QPainterPath& outline)
{
    const bool dark = AppTheme::isDark(shape);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, blockColor(dark));
    // The search starts at the parent and ends at the nearest Skeleton, so nested groups keep
    // their own bands.
    const Skeleton* group = nullptr;
    for (const QWidget* w = shape->parentWidget(); w && !group; w = w->parentWidget())
        group = qobject_cast<const Skeleton*>(w);
    if (group && group->isShimmering()) {
        // One slanted band across the whole group, positioned in its coordinates.
        const qreal band = qMax<qreal>(160, group->width() * 0.3);
        // For a group 1000 wide the band is 300 and the travel 1600: the centre runs from -300 to
        // 1300, so the band begins and ends out of sight and the loop shows no jump.
        const qreal travel = group->width() + 2 * band;
        const qreal centre = -band + group->phase() * travel;
        const QPointF offset = shape->mapTo(group, QPoint(0, 0));
        const qreal slant = group->height() * 0.35;
        // The painter works in the shape's coordinates, hence the offset: a band edge at 250 in
        // the group is at 194 in a shape placed at 56.
        QLinearGradient gradient(QPointF(centre - band / 2, 0) - offset,
                                 QPointF(centre + band / 2, slant) - offset);
        const QColor light = highlightColor(dark);
        gradient.setColorAt(0, withOpacity(light, 0));
        gradient.setColorAt(0.5, light);
        gradient.setColorAt(1, withOpacity(light, 0));
        painter.fillPath(outline, gradient);
    }
    painter.restore();
}
