#include "ui/kit/desk_row.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kCellGap = 12;

// A cell's slot: asks for no width of its own (the flexes share the row out)
// but keeps the minimum width of its cell.
class RowShare : public QWidget {
  public:
    QSize sizeHint() const override { return {0, QWidget::sizeHint().height()}; }
};
} // namespace

DeskRow::DeskRow(Spec spec, QWidget* parent)
    : DeskHoverable(0, parent), m_cells(spec.cells), m_trailing(spec.trailing)
{
    setObjectName(QStringLiteral("deskRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(0);
    for (int i = 0; i < m_cells.size(); ++i) {
        // Each cell gets its share, whatever its natural width; only a cell
        // that cannot shrink (a whole amount) takes more, from the others.
        auto* share = new RowShare;
        auto* inside = new QHBoxLayout(share);
        // A gap before the next cell, so that a cut text never runs into its neighbour.
        inside->setContentsMargins(0, 0, i + 1 < m_cells.size() ? kCellGap : 0, 0);
        const Qt::Alignment side = spec.endAligned.contains(i) ? Qt::AlignRight : Qt::AlignLeft;
        inside->addWidget(m_cells[i], 0, side | Qt::AlignVCenter);
        layout->addWidget(share, spec.flexes.value(i, 1));
    }
    if (m_trailing) {
        auto* slot = new QWidget;
        slot->setFixedWidth(spec.trailingWidth);
        auto* inside = new QHBoxLayout(slot);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(m_trailing, 0, Qt::AlignCenter);
        layout->addWidget(slot);
    }
    setOnTap(std::move(spec.onTap));
}

// The floor lives in the hints, not in a minimum height, which would cap a taller cell's need.
QSize DeskRow::sizeHint() const
{
    return DeskHoverable::sizeHint().expandedTo({0, kMinHeight});
}

QSize DeskRow::minimumSizeHint() const
{
    return DeskHoverable::minimumSizeHint().expandedTo({0, kMinHeight});
}

QColor DeskRow::hoverTint(bool dark)
{
    return dark ? whiteAt(0.04) : QColor(0xFFF2F2F2);
}

QWidget* DeskRow::cell(int index) const
{
    return m_cells.value(index);
}

void DeskRow::paintEvent(QPaintEvent*)
{
    if (hoverLevel() <= 0)
        return;
    QPainter painter(this);
    QColor tint = hoverTint(AppTheme::isDark(this));
    tint.setAlphaF(tint.alphaF() * hoverLevel());
    painter.fillRect(rect(), tint);
}
