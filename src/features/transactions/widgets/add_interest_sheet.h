#pragma once
// Records the interest a bank credits to a savings wallet: an amount, a date
// and time, an optional note and, when it comes back regularly, a repeat
// rule. Without a rule it creates one income now; with one, a recurring rule
// that creates them. Either way under the server's income category "interest"
// and the income type. The sheet changes no local state: its opener reloads.
#include "features/transactions/models/recurrence_config.h"
#include "features/wallets/models/wallet.h"
#include "features/wallets/services/wallet_links.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class QLineEdit;
class RecurrenceField;

class AddInterestSheet : public QWidget {
    Q_OBJECT
  public:
    explicit AddInterestSheet(Wallet wallet, QWidget* parent = nullptr);

    // Opens the sheet over `context`; completes with what was saved, or nothing when dismissed.
    static QCoro::Task<std::optional<AddInterestResult>> show(QWidget* context, const Wallet& wallet);

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* noteField() const { return m_note; }
    DeskButton* dateButton() const { return m_date; }
    RecurrenceField* repeatField() const { return m_repeat; }
    DeskButton* saveButton() const { return m_save; }
    // The message under the amount; empty when none.
    QString amountError() const { return m_amountErrorText; }
    // What the repeat field says of the rule: "Jamais" / "Never" without one.
    QString repeatText() const;
    bool isBusy() const { return m_busy; }

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime);
    std::optional<RecurrenceConfig> rule() const { return m_rule; }
    void setRule(std::optional<RecurrenceConfig> rule);
    // The last day the calendar offers: today without a rule, 1 January 2100 with one.
    QDate lastSelectableDay() const;

    QCoro::Task<void> pickDateTime();
    QCoro::Task<void> submit();

  private:
    void refresh();
    void setBusy(bool busy);
    void setAmountError(const QString& text);
    QString t(const char* key) const;

    Wallet m_wallet;
    bool m_french;
    QString m_languageCode;
    QDateTime m_dateTime;
    std::optional<RecurrenceConfig> m_rule;
    bool m_busy = false;
    QString m_lastAmount;
    QString m_amountErrorText;

    QLineEdit* m_amount;
    DeskLabel* m_amountErrorLabel;
    DeskButton* m_date;
    RecurrenceField* m_repeat;
    QLineEdit* m_note;
    DeskButton* m_save;
};
