#include "features/planning/widgets/planning_kpi_strip.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/hairline.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr qreal kValueSize = 20;
constexpr qreal kSmallestValueSize = 13;

// A value that does not fit its cell is drawn smaller, down to a floor, before
// it is cut: a longer value (two counts side by side) stays readable at the
// default window size.
class KpiValue : public DeskLabel {
  public:
    KpiValue(const QString& text, const DeskTextStyle& style) : DeskLabel(text, style), m_base(style) {}

    // The line keeps the height of the full size: a smaller drawing never moves the cell's layout, which
    // would resize the value again a step later.
    QSize sizeHint() const override { return {DeskLabel::sizeHint().width(), baseHeight()}; }
    QSize minimumSizeHint() const override { return {0, baseHeight()}; }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        DeskLabel::resizeEvent(event);
        DeskTextStyle style = m_base;
        const qreal natural = QFontMetricsF(m_base.font()).horizontalAdvance(text());
        if (natural > width() && width() > 0)
            style.size = std::max(kSmallestValueSize, std::floor(m_base.size * width() / natural));
        if (style.size != textStyle().size)
            setTextStyle(style);
    }

  private:
    int baseHeight() const { return int(std::ceil(QFontMetricsF(m_base.font()).height())); }

    DeskTextStyle m_base;
};
} // namespace

PlanningKpiStrip::PlanningKpiStrip(QList<PlanningKpi> entries, QWidget* parent)
    : GlassPanel(16, QMargins(0, 0, 0, 0), parent), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("planningKpiStrip"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < m_entries.size(); ++i) {
        const PlanningKpi& entry = m_entries[i];
        if (i > 0)
            layout->addWidget(new Hairline(Qt::Vertical, 14));
        auto* cell = new QWidget;
        cell->setObjectName(QStringLiteral("kpiCell%1").arg(i));
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(18, 14, 18, 14);
        column->setSpacing(4);
        column->addWidget(new DeskLabel(entry.label, DeskTextStyle(12, 500, DeskTextTone::muted)));
        DeskTextStyle valueStyle(kValueSize, 600);
        if (entry.color)
            valueStyle.color = *entry.color;
        auto* value = new KpiValue(entry.value, valueStyle);
        value->setObjectName(QStringLiteral("kpiValue%1").arg(i));
        value->setMinimumWidth(0);
        column->addWidget(value);
        if (entry.hint) {
            auto* hint = new DeskLabel(*entry.hint, DeskTextStyle(12, 400, DeskTextTone::muted));
            hint->setObjectName(QStringLiteral("kpiHint%1").arg(i));
            column->addWidget(hint);
        }
        column->addStretch(1);
        layout->addWidget(cell, 1);
        m_values.append(value);
    }
    setChild(row);
}

DeskLabel* PlanningKpiStrip::valueLabel(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values[index] : nullptr;
}
