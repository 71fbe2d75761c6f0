/*
 * A click hands the opposite of m_on to the callback and leaves m_on as it is; setOn alone stores
 * a state and asks for the repaint that moves the knob.
 */
#include "features/transactions/screens/widgets/rule_switch.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

RuleSwitch::RuleSwitch(std::function<void(bool on)> onChange, QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this, onChange = std::move(onChange)] {
        if (onChange)
            onChange(!m_on);
    });
}

void RuleSwitch::setOn(bool on)
{
    m_on = on;
    update();
}

void RuleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QColor track = m_on ? QColor(0xFF34C759) : (dark ? QColor(0xFF3A3A3C) : QColor(0xFFD1D1D6));
    if (!isEnabled())
        track.setAlphaF(0.45);
    // At the fixed 36 x 20 size the box is 34 x 18 and the knob 14 across, so its left edge sits
    // at 3 when off and at 19 when on.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal knob = box.height() - 4;
    const qreal x = m_on ? box.right() - 2 - knob : box.left() + 2;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(0xFFF2F2F2));
    painter.drawEllipse(QRectF(x, box.top() + 2, knob, knob));
}
