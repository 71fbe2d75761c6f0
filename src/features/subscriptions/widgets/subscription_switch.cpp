/*
 * Draws a checkable button as a pill-shaped track with a white knob. QAbstractButton holds the
 * state and flips it on a click; painting reads it through isChecked().
 */
#include "features/subscriptions/widgets/subscription_switch.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

SubscriptionSwitch::SubscriptionSwitch(bool on, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("subscriptionSwitch"));
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SubscriptionSwitch::sizeHint() const
{
    return {44, 26};
}

void SubscriptionSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QRectF track(1, 1, width() - 2, height() - 2);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(path,
                     isChecked() ? QColor(0xFF0A66C2) : (dark ? QColor(0xFF3A3A3C) : QColor(0xFFD1D5DB)));
    const qreal knob = track.height() - 4;
    // At 44 by 26 the track spans 1 to 43 and the knob is 20 wide, so its left edge is at 3 when
    // off and at 43 - 2 - 20 = 21 when on, 2 from the track's end either way.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
