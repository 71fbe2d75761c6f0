#pragma once
// The sheet that edits two settings of one subscription: the price the
// service lists, in its own currency, and the cycle that replaces the one the
// payments suggest. Its choices live in the sheet until saved; saving closes it.
#include "features/subscriptions/models/detected_subscription.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class TileWrap;
class QLineEdit;
class QVBoxLayout;

class ReferencePriceSheet : public QWidget {
    Q_OBJECT
  public:
    static inline const QStringList kQuickCurrencies = {"EUR", "USD", "MGA", "GBP", "CHF", "CAD"};

    explicit ReferencePriceSheet(DetectedSubscription subscription, QWidget* parent = nullptr);

    // Opens the sheet over `context`'s window; completes when it is closed.
    static QCoro::Task<void> show(QWidget* context, DetectedSubscription subscription);
    // "5" for a whole amount, else two decimals after a dot ("7.50").
    static QString plain(double amount);

    QLineEdit* amountField() const { return m_amount; }
    QString currency() const { return m_currency; }
    QStringList currencies() const { return m_currencies; }
    std::optional<SubscriptionCycle> chosenCycle() const { return m_cycle; }
    // The chips as shown, and which one is selected.
    QStringList currencyChips() const;
    QStringList cycleChips() const;
    QString selectedCurrencyChip() const;
    QString selectedCycleChip() const;
    bool showsSameCurrencyNote() const;
    bool showsReset() const;
    bool isSaving() const { return m_saving; }

    void chooseCurrency(const QString& code);
    void chooseCycle(std::optional<SubscriptionCycle> cycle);
    void save(bool remove = false);
    // Opens the searchable list of every currency.
    void pickOtherCurrency();

  private:
    QCoro::Task<void> loadCurrencies();
    QCoro::Task<void> runSave(bool remove);
    QCoro::Task<void> runPickOther();
    void renderChips();
    QString language() const;

    DetectedSubscription m_subscription;
    QLineEdit* m_amount;
    DeskLabel* m_currencyLabel;
    TileWrap* m_currencyChips;
    DeskLabel* m_sameCurrency;
    TileWrap* m_cycleChips;
    DeskButton* m_save;
    DeskButton* m_reset = nullptr;
    QString m_currency;
    QStringList m_currencies = {"EUR", "USD", "MGA"};
    std::optional<SubscriptionCycle> m_cycle;
    bool m_saving = false;
};

// The searchable list of currency codes; closes with the chosen code.
class CurrencySearchSheet : public QWidget {
    Q_OBJECT
  public:
    CurrencySearchSheet(QStringList codes, QString chosen, const QString& title, const QString& hint,
                        QWidget* parent = nullptr);
    QLineEdit* searchField() const { return m_search; }
    // The codes listed for the current search, in order.
    QStringList shownCodes() const;
    void choose(const QString& code);

  private:
    void render();

    QStringList m_codes;
    QString m_chosen;
    QLineEdit* m_search;
    QVBoxLayout* m_rows;
};
