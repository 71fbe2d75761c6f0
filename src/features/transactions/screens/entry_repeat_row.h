#pragma once
// The repeat tile of the entry forms: "Repeat" over "Never", or, without a
// rule and with a date on a later day, the day the operation is planned for;
// with a rule, its description at the date's time. The rule itself is chosen
// by the repeat picker; the form hears each choice through `onChanged`.
#include "features/transactions/models/recurrence_config.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;

class EntryRepeatRow : public QWidget {
    Q_OBJECT
  public:
    using OnChanged = std::function<void(const std::optional<RecurrenceConfig>&)>;

    explicit EntryRepeatRow(OnChanged onChanged, QWidget* parent = nullptr);

    void setValues(const QDateTime& date, const std::optional<RecurrenceConfig>& rule);
    QString valueText() const;
    // The text shown for these values.
    static QString describe(const QDateTime& date, const std::optional<RecurrenceConfig>& rule, bool french);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();

    OnChanged m_onChanged;
    QDateTime m_date;
    std::optional<RecurrenceConfig> m_rule;
    DeskLabel* m_title;
    DeskLabel* m_value;
};
