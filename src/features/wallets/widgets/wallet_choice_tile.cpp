#include "features/wallets/widgets/wallet_choice_tile.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// A column at least as tall as its width ÷ the aspect. A layout asks a widget that has a layout for its
// layout's height for a width, never for the widget's own: the aspect is the layout's, so that a tile laid
// out nowhere yet (in a hidden step) already asks for its height.
class AspectColumn : public QVBoxLayout {
  public:
    AspectColumn(QWidget* parent, qreal aspect) : QVBoxLayout(parent), m_aspect(aspect) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int content =
            QVBoxLayout::hasHeightForWidth() ? QVBoxLayout::heightForWidth(width) : sizeHint().height();
        return std::max(content, int(width / m_aspect));
    }

  private:
    qreal m_aspect;
};
} // namespace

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

QVBoxLayout* WalletChoiceTile::setAspectColumn(qreal aspect)
{
    return new AspectColumn(this, aspect);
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
