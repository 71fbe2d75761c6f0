#pragma once
// The pages of other features that home opens: the details sheet and the
// edit page of a transaction, the add-wallet wizard, the goal allocation sheet, and the
// goals and subscriptions strips and the app-lock invitation shown on the
// dashboard. Those features connect their screens here (overrideWith or a
// subclass); until they do, home opens nothing and shows no strip.
#include "core/providers/provider_container.h"
#include "features/goals/models/goal.h"
#include "features/transactions/models/transaction.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class HomePages {
  public:
    virtual ~HomePages() = default;

    // The details sheet of a saved transaction over `context`; completes when it
    // has closed and the chosen action has run: `onEdit` at once, `onDelete`
    // after a yes.
    virtual QCoro::Task<void> showTransactionDetails(QWidget* context, Transaction transaction,
                                                     QString languageCode, std::function<void()> onDelete,
                                                     std::function<void()> onEdit);
    // Pushes the edit page on the router; true when the edit was saved.
    virtual QCoro::Task<bool> editTransaction(QWidget* context, Transaction transaction);
    // The add-wallet wizard in a sheet (at most 620 wide); the created wallet, if any.
    virtual QCoro::Task<std::optional<Wallet>> addWallet(QWidget* context);
    // The goal's allocation sheet in reserve mode, no wallet preselected; the
    // updated goal once money was set aside.
    virtual QCoro::Task<std::optional<Goal>> reserveForGoal(QWidget* context, Goal goal);

    // Starts the loads of the strips below with home's own: a strip asks only
    // once shown, and its first load would fall in the user's first steps.
    virtual void startStripLoads();
    // Dashboard pieces of other features; null shows nothing in their place.
    virtual QWidget* appLockPromoBanner();
    virtual QWidget* goalsStrip(bool amountsHidden);
    virtual QWidget* subscriptionsStrip(bool amountsHidden);
};

extern const Provider<std::shared_ptr<HomePages>> homePagesProvider;
