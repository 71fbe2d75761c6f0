#pragma once
// The key-figure strip of the desktop planning views: one panel with the
// figures side by side in equal cells, thin rules between them; each cell
// shows its label, its value (drawn smaller, then on two lines, when it does
// not fit: never cut) and its hint.
#include "ui/kit/glass_panel.h"

#include <QColor>
#include <QList>
#include <optional>

class DeskLabel;

struct PlanningKpi {
    QString label;
    QString value;
    std::optional<QString> hint = {};
    std::optional<QColor> color = {}; // absent: the normal text colour
};

class PlanningKpiStrip : public GlassPanel {
    Q_OBJECT
  public:
    explicit PlanningKpiStrip(QList<PlanningKpi> entries, QWidget* parent = nullptr);
    const QList<PlanningKpi>& entries() const { return m_entries; }
    // The value label of entry `index` (objectName "kpiValue<index>").
    DeskLabel* valueLabel(int index) const;

  private:
    QList<PlanningKpi> m_entries;
    QList<DeskLabel*> m_values;
};
