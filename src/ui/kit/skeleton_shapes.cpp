/*
 * Builds placeholder widgets from one primitive, a fixed-height rounded box that paints through
 * Skeleton::paintShape. Lines and circles only choose its size and radius; tiles arrange them in a
 * row, and a card draws a border and background behind its child. The list stacks tiles in one
 * card and wraps that in one Skeleton, so a single band crosses all the rows. Widgets are created
 * without a parent and get one when their layout is installed.
 */
#include "ui/kit/skeleton_shapes.h"

#include "ui/kit/skeleton.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <array>

SkeletonBox::SkeletonBox(std::optional<qreal> width, qreal height, qreal radius, QWidget* parent)
    : QWidget(parent), m_radius(radius)
{
    setFixedHeight(qRound(height));
    if (width)
        setFixedWidth(qRound(*width));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Clicks pass through to whatever holds the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkeletonBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterPath outline;
    // The radius never exceeds half the shorter side: 16 on a box 12 high becomes 6.
    const qreal r = qMin(m_radius, qMin(width(), height()) / 2.0);
    outline.addRoundedRect(QRectF(rect()), r, r);
    Skeleton::paintShape(this, painter, outline);
}

SkeletonLine::SkeletonLine(std::optional<qreal> width, qreal height, QWidget* parent)
    : SkeletonBox(width, height, height / 2, parent)
{
}

SkeletonCircle::SkeletonCircle(qreal size, QWidget* parent) : SkeletonBox(size, size, size / 2, parent) {}

// Passing no width keeps the base from fixing one, so the limits set here can take effect.
SkeletonFlexibleLine::SkeletonFlexibleLine(qreal width, qreal height, QWidget* parent)
    : SkeletonLine(std::nullopt, height, parent)
{
    setMinimumWidth(0);
    setMaximumWidth(qRound(width));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SkeletonListTile::SkeletonListTile(const SkeletonListTileSpec& spec, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spec.padding);
    row->setSpacing(0);
    // The size decides whether there is a leading shape and its 12 px gap. The radius is tested
    // for presence, not value, so a radius of 0 gives a square box and not a circle.
    if (spec.leadingSize > 0) {
        if (spec.leadingRadius)
            row->addWidget(new SkeletonBox(spec.leadingSize, spec.leadingSize, *spec.leadingRadius));
        else
            row->addWidget(new SkeletonCircle(spec.leadingSize));
        row->addSpacing(12);
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(new SkeletonFlexibleLine(spec.titleWidth, 12), 0, Qt::AlignLeft);
    if (spec.subtitleWidth) {
        lines->addSpacing(8);
        lines->addWidget(new SkeletonFlexibleLine(*spec.subtitleWidth, 10), 0, Qt::AlignLeft);
    }
    // The stretch gives the text column the spare width and pushes the trailing line to the far
    // end.
    row->addLayout(lines, 1);
    if (spec.trailingWidth) {
        row->addSpacing(12);
        row->addWidget(new SkeletonLine(*spec.trailingWidth, 12));
    }
}

SkeletonCard::SkeletonCard(QWidget* child, QMargins padding, QMargins margin, qreal radius, QWidget* parent)
    : QWidget(parent), m_margin(margin), m_radius(radius)
{
    auto* layout = new QVBoxLayout(this);
    // The margin lies outside the border and the padding inside it; the layout needs their sum to
    // keep the child clear of both.
    layout->setContentsMargins(margin + padding);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SkeletonCard::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Skeleton::borderColor(dark), 1));
    painter.setBrush(Skeleton::cardColor(dark));
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the border sharp and inside
    // the widget: a box 100 wide is traced from 0.5 to 99.5 and inked from 0 to 100.
    const QRectF box = QRectF(rect().marginsRemoved(m_margin)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

qreal SkeletonList::titleWidth(int index)
{
    static constexpr std::array<qreal, 6> widths{150, 120, 170, 110, 140, 160};
    // The widths repeat after six rows, so row 6 gets 150 again. The index must not be negative,
    // as the remainder would be negative too.
    return widths[index % 6];
}

qreal SkeletonList::subtitleWidth(int index)
{
    static constexpr std::array<qreal, 6> widths{90, 70, 100, 80, 60, 95};
    return widths[index % 6];
}

SkeletonList::SkeletonList(int count, QMargins padding, std::optional<qreal> leadingRadius, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding);
    outer->setSpacing(0);
    auto* tiles = new QWidget;
    auto* column = new QVBoxLayout(tiles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        SkeletonListTileSpec spec;
        spec.leadingSize = 44;
        spec.leadingRadius = leadingRadius;
        spec.titleWidth = titleWidth(i);
        spec.subtitleWidth = subtitleWidth(i);
        spec.trailingWidth = 64;
        // A row is 62 px high: the 44 px leading shape outweighs the text (12 + 8 + 10 = 30), and
        // 9 px go above and below.
        spec.padding = QMargins(0, 9, 0, 9);
        column->addWidget(new SkeletonListTile(spec));
    }
    // The Skeleton comes last because it clears the accessible names of the shapes that exist when
    // it receives its child.
    outer->addWidget(new Skeleton(new SkeletonCard(tiles, QMargins(14, 5, 14, 5), {}, 16)));
    // Takes the spare height, so the card keeps its natural one at the top.
    outer->addStretch(1);
}
