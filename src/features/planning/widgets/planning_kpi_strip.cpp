/*
 * Builds the whole strip once, in the constructor, from the list of entries. Each entry becomes a
 * cell with a label, a value and perhaps a hint stacked in a column, and the cells share one row.
 * The value labels are also kept in entry order so that valueLabel can find them later by index.
 */
#include "features/planning/widgets/planning_kpi_strip.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/hairline.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr qreal kValueSize = 20;
constexpr qreal kSmallestValueSize = 13;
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
        // Read from m_entries, because the entries argument has already been moved from.
        const PlanningKpi& entry = m_entries[i];
        // A rule goes before each cell but the first, so three entries get two rules.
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
        auto* value = new DeskLabel(entry.value, valueStyle);
        value->setObjectName(QStringLiteral("kpiValue%1").arg(i));
        // A longer value (two counts side by side) is drawn smaller, then on two lines, never cut.
        value->setShrinkToFit(kSmallestValueSize);
        column->addWidget(value);
        if (entry.hint) {
            auto* hint = new DeskLabel(*entry.hint, DeskTextStyle(12, 400, DeskTextTone::muted));
            hint->setObjectName(QStringLiteral("kpiHint%1").arg(i));
            column->addWidget(hint);
        }
        // Takes the spare height, so a cell without a hint keeps its label and value level with
        // its neighbours'.
        column->addStretch(1);
        // The same stretch for each cell shares the width evenly; the rules have none.
        layout->addWidget(cell, 1);
        m_values.append(value);
    }
    setChild(row);
}

// Gives null for an index outside the entries, so callers must check the result.
DeskLabel* PlanningKpiStrip::valueLabel(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values[index] : nullptr;
}
