#pragma once
// The "Repeat" tile of the entry forms and of the recurring-rule sheet: it
// shows the current repeat rule (or "Never") and, on a click, opens the
// repeat picker. When the user confirms the picker, the tile takes the
// picked rule and emits configChanged with it (none: never repeat); a picker
// closed any other way changes nothing.
//
//   auto* repeat = new RecurrenceField(date, std::nullopt, /*allowNever=*/true);
//   connect(repeat, &RecurrenceField::configChanged, this, [this](const auto& rule) { m_rule = rule; });
//   repeat->setDate(newDate);  // follow the form's date and time
#include "features/transactions/models/recurrence_config.h"
#include "ui/kit/desk_hoverable.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <optional>

class DeskGlyph;
class DeskLabel;

class RecurrenceField : public DeskHoverable {
    Q_OBJECT
  public:
    // `allowNever`: the picker offers "never" and previews the first
    // occurrence, and the tile notes a planned day when no rule is set.
    RecurrenceField(const QDateTime& date, const std::optional<RecurrenceConfig>& config, bool allowNever,
                    QWidget* parent = nullptr);

    // The operation's date and time: its weekday, day and time seed the picker.
    void setDate(const QDateTime& date);
    QDateTime date() const { return m_date; }
    // Sets the rule shown, without emitting configChanged.
    void setConfig(const std::optional<RecurrenceConfig>& config);
    const std::optional<RecurrenceConfig>& config() const { return m_config; }
    void setAllowNever(bool allowNever);
    bool allowNever() const { return m_allowNever; }

    QString titleText() const;
    // The rule's description, or the planned-day note; empty when none shows.
    QString detailText() const;
    // "Jamais" / "Never" while no rule is set, else empty.
    QString trailingText() const;

    // What a click runs: opens the picker and applies a confirmed choice.
    QCoro::Task<void> openPicker();

  signals:
    void configChanged(const std::optional<RecurrenceConfig>& config);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh();

    QDateTime m_date;
    std::optional<RecurrenceConfig> m_config;
    bool m_allowNever;
    bool m_picking = false;

    QWidget* m_badge;
    DeskGlyph* m_badgeGlyph;
    DeskLabel* m_title;
    DeskLabel* m_detail;
    DeskLabel* m_trailing;
};
