#pragma once
// The form of "/add-expense": an amount leaving an everyday wallet, in an
// expense category, at a date and time, with an optional repeat rule,
// description, place and attachments. It may open pre-filled (a goal's
// purchase, a subscription's payment), and offers past expenses whose
// description matches what is typed and the saved expense templates.
#include "features/transactions/models/expense_prefill.h"
#include "features/transactions/models/expense_suggestion.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/screens/categorized_entry_form.h"

class DesktopFormColumns;
class ExpenseSuggestionsPanel;
class QVBoxLayout;

class ExpenseForm : public CategorizedEntryForm {
    Q_OBJECT
  public:
    explicit ExpenseForm(std::optional<ExpensePrefill> prefill = std::nullopt, QWidget* parent = nullptr);

    const std::optional<ExpensePrefill>& prefill() const { return m_prefill; }
    const QList<ExpenseSuggestion>& suggestions() const { return m_suggestions; }
    ExpenseSuggestionsPanel* suggestionsPanel() const { return m_suggestionsPanel; }
    std::optional<Place> place() const { return m_place; }
    void setPlace(const std::optional<Place>& place);
    QWidget* placeRow() const { return m_placeRow; }
    bool walletChosen() const { return m_walletChosen; }
    std::optional<qint64> userId() const { return m_userId; }

    // What a click on a suggestion does. By value: applying it replaces the
    // list the suggestion may point into.
    void applySuggestion(ExpenseSuggestion suggestion);
    void applyTemplate(const TransactionTemplate& t) override;
    // The place field: the place picker, when one is installed.
    QCoro::Task<void> pickPlace();
    // The history load of the start; completes once the history is in memory.
    QCoro::Task<void> loadUserHistory();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void categoriesArrived(const QList<TransactionCategory>& categories) override;
    std::optional<Wallet> automaticWallet(const QList<Wallet>& offered) const override;
    std::optional<Place> placeForDraft() const override { return m_place; }
    void refresh() override;
    void retranslate() override;
    void resetBeforeHome() override;

  private:
    void onDescriptionChanged();
    void setSuggestions(const QList<ExpenseSuggestion>& suggestions);
    QList<Transaction> knownHistory() const;
    std::optional<TransactionCategory> categoryById(std::optional<qint64> id) const;

    std::optional<ExpensePrefill> m_prefill;
    std::optional<qint64> m_pendingCategoryId;
    std::optional<Place> m_place;
    QList<ExpenseSuggestion> m_suggestions;
    std::optional<qint64> m_userId;

    DesktopFormColumns* m_columns = nullptr;
    ExpenseSuggestionsPanel* m_suggestionsPanel = nullptr;
    QVBoxLayout* m_suggestionsBox = nullptr;
    QWidget* m_placeRow = nullptr;
    QVBoxLayout* m_placeField = nullptr;
    // What the place line shows now; it is made again when this changes.
    QString m_placeShown;
    QWidget* m_placeLabel = nullptr;
};
