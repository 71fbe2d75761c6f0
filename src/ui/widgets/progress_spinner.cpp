/*
 * Draws an arc that turns and changes length, driven by an endless one-second animation from 0 to
 * 1. Showing the widget starts the animation and hiding it stops it, so a hidden spinner asks for
 * no repaints; each new value triggers one, and paintEvent reads it back.
 */
#include "ui/widgets/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

ProgressSpinner::ProgressSpinner(qreal size, QColor color, qreal stroke, QWidget* parent)
    : QWidget(parent), m_color(color), m_stroke(stroke), m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progressSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool ProgressSpinner::isSpinning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal t = m_turn->currentValue().toReal();
    // A pen paints on both sides of its line, so half the stroke is kept inside each edge.
    const QRectF box = QRectF(rect()).adjusted(m_stroke / 2, m_stroke / 2, -m_stroke / 2, -m_stroke / 2);
    // A quarter to three quarters of the circle, breathing as it turns.
    const qreal span = 90 + 180 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    // Qt counts sixteenths of a degree, counter-clockwise, so the negative start turns clockwise:
    // at t = 0.25 it is -90 degrees, with a span of 180.
    painter.drawArc(box, int(-t * 360 * 16), int(span * 16));
}
