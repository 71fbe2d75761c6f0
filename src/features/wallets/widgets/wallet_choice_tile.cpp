#include "features/wallets/widgets/wallet_choice_tile.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

WalletChoiceTile::WalletChoiceTile(std::function<void()> onTap, QWidget* parent) : DeskHoverable(120, parent)
{
    setOnTap(std::move(onTap));
}

void WalletChoiceTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

int WalletChoiceTile::heightForWidth(int width) const
{
    return m_aspect > 0 ? int(width / m_aspect) : -1;
}

// A layout asks a widget with a layout of its own for its layout's height for a width, never
// for the tile's: the aspect's height becomes the tile's minimum for the width it was given.
void WalletChoiceTile::resizeEvent(QResizeEvent* event)
{
    DeskHoverable::resizeEvent(event);
    if (m_aspect > 0)
        setMinimumHeight(heightForWidth(width()));
}

void WalletChoiceTile::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    QColor fill = DeskPalette::accent();
    fill.setAlphaF(m_selected ? 0.10 : 0.0);
    if (!m_selected && hoverLevel() > 0) {
        fill = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        fill.setAlphaF(0.04 * hoverLevel());
    }
    painter.fillPath(path, fill);
    painter.setPen(
        QPen(m_selected ? DeskPalette::accent() : DeskPalette::hairline(dark), m_selected ? 1.5 : 1));
    painter.drawPath(path);
}
