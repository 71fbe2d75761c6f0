#include "ui/kit/desk_row.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>

DeskRow::DeskRow(Spec spec, QWidget* parent)
    : DeskHoverable(0, parent), m_cells(spec.cells), m_trailing(spec.trailing)
{
    setObjectName(QStringLiteral("deskRow"));
    setMinimumHeight(kMinHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(0);
    for (int i = 0; i < m_cells.size(); ++i) {
        // Each cell gets exactly its share, whatever its own width.
        auto* share = new QWidget;
        share->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* inside = new QHBoxLayout(share);
        inside->setContentsMargins(0, 0, 0, 0);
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
