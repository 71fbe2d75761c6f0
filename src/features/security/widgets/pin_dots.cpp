/*
 * Keeps the current and the previous state of the row and paints a blend of the two. set() stores
 * the new state and restarts the animation, which moves m_t from 0 to 1 and repaints at each step;
 * paintEvent() reads both states and m_t. At m_t = 1 only the current state is visible.
 */
#include "features/security/widgets/pin_dots.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}
} // namespace

PinDots::PinDots(QWidget* parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pinDots"));
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_t = value.toReal();
        update();
    });
    setFixedHeight(kDot + 2);
}

QColor PinDots::colour(bool error)
{
    return error ? QColor(0xFFE53935) : QColor(0xFF0A66C2);
}

void PinDots::set(int length, int filled, bool error)
{
    // The length is bounded first because it limits the filled count: set(4, 6, false) shows 4
    // filled dots, and a negative length shows none.
    length = qMax(0, length);
    filled = qBound(0, filled, length);
    if (length == m_length && filled == m_filled && error == m_error)
        return;
    const bool resized = length != m_length;
    // Must be saved before the members are overwritten, as the fade starts from these values.
    m_previousFilled = m_filled;
    m_previousError = m_error;
    m_length = length;
    m_filled = filled;
    m_error = error;
    if (resized)
        updateGeometry();
    m_fade->stop();
    // With another number of dots there is no dot-by-dot match to fade between, so the new state
    // appears at once, as it does with reduced motion.
    if (Motion::reduced() || resized) {
        m_t = 1;
        update();
    } else {
        m_t = 0;
        m_fade->start();
    }
}

QSize PinDots::sizeHint() const
{
    return {m_length * (kDot + 2 * kMargin), kDot + 2};
}

void PinDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // As the theme reads them: the brand blue and the red read under 3:1 on the dark surface.
    const bool dark = AppTheme::isDark(this);
    const QColor colour = mix(AppTheme::textTone(PinDots::colour(m_previousError), dark),
                              AppTheme::textTone(PinDots::colour(m_error), dark), m_t);
    const int total = m_length * (kDot + 2 * kMargin);
    qreal x = (width() - total) / 2.0 + kMargin;
    for (int i = 0; i < m_length; ++i) {
        const qreal before = i < m_previousFilled ? 1 : 0;
        const qreal after = i < m_filled ? 1 : 0;
        // Going from 2 to 3 filled, at m_t = 0.5 the first two dots stay at 1, the third is at 0.5
        // and the fourth at 0.
        const qreal fill = before + (after - before) * m_t;
        // The 1.5 px outline reaches 0.75 beyond this rectangle, so the dot measures exactly 16
        // and leaves 1 px free above and below in the height of 18.
        const QRectF dot(x + 0.75, 1.75, kDot - 1.5, kDot - 1.5);
        QColor inside = colour;
        inside.setAlphaF(colour.alphaF() * fill);
        p.setBrush(inside);
        p.setPen(QPen(colour, 1.5));
        p.drawEllipse(dot);
        x += kDot + 2 * kMargin;
    }
}
