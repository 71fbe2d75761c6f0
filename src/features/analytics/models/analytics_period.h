#pragma once
// A span of local time: from `start` (included) to `end` (excluded).
#include <QDateTime>

class AnalyticsPeriod {
  public:
    QDateTime start;
    QDateTime end;

    bool contains(const QDateTime& when) const { return when >= start && when < end; }
    bool operator==(const AnalyticsPeriod&) const = default;
};
