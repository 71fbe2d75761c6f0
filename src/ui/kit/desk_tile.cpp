/*
 * Paints a rounded box behind one child, asking fill() and border() at each repaint for the
 * colours that match the current hover level of DeskHoverable.
 */
#include "ui/kit/desk_tile.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
// Blends each channel linearly, alpha included: t = 0 gives a and t = 1 gives b. Halfway, the dark
// fill's 0x26 and 0x2E give 0x2A.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

DeskTile::DeskTile(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : DeskHoverable(175, parent), m_child(child)
{
    setObjectName(QStringLiteral("deskTile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(child);
    setOnTap(std::move(onTap));
}

QColor DeskTile::fill(bool dark, qreal hover)
{
    return dark ? mix(QColor(0xFF262626), QColor(0xFF2E2E2E), hover)
                : mix(Qt::white, QColor(0xFFF7F7F7), hover);
}

QColor DeskTile::border(bool dark, qreal hover)
{
    // The border's opacity rises by 0.04 over a full hover, in dark from 0.10 to 0.14.
    return dark ? whiteAt(0.10 + 0.04 * hover) : blackAt(0.08 + 0.04 * hover);
}

void DeskTile::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    DeskDecoration{fill(dark, hoverLevel()), border(dark, hoverLevel()), 12}.paint(painter, rect());
}
