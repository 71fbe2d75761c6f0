/*
 * Paints a complete row from a Spec that is fixed at construction, with no child widgets. After
 * that two things change, the hover flag and the spinner's angle, and each change asks for a
 * repaint. The painting reserves the end slot first and gives the title and subtitle the width
 * that remains. Colours are looked up while painting, so a repaint picks up the current theme.
 */
#include "features/places/widgets/place_picker_row.h"

#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

PlacePickerRow::PlacePickerRow(Spec spec, QWidget* parent) : QAbstractButton(parent), m_spec(std::move(spec))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    // The texts are painted rather than held in labels, so a screen reader needs them joined here.
    setAccessibleName(m_spec.subtitle.isEmpty() ? m_spec.title
                                                : m_spec.title + QStringLiteral(", ") + m_spec.subtitle);
    if (m_spec.busy) {
        m_spinner = new QTimer(this);
        m_spinner->setInterval(40);
        connect(m_spinner, &QTimer::timeout, this, [this] {
            // Twelve degrees every 40 ms make a full turn in 30 ticks, or 1.2 seconds; the modulo
            // keeps the angle within 0 to 359.
            m_spin = (m_spin + 12) % 360;
            update();
        });
        m_spinner->start();
    }
}

QSize PlacePickerRow::sizeHint() const
{
    return {320, kHeight};
}

void PlacePickerRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlacePickerRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PlacePickerRow::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered || hasFocus()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 10, 10);
        painter.fillPath(path, DeskRow::hoverTint(dark));
    }

    const QRectF leading(16, (height() - 40) / 2.0, 40, 40);
    const QColor tint = DeskTextStyle(22, 400, m_spec.tone).colorFor(dark);
    QColor fill = tint;
    fill.setAlphaF(0.12);
    QPainterPath square;
    square.addRoundedRect(leading, 10, 10);
    painter.fillPath(square, fill);
    MaterialIcons::paint(painter, leading, m_spec.icon, tint, 22);
    const QColor accent = DeskPalette::accentText(dark);

    // The end slot first, so the texts know how much room is left.
    qreal right = width() - 16;
    const QColor muted = DeskPalette::muted(dark);
    // The end slot holds one thing: busy wins over checked, and checked over the trailing text.
    // Each branch moves `right` by the item's width plus a gap of 12, for example 18 + 12 = 30 for
    // the ring.
    if (m_spec.busy) {
        const QRectF ring(right - 18, (height() - 18) / 2.0, 18, 18);
        painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and grow counter-clockwise, so the minus sign turns
        // the ring clockwise. The arc spans 270 degrees, and its open quarter makes the motion
        // visible.
        painter.drawArc(ring, -m_spin * 16, 270 * 16);
        right -= 30;
    } else if (m_spec.checked) {
        MaterialIcons::paint(painter, QRectF(right - 22, (height() - 22) / 2.0, 22, 22),
                             QStringLiteral("check"), accent, 22);
        right -= 34;
    } else if (!m_spec.trailing.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(12);
        painter.setFont(font);
        const qreal w = QFontMetricsF(font).horizontalAdvance(m_spec.trailing) + 1;
        painter.setPen(muted);
        painter.drawText(QRectF(right - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter,
                         m_spec.trailing);
        right -= w + 12;
    }

    const qreal left = leading.right() + 12;
    // A long trailing text in a narrow row could push `right` past `left`; the width then stops at
    // zero instead of going negative.
    const qreal textWidth = std::max<qreal>(0, right - left);
    QFont title = font();
    title.setPixelSize(14);
    title.setWeight(QFont::DemiBold);
    QFont sub = font();
    sub.setPixelSize(12);
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF subMetrics(sub);
    const bool twoLines = !m_spec.subtitle.isEmpty();
    // Title and subtitle are centred as one block, with 2 pixels between them; without a subtitle
    // the title is centred alone.
    const qreal block = titleMetrics.height() + (twoLines ? 2 + subMetrics.height() : 0);
    qreal y = (height() - block) / 2;
    painter.setFont(title);
    painter.setPen(DeskTextStyle(14, 600, m_spec.titleTone.value_or(DeskTextTone::text)).colorFor(dark));
    painter.drawText(QRectF(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_spec.title, Qt::ElideRight, textWidth));
    if (twoLines) {
        y += titleMetrics.height() + 2;
        painter.setFont(sub);
        painter.setPen(muted);
        painter.drawText(QRectF(left, y, textWidth, subMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         subMetrics.elidedText(m_spec.subtitle, Qt::ElideRight, textWidth));
    }
}
