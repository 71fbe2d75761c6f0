/*
 * Places a page in a centred column and paints the backdrop, shadow and border around it.
 * columnRect is the common source: painting uses it directly, and childRect derives the page's
 * place from it on each resize.
 */
#include "app/desktop/desktop_sheet.h"

#include "ui/kit/desktop_backdrop.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Depth of the painted shadow below the column (offset 16, blur 40).
void paintShadow(QPainter& p, const QRectF& column, bool dark)
{
    const qreal strength = dark ? 0.45 : 0.10;
    p.setPen(Qt::NoPen);
    constexpr int kSteps = 10;
    // The widest layer is drawn first and each of the ten adds a faint share of black, so the
    // shadow is darkest where they overlap, near the column.
    for (int i = kSteps; i >= 1; --i) {
        const qreal spread = 20.0 * i / kSteps;
        p.setBrush(blackAt(strength / kSteps * 0.6));
        p.drawRoundedRect(column.adjusted(-spread / 2, 16 - spread / 2, spread / 2, 16 + spread / 2),
                          DesktopSheet::kRadius + spread / 2, DesktopSheet::kRadius + spread / 2);
    }
}
} // namespace

DesktopSheet::DesktopSheet(qreal width, QWidget* child, bool backdrop, QWidget* parent)
    : QWidget(parent), m_width(width), m_child(child), m_backdrop(backdrop)
{
    setObjectName(QStringLiteral("desktopSheet"));
    if (child) {
        child->setParent(this);
        child->setAutoFillBackground(false);
    }
}

QRect DesktopSheet::columnRect() const
{
    // With a width of 760, a 1000 px widget puts the column at x = 120; a 600 px one narrows it to
    // 552 at x = 24.
    const int available = qMax(0, width() - 2 * kMargin);
    const int w = qMin(available, int(m_width));
    return {(width() - w) / 2, 0, w, qMax(0, height() - kMargin)};
}

void DesktopSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(childRect());
    // Must follow setGeometry, as the mask is built from the page's new size.
    updateMask();
}

void DesktopSheet::updateMask()
{
    // The page inside is clipped to the column's rounded shape.
    if (!m_child)
        return;
    // The shape starts one radius above the page, which puts its upper rounded corners outside and
    // leaves the page's top edge square.
    QPainterPath shape;
    // Only the bottom corners are the column's: the top of the page lies under the inset.
    shape.addRoundedRect(QRectF(0, -kRadius, m_child->width(), m_child->height() + kRadius), kRadius, kRadius);
    m_child->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void DesktopSheet::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_backdrop)
        p.fillRect(rect(), DesktopBackdrop::color(dark));
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the column.
    const QRectF column = QRectF(columnRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintShadow(p, column, dark);
    p.setBrush(dark ? QColor(0xFF262626) : QColor(Qt::white));
    p.setPen(QPen(dark ? whiteAt(0.10) : blackAt(0.06), 1));
    p.drawRoundedRect(column, kRadius, kRadius);
}
