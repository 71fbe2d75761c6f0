#pragma once
// The three-step wizard that creates a budget, or changes one when it is
// given a budget: the amount, wallets, name and category; the period and its
// dates; the alert threshold; then the save. It closes itself with true after
// a save, with nothing when left from the first step. A failed save shows its
// error and leaves everything entered, ready to save again.
#include "core/providers/subscription.h"
#include "features/budget/models/budget.h"
#include "features/transactions/models/transaction_category.h"
#include "features/wallets/models/wallet.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class DeskStepBars;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

class CreateBudgetScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    explicit CreateBudgetScreen(std::optional<Budget> budget = std::nullopt, QWidget* parent = nullptr);
    ~CreateBudgetScreen() override;

    bool isEditing() const { return m_budget.has_value(); }
    int currentStep() const { return m_step; }
    bool isBusy() const { return m_busy; }
    bool canProceed() const;
    std::optional<double> amountValue() const;
    // Typed or picked by the user, not the budget it opened with nor its prefill.
    bool holdsUnsavedInput() const override;

    QLineEdit* amountInput() const { return m_amount; }
    QLineEdit* nameInput() const { return m_name; }
    DeskButton* mainButton() const { return m_main; }
    QSlider* alertSlider() const { return m_slider; }
    QString modeText() const;
    QString stepTitle() const;
    QString stepPill() const;
    QString currencyText() const;
    QString walletChipText() const;
    QString categoryChipText() const;
    bool showsNoWallets() const;
    QString alertBadgeText() const;
    QColor alertColor() const;
    QString errorText() const;
    // The body: 0 the placeholder, 1 the categories' error, 2 the steps.
    int bodyState() const;

    QList<Wallet> offeredWallets() const;
    QList<Wallet> selectedWallets() const { return m_selectedWallets; }
    std::optional<TransactionCategory> selectedCategory() const { return m_category; }
    BudgetPeriode periode() const { return m_periode; }
    bool customDates() const { return m_customDates; }
    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    double alertPercentage() const { return m_alert; }

    // The controls' actions.
    void nextStep();
    void previousStep();
    // 0 weekly, 1 monthly, 2 yearly, 3 custom.
    void choosePeriodCard(int card);
    QCoro::Task<void> showWalletPicker();
    QCoro::Task<void> showCategoryPicker();
    QCoro::Task<void> selectDate(bool start);

    // The range of a period from `now`: a week from now, the month, the year.
    static std::pair<QDateTime, QDateTime> dateRangeFor(BudgetPeriode periode, const QDateTime& now);
    // dd/MM/yyyy in French, MM/dd/yyyy otherwise.
    static QString formatDate(const QDate& date, bool french);
    // One or two names joined by " + ", else the count of wallets.
    static QString selectedWalletsLabel(const QList<Wallet>& wallets, bool french);

  signals:
    // After the wizard asked to close: true after a save.
    void finished(bool saved);

  private:
    QWidget* buildHeader();
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    QWidget* buildBottomBar();
    QWidget* buildSkeleton();
    void refresh();
    void refreshStep1();
    void refreshStep2();
    void refreshStep3();
    void refreshChrome();
    void followCategories();
    void maybePrefill();
    void goTo(int step);
    void onAmountEdited(const QString& text);
    QCoro::Task<void> save();
    void close(bool saved);
    std::optional<QList<TransactionCategory>> categories() const;
    QStringList typedTexts() const;

    std::optional<Budget> m_budget;
    int m_step = 0;
    QList<Wallet> m_selectedWallets;
    std::optional<TransactionCategory> m_category;
    BudgetPeriode m_periode = BudgetPeriode::monthly;
    bool m_customDates = false;
    QDateTime m_start;
    QDateTime m_end;
    double m_alert = 80;
    bool m_busy = false;
    bool m_closing = false;
    bool m_picked = false;
    QStringList m_openingTexts;
    QList<qint64> m_prefillWallets;
    std::optional<qint64> m_prefillCategory;
    bool m_prefillDone = false;
    bool m_ownsTour = false;
    QString m_error;
    QString m_lastAmount;
    int m_lastAmountCursor = 0;

    DeskLabel* m_mode = nullptr;
    DeskLabel* m_title = nullptr;
    DeskStepBars* m_progress = nullptr;
    QStackedWidget* m_body = nullptr;
    DeskLabel* m_categoriesError = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_amount = nullptr;
    DeskLabel* m_currency = nullptr;
    QWidget* m_walletChip = nullptr;
    QVBoxLayout* m_walletSlot = nullptr;
    DeskLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    DeskLabel* m_categoryLabel = nullptr;
    QVBoxLayout* m_categorySlot = nullptr;
    QString m_walletChipText;
    QString m_categoryChipText;
    bool m_noWallets = false;
    DeskLabel* m_periodHeading = nullptr;
    DeskLabel* m_periodLine = nullptr;
    QList<QWidget*> m_periodCards;
    QWidget* m_customSection = nullptr;
    DeskLabel* m_customHeading = nullptr;
    QList<QWidget*> m_dateCards;
    DeskLabel* m_alertHeading = nullptr;
    DeskLabel* m_notifyAt = nullptr;
    DeskLabel* m_badge = nullptr;
    QSlider* m_slider = nullptr;
    DeskLabel* m_sliderCaption = nullptr;
    DeskLabel* m_info = nullptr;
    DeskLabel* m_stepPill = nullptr;
    DeskButton* m_main = nullptr;
    QWidget* m_busyLine = nullptr;
    DeskLabel* m_errorLabel = nullptr;
    std::vector<Subscription> m_subscriptions;
};

// Opens the wizard in a sheet at most 620 wide over `context`'s window; true after a save.
QCoro::Task<bool> openCreateBudgetScreen(QWidget* context, std::optional<Budget> budget = std::nullopt);
