/*
 * Gives inert answers to what home may ask of other features: the coroutines finish without
 * suspending and the widget builders return null. The provider at the end hands out this base
 * class unless it is overridden.
 */
#include "features/home/services/home_pages.h"

// Without the application's pages connected, home opens nothing rather than a
// stand-in page.
QCoro::Task<void> HomePages::showTransactionDetails(QWidget*, Transaction, QString, std::function<void()>,
                                                    std::function<void()>)
{
    // Neither `onDelete` nor `onEdit` runs here.
    co_return;
}

QCoro::Task<bool> HomePages::editTransaction(QWidget*, Transaction)
{
    co_return false;
}

QCoro::Task<std::optional<Wallet>> HomePages::addWallet(QWidget*)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<Goal>> HomePages::reserveForGoal(QWidget*, Goal)
{
    co_return std::nullopt;
}

QWidget* HomePages::appLockPromoBanner()
{
    return nullptr;
}

QWidget* HomePages::goalsStrip(bool)
{
    return nullptr;
}

// Empty because both strip builders above return null, which leaves nothing to load.
void HomePages::startStripLoads() {}

QWidget* HomePages::subscriptionsStrip(bool)
{
    return nullptr;
}

const Provider<std::shared_ptr<HomePages>> homePagesProvider([](Ref&) {
    return std::make_shared<HomePages>();
});
