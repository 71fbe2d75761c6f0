/*
 * Turns a click into a request instead of a change. The click leaves the checked state alone,
 * changeRequested goes out, and the knob moves only once the owner calls setOn().
 */
#include "ui/kit/desk_switch.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

DeskSwitch::DeskSwitch(bool on, DeskSwitchLook look, QWidget* parent)
    : QAbstractButton(parent), m_look(std::move(look))
{
    setCheckable(true);
    setFixedSize(m_look.size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setOn(on);
    // The state has not changed when clicked arrives, so its opposite is what the user asks for.
    connect(this, &QAbstractButton::clicked, this, [this] { emit changeRequested(!isChecked()); });
}

void DeskSwitch::setOn(bool on)
{
    // This does not emit clicked, so an owner's answer never raises a new request.
    setChecked(on);
    setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
    update();
}

void DeskSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = isChecked() ? m_look.on : (AppTheme::isDark(this) ? m_look.offDark : m_look.offLight);
    if (!isEnabled())
        track.setAlphaF(track.alphaF() * m_look.disabledOpacity);
    const QRectF box = QRectF(rect()).marginsRemoved(m_look.inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // The knob keeps 2 px from the track: by default the track is 34 by 18 px, the knob 14, and
    // its left edge is at 3 when off and 19 when on.
    const qreal knob = box.height() - 4;
    const qreal x = isChecked() ? box.right() - 2 - knob : box.left() + 2;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : m_look.disabledKnob);
    painter.drawEllipse(QRectF(x, box.top() + 2, knob, knob));
}
