#pragma once
// How a figure moved against the comparison period: the change texts of the
// key-figure cards and of the category lines, and the shares of a total.
#include "features/analytics/models/analytics_stats.h"

#include <QString>
#include <optional>

class FigureChange {
  public:
    QString text; // "+12 %", "−3 pts"
    bool good = false;

    bool operator==(const FigureChange&) const = default;
};

// The change of one figure in percent of |previous|; nothing when previous is 0.
std::optional<FigureChange> analyticsChange(double value, double previous, bool higherIsBetter);
// The change of the savings rate in points; nothing unless both rates exist.
std::optional<FigureChange> analyticsSavingsRateChange(const std::optional<double>& rate,
                                                       const std::optional<double>& previousRate);

// The four changes of the key-figure cards, current against comparison.
class KeyFigureChanges {
  public:
    std::optional<FigureChange> moneyIn;
    std::optional<FigureChange> moneyOut;
    std::optional<FigureChange> net;
    std::optional<FigureChange> savingsRate;

    static KeyFigureChanges of(const AnalyticsStats& current, const AnalyticsStats& previous);
};

// The trend text of a category line: "new_2" without a comparison amount,
// "flat" within 1 %, else "+5 %" or "−12 %".
QString analyticsTrend(const std::optional<double>& previousAmount, bool isFrench, double amount);
// The amount of the line named `name` in `lines`, if there is one.
std::optional<double> analyticsLineAmount(const QList<CategoryTotal>& lines, const QString& name);

// amount / total, or 0 when the total is 0 or less.
double analyticsShareRatio(double amount, double total);
// That ratio as a whole percentage: "42 %".
QString analyticsShareText(double amount, double total);
