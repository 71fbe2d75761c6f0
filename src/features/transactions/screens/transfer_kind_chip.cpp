/*
 * Paints an icon and a label, centred as one group, from the state that setState() stores, while
 * DeskHoverable supplies the tap handling and the hover level.
 */
#include "features/transactions/screens/transfer_kind_chip.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QPainter>

TransferKindChip::TransferKindChip(QString icon, std::function<void()> onTap, QWidget* parent)
    : DeskHoverable(120, parent), m_icon(std::move(icon))
{
    setFixedHeight(44);
    setOnTap(std::move(onTap));
}

void TransferKindChip::setState(const QString& label, bool selected)
{
    m_label = label;
    m_selected = selected;
    // Published as a dynamic property too, so code that holds the chip as a plain QWidget can read
    // it.
    setProperty("selected", selected);
    update();
}

void TransferKindChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QColor accent = DeskPalette::accent();
    QColor fill = dark ? QColor(0xFF262626) : QColor(Qt::white);
    if (m_selected) {
        fill = accent;
        fill.setAlphaF(dark ? 0.22 : 0.10);
    } else if (hoverLevel() > 0) {
        // At hover level 1 this gives lighter(115) in the dark theme and darker(104) in the light
        // one.
        fill = dark ? fill.lighter(100 + int(15 * hoverLevel())) : fill.darker(100 + int(4 * hoverLevel()));
    }
    QPen border(m_selected ? accent : DeskPalette::hairline(dark), m_selected ? 2 : 1);
    painter.setPen(border);
    painter.setBrush(fill);
    // A 2 px pen reaches 1 px beyond its path, so the inset of 1 keeps the border inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    const QColor ink = DeskPalette::accentText(dark);
    const QColor tone = m_selected ? ink : DeskPalette::muted(dark);
    const QFont font = DeskTextStyle(14, m_selected ? 700 : 500).font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_label);
    // The group is an 18 px icon, a gap of 8 and the text. In a chip 120 wide with text of 54 it
    // takes 80, so the icon starts at 20 and the text at 46.
    const qreal start = (width() - (18 + 8 + textWidth)) / 2.0;
    MaterialIcons::paint(painter, QRectF(start, (height() - 18) / 2.0, 18, 18), m_icon, tone, 18);
    painter.setFont(font);
    painter.setPen(m_selected ? ink : DeskPalette::text(dark));
    painter.drawText(QRectF(start + 26, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_label);
}
