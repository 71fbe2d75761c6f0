#pragma once
// The five-step wizard that creates a savings goal or edits one: kind, name
// and icon, target and currency, optional deadline, then a summary with a
// note and, for a new goal, an optional first reservation from one wallet.
// It talks to the server only through the goals notifier; on success it
// closes (edit) or gives way to the new goal's page (create).
#include "core/providers/async_value.h"
#include "core/providers/subscription.h"
#include "features/goals/models/goal.h"
#include "features/goals/models/wallet_availability.h"
#include "ui/kit/unsaved_input.h"
#include "ui/widgets/deferred_render.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class DeskPlainIconButton;
class DeskStepBars;
class GoalAmountField;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

class GoalFormScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    static constexpr int kSteps = 5;

    explicit GoalFormScreen(std::optional<Goal> initial = std::nullopt, QWidget* parent = nullptr);
    ~GoalFormScreen() override;

    // Shows the form in a sheet over `context`; completes when the sheet has
    // closed or given way to the new goal's page.
    static QCoro::Task<void> open(QWidget* context, std::optional<Goal> initial);

    // The quick deadlines from `today`: 3, 6, 12 and 24 months on (a day the
    // month lacks carries into the next), then the end of the year.
    static QList<QDate> quickDeadlines(const QDate& today);
    // The same day number `months` later; a day the month lacks carries over.
    static QDate addMonthsCarrying(const QDate& date, int months);

    bool isEditing() const { return m_initial.has_value(); }
    int step() const { return m_step; }
    std::optional<GoalKind> kind() const { return m_kind; }
    // The icon key that would be sent.
    QString effectiveIconKey() const;
    QString currency() const { return m_currency; }
    QStringList currencyChoices() const { return m_choices; }
    std::optional<QDate> deadline() const { return m_deadline; }
    std::optional<qint64> firstWalletId() const { return m_firstWallet; }
    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_error.value_or(QString()); }
    double target() const;
    double remaining() const;
    // Whether the current step lets the user go on.
    bool canContinue() const;
    // Typed or picked by the user, not the goal it opened with.
    bool holdsUnsavedInput() const override;

    QLineEdit* nameField() const { return m_name; }
    GoalAmountField* targetField() const { return m_target; }
    QLineEdit* noteField() const { return m_note; }
    GoalAmountField* firstAmountField() const { return m_firstAmount; }
    DeskButton* mainButton() const { return m_main; }
    QWidget* backButton() const;
    // The wallets the first reservation offers, in order.
    QList<WalletAvailability> offeredWallets() const;
    // The first reservation's chip label, or empty when none shows.
    QString firstReservationChipLabel() const;
    bool firstAmountTooMuch() const;
    QString firstReservationWarning() const;

    void pickKind(GoalKind kind);
    void pickIcon(const QString& key);
    void pickSuggestion(const QString& name);
    void pickCurrency(const QString& code);
    void setDeadline(std::optional<QDate> deadline);
    void chooseFirstWallet(qint64 walletId);
    void useFirstReservationChip();
    void next();
    void back();
    void goTo(int step);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QString language() const;
    bool hidden() const;
    QString money(double value) const;
    void scheduleRender() { m_render.schedule(); }
    void render();
    void renderKindStep();
    void renderNameStep();
    void renderAmountStep();
    void renderDeadlineStep();
    void renderSummaryStep();
    void renderFirstReservation();
    void updateFirstReservationState();
    QWidget* monthlyPreview(double figure, int months);
    void followAvailability();
    bool closeRequested();
    QCoro::Task<void> loadDevises();
    QCoro::Task<void> pickDate();
    QCoro::Task<void> submit();
    QVariantList input() const;

    std::optional<Goal> m_initial;
    int m_step = 0;
    std::optional<GoalKind> m_kind;
    std::optional<QString> m_iconKey;
    QString m_currency = QStringLiteral("MGA");
    QStringList m_choices{QStringLiteral("MGA")};
    std::optional<QDate> m_deadline;
    std::optional<qint64> m_firstWallet;
    bool m_busy = false;
    QVariantList m_openingInput;
    std::optional<QString> m_error;
    DeferredRender m_render{this, [this] { render(); }};
    bool m_started = false;
    AsyncValue<QList<WalletAvailability>> m_availability = AsyncValue<QList<WalletAvailability>>::loading();
    bool m_followingAvailability = false;

    DeskLabel* m_title;
    DeskPlainIconButton* m_back;
    DeskPlainIconButton* m_backArrow;
    DeskStepBars* m_strip;
    QStackedWidget* m_pages;
    QList<DeskLabel*> m_stepTitles;
    QList<DeskLabel*> m_stepSubtitles;
    QVBoxLayout* m_kindHolder;
    QVBoxLayout* m_nameBadgeHolder;
    QVBoxLayout* m_suggestionsHolder;
    DeskLabel* m_iconLabel;
    QVBoxLayout* m_iconsHolder;
    DeskLabel* m_targetCurrency;
    QVBoxLayout* m_currencyHolder;
    QVBoxLayout* m_deadlineHolder;
    QVBoxLayout* m_summaryHolder;
    QVBoxLayout* m_firstTopHolder;
    QWidget* m_firstAmountRow;
    DeskLabel* m_firstCurrency;
    QVBoxLayout* m_firstChipHolder;
    DeskLabel* m_firstWarning;
    QLineEdit* m_name;
    GoalAmountField* m_target;
    QLineEdit* m_note;
    GoalAmountField* m_firstAmount;
    DeskLabel* m_errorLabel;
    DeskButton* m_main;

    Subscription m_language;
    Subscription m_hideAmounts;
    Subscription m_availabilityListener;
};
