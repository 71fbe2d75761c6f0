#pragma once
// The analytics page: for one range and one currency, money in and out, net
// and savings rate against the comparison period, the chart of money in and
// out, totals per category with their trends, money out per wallet and the
// largest outflows. It owns no data: it recomputes everything from the
// user's transaction list at each change of the list, the controls, the
// language, the theme or the hide-amounts setting.
#include "core/providers/subscription.h"
#include "features/analytics/models/analytics_range.h"
#include "features/analytics/models/analytics_stats.h"

#include <QWidget>
#include <optional>
#include <vector>

class ScreenTour;
class AnalyticsChartSeries;
class AnalyticsDonut;
class AnalyticsFlowsChart;
class AnalyticsHistory;
class DeskPage;
class DeskSegmented;
class QVBoxLayout;
class Transaction;

class DesktopAnalyticsScreen : public QWidget {
    Q_OBJECT
  public:
    enum class Shown { placeholders, content };

    explicit DesktopAnalyticsScreen(QWidget* parent = nullptr);

    void setRange(AnalyticsRange range);
    void setDevise(const QString& devise);
    AnalyticsRange range() const { return m_range; }

    // What the page shows now.
    Shown shown() const { return m_shown; }
    QString title() const;
    QString periodLine() const;
    DeskSegmented* rangeControl() const { return m_rangeControl; }
    // Hidden while the history holds one currency.
    DeskSegmented* deviseControl() const { return m_deviseControl; }
    QString devise() const { return m_devise; }
    // Per card: its label, its value, and its change line.
    QStringList cardLabels() const { return m_cardLabels; }
    QStringList cardValues() const { return m_cardValues; }
    QStringList cardChanges() const { return m_cardChanges; }
    QString chartSubtitle() const { return m_chartSubtitle; }
    AnalyticsFlowsChart* chart() const { return m_chart; }
    // None when the spending panel is empty.
    AnalyticsDonut* donut() const { return m_donut; }
    // Per line: "name · share · amount · trend".
    QStringList expenseLines() const { return m_expenseLines; }
    QStringList incomeLines() const { return m_incomeLines; }
    // Per wallet: "name · amount"; then the average line, if any.
    QStringList walletLines() const { return m_walletLines; }
    QString averageLine() const { return m_averageLine; }
    // Per row: "title · date · amount".
    QStringList largestExpenses() const { return m_largestExpenses; }
    // The texts of the panels that show "nothing_for_this_period".
    int emptyPanels() const { return m_emptyPanels; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void render();
    void clearBody();
    QString text(const QString& key) const;
    QWidget* kpis(const AnalyticsStats& current, const AnalyticsStats& previous);
    QWidget* flowsChart(const AnalyticsChartSeries& series);
    QWidget* categories(bool expenses, const AnalyticsStats& current, const AnalyticsStats& previous);
    QWidget* byWallet(const AnalyticsStats& current);
    QWidget* topExpenses(const QList<Transaction>& rows);
    QWidget* nothing();

    AnalyticsHistory* m_history;
    ScreenTour* m_tour;
    DeskPage* m_page;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    DeskSegmented* m_rangeControl;
    DeskSegmented* m_deviseControl;
    AnalyticsRange m_range = AnalyticsRange::month;
    std::optional<QString> m_pickedDevise;
    std::vector<Subscription> m_subscriptions;
    bool m_rendering = false;

    // Read at each render.
    bool m_french = true;
    bool m_hidden = false;
    bool m_dark = false;
    QString m_devise;

    Shown m_shown = Shown::placeholders;
    QStringList m_cardLabels;
    QStringList m_cardValues;
    QStringList m_cardChanges;
    QString m_chartSubtitle;
    AnalyticsFlowsChart* m_chart = nullptr;
    AnalyticsDonut* m_donut = nullptr;
    QStringList m_expenseLines;
    QStringList m_incomeLines;
    QStringList m_walletLines;
    QString m_averageLine;
    QStringList m_largestExpenses;
    int m_emptyPanels = 0;
};
