/*
 * Paints a rounded track and over it a bar whose width follows m_shown, while m_target holds the
 * value last asked for. `setValue` moves the target at once and lets the animation carry m_shown
 * after it.
 */
#include "features/guided_setup/widgets/setup_progress_bar.h"

#include "features/guided_setup/widgets/setup_colors.h"
#include "features/guided_setup/widgets/setup_motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

SetupProgressBar::SetupProgressBar(QColor barColor, int durationMs, QWidget* parent)
    : QWidget(parent), m_bar(std::move(barColor)), m_animation(new QVariantAnimation(this))
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toReal();
        update();
    });
}

void SetupProgressBar::setValue(qreal value)
{
    value = qBound(0.0, value, 1.0);
    if (value == m_target)
        return;
    // The target starts at -1, which the clamp can't yield, so a first value of 0 isn't taken for
    // a repeat and the first value appears without a glide.
    const bool first = m_target < 0;
    m_target = value;
    m_animation->stop();
    if (first || !isVisible() || SetupMotion::reduced()) {
        m_shown = value;
        update();
        return;
    }
    // Starting from m_shown avoids a jump: a glide stopped at 0.4 goes on from 0.4.
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(value);
    m_animation->start();
}

void SetupProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(track, SetupColors::of(this).border());
    if (m_shown <= 0)
        return;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, width() * m_shown, height()), 4, 4);
    painter.fillPath(bar, m_bar);
}
