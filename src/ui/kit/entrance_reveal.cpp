/*
 * Wraps a widget and derives its opacity and position from one progress value that runs from 0 to
 * 1. The constructor builds the timeline and leaves the child transparent until play() starts it;
 * finish() skips to the end. Animation steps and resizes both go through apply(), and size queries
 * are passed to the child so that a layout sees its needs.
 */
#include "ui/kit/entrance_reveal.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

EntranceReveal::EntranceReveal(QWidget* child, const Effect& effect, QWidget* parent)
    : QWidget(parent), m_child(child), m_effect(effect), m_opacity(new QGraphicsOpacityEffect(this)),
      m_group(new QSequentialAnimationGroup(this))
{
    child->setParent(this);
    m_opacity->setOpacity(0);
    child->setGraphicsEffect(m_opacity);
    setSizePolicy(child->sizePolicy());
    if (effect.delayMs > 0)
        m_group->addPause(effect.delayMs);
    auto* run = new QVariantAnimation(m_group);
    run->setStartValue(0.0);
    run->setEndValue(1.0);
    run->setDuration(effect.durationMs);
    run->setEasingCurve(effect.curve);
    connect(run, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toReal()); });
    m_group->addAnimation(run);
    connect(m_group, &QAbstractAnimation::finished, this, [this] { apply(1); });
    apply(0);
}

void EntranceReveal::play()
{
    if (m_played)
        return;
    m_played = true;
    m_group->start();
}

void EntranceReveal::finish()
{
    // Marked as played, so a later play() cannot restart the fade.
    m_played = true;
    m_group->stop();
    apply(1);
}

void EntranceReveal::apply(qreal t)
{
    m_t = t;
    if (t >= 1) {
        // Done: no effect left, so text renders directly and cheaply.
        if (m_child->graphicsEffect())
            m_child->setGraphicsEffect(nullptr);
        // Removing the effect from the child deletes it, so the pointer must not be kept.
        m_opacity = nullptr;
    } else if (m_opacity) {
        m_opacity->setOpacity(t);
    }
    // With slideFrom (0, 0.08) and a height of 500, the child lies 40 px low at t = 0 and 20 px
    // low at t = 0.5.
    const QPointF offset(m_effect.slideFrom.x() * width() * (1 - t),
                         m_effect.slideFrom.y() * height() * (1 - t));
    m_child->setGeometry(QRect(offset.toPoint(), size()));
}

QSize EntranceReveal::sizeHint() const
{
    return m_child->sizeHint();
}

QSize EntranceReveal::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

bool EntranceReveal::hasHeightForWidth() const
{
    return m_child->hasHeightForWidth();
}

int EntranceReveal::heightForWidth(int width) const
{
    return m_child->heightForWidth(width);
}

bool EntranceReveal::event(QEvent* event)
{
    // The child's size hint changed (new text or font): let the layout above know.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void EntranceReveal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The offset depends on the size, so it is worked out again at the current progress.
    apply(m_t);
}
