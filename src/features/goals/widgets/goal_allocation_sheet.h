#pragma once
// The sheet that sets money of one wallet aside for a goal (reserve) or makes
// money reserved for it free again (release). No money moves: the server
// records the reservation, and the sheet closes with the goal it returns.
#include "core/providers/async_value.h"
#include "core/providers/subscription.h"
#include "features/goals/models/goal.h"
#include "features/goals/models/wallet_availability.h"
#include "ui/kit/desk_sheet_frame.h"
#include "ui/kit/unsaved_input.h"
#include "ui/widgets/deferred_render.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class DeskButton;
class DeskLabel;
class GoalAmountField;
class QLineEdit;
class QVBoxLayout;

// 0 for 0 or less; whole units for MGA (any case), else cents; always rounded down.
double roundDownFor(const QString& currency, double amount);

class GoalAllocationSheet : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    struct Option {
        qint64 walletId = 0;
        QString name;
        std::optional<QString> icon;
        // Free money (reserve) or money reserved for the goal here (release).
        double amount = 0;
    };

    GoalAllocationSheet(Goal goal, bool release, std::optional<qint64> initialWalletId,
                        QWidget* parent = nullptr);

    // The options of the mode, largest amount first.
    QList<Option> options() const;
    // The option used for limits and chips, after the selection rule.
    std::optional<Option> selectedOption() const;
    std::optional<qint64> selectedWalletId() const { return m_selected; }
    // The wallet ids of the rows shown, in order.
    QList<qint64> shownWalletIds() const { return m_shownIds; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool isBusy() const { return m_busy; }
    // An amount or a note typed, or a wallet picked, and not sent yet.
    bool holdsUnsavedInput() const override;
    DeskSheetFrame* frame() const { return m_frame; }
    GoalAmountField* amountField() const { return m_amount; }
    QLineEdit* noteField() const { return m_note; }
    DeskButton* submitButton() const { return m_submit; }
    // The texts of the quick-amount chips shown.
    QStringList chipLabels() const;

    void selectWallet(qint64 walletId);
    void showAll();
    // Fills the field as the chip of that label does.
    void useChip(const QString& label);
    void submit();
    // Where the goal returned by a successful request is put before the sheet closes.
    void setResultSlot(std::shared_ptr<std::optional<Goal>> slot) { m_result = std::move(slot); }

  private:
    struct Chip {
        QString label;
        double value;
    };
    Goal currentGoal() const;
    QString language() const;
    bool hidden() const;
    QString money(double value) const;
    QList<Chip> chips() const;
    void scheduleRender() { m_render.schedule(); }
    void render();
    void updateAmountState();
    QCoro::Task<void> send(qint64 walletId, double amount, std::optional<QString> note);

    Goal m_goal;
    bool m_release;
    std::optional<qint64> m_selected;
    bool m_busy = false;
    bool m_showAll = false;
    bool m_walletPicked = false;
    std::optional<QString> m_error;
    DeferredRender m_render{this, [this] { render(); }};
    AsyncValue<QList<WalletAvailability>> m_availability = AsyncValue<QList<WalletAvailability>>::loading();
    std::optional<QList<WalletAvailability>> m_lastAvailability;
    QList<qint64> m_shownIds;
    std::shared_ptr<std::optional<Goal>> m_result;

    DeskSheetFrame* m_frame;
    QWidget* m_dynamic;
    QVBoxLayout* m_dynamicLayout;
    QWidget* m_form;
    QWidget* m_chips;
    QVBoxLayout* m_chipsLayout;
    GoalAmountField* m_amount;
    DeskLabel* m_amountLabel;
    DeskLabel* m_currency;
    QLineEdit* m_note;
    DeskLabel* m_errorLine;
    DeskButton* m_submit;
    Subscription m_goals;
    Subscription m_availabilityListener;
    Subscription m_language;
    Subscription m_hideAmounts;
};

// Opens the sheet over `context`; completes with the goal the server returned
// after a reservation or release, or nothing when the sheet was closed.
QCoro::Task<std::optional<Goal>>
showGoalAllocationSheet(QWidget* context, const Goal& goal, bool release,
                        std::optional<qint64> initialWalletId = std::nullopt);
