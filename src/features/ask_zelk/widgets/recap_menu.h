#pragma once
// The recap period menu: today, this week, this month, a chosen month or a
// range of days, turned into the request the channel sends.
#include "core/models/date_range.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QWidget>
#include <optional>

class QGridLayout;
class QToolButton;
class DeskLabel;

// The request of a chosen menu key ("day", "week", "month"), or of a picked month.
QJsonObject recapPeriodRequest(const QString& key);
QJsonObject recapMonthRequest(const QDate& firstDay);
// A range of at most 730 days as {"period": "range", "from", "to"}; none when longer.
std::optional<QJsonObject> recapRangeRequest(const DateRange& range);
// "2024-01-05".
QString recapIsoDay(const QDate& day);

// The menu sheet; it closes with the chosen key.
class RecapMenuSheet : public QWidget {
    Q_OBJECT
  public:
    explicit RecapMenuSheet(bool french, QWidget* parent = nullptr);
};

// Twelve months of one year; it closes with the first day of the chosen month.
class MonthPickerSheet : public QWidget {
    Q_OBJECT
  public:
    MonthPickerSheet(bool french, QDate today, QWidget* parent = nullptr);

    int shownYear() const { return m_year; }
    QToolButton* previousYearButton() const { return m_previous; }
    QToolButton* nextYearButton() const { return m_next; }
    QToolButton* monthButton(int month) const;

  private:
    void showYear(int year);

    bool m_french;
    QDate m_today;
    int m_year;
    QToolButton* m_previous;
    QToolButton* m_next;
    DeskLabel* m_yearLabel;
    QGridLayout* m_grid;
    QList<QToolButton*> m_months;
};

// Lets the user choose a period; the request, or nothing when no complete choice was made.
QCoro::Task<std::optional<QJsonObject>> showRecapMenu(QWidget* context, bool french);
