/*
 * Loads the home's wallets, today's transactions and user profile for the signed-in user, then
 * keeps them current from socket events. Initialisation finds the user, starts the loads whose
 * state has no data yet, and connects the socket handlers; most handlers patch the shared state at
 * once and the transaction ones also start a wallet reload. Results go into the provider
 * container, while the changed signal reports this object's own changes and those of the history
 * and files. Work that waits remembers its session number and a weak life token, and checks them
 * before it touches members or shared state again. Disposal cuts the signal connections and makes
 * late answers stop.
 */
#include "features/home/services/home_data_lifecycle.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/providers/provider_container.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/home/services/home_cache.h"
#include "features/home/services/home_services.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/services/wallet_socket_service.h"

namespace {
ProviderContainer& container()
{
    return ProviderContainer::current();
}

// The table of the stored language: English only for "en".
const TextTable& storedTable()
{
    std::optional<QString> code;
    // With no preferences store, or no language stored yet, the code stays empty, differs from
    // "en" and selects the French table.
    if (const auto& preferences = Platform::current().preferences)
        code = preferences->getString(LocalizationNotifier::kLanguageKey);
    return TextTables::table(code == u"en" ? AppLanguage::english : AppLanguage::french);
}

QString errorText(const std::exception_ptr& error)
{
    // Rethrowing lets the handlers pick the text by type. They are tried in order, so an
    // AppException gives its own message before the general what() text is considered.
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
} // namespace

HomeDataLifecycle::HomeDataLifecycle(std::shared_ptr<MessageHost> messenger, QObject* parent)
    : QObject(parent), m_messenger(std::move(messenger))
{
}

// Once this body ends the members are destroyed, m_alive among them, which expires the weak tokens
// held by coroutines that are still waiting.
HomeDataLifecycle::~HomeDataLifecycle()
{
    dispose();
}

QString HomeDataLifecycle::storedLanguageText(const QString& key, const QString& fallback)
{
    return storedTable().value(key, fallback);
}

void HomeDataLifecycle::initState()
{
    // A unique connection keeps a second call from delivering each change twice. It works because
    // the slot is a member function; Qt cannot compare lambdas this way.
    connect(&TransactionApiService::historyChanges(), &TransactionHistoryChanges::changed, this,
            &HomeDataLifecycle::onDataChanged, Qt::UniqueConnection);
    connect(&TransactionFileService::changes(), &TransactionFileChanges::changed, this,
            &HomeDataLifecycle::onDataChanged, Qt::UniqueConnection);
    startDetached(init());
}

// Runs once per session: a repeated call returns at once while the session it was initialised for
// is current, but a new session goes through the whole start again.
QCoro::Task<void> HomeDataLifecycle::init()
{
    if (m_initialized && SessionGeneration::isCurrent(m_session))
        co_return;
    // Both are taken before the wait, because afterwards this object may be destroyed or another
    // user signed in.
    const quint64 session = SessionGeneration::current();
    const std::weak_ptr<int> alive = m_alive;
    std::optional<qint64> userId;
    try {
        userId = co_await AuthStorageService().getUserId();
    } catch (...) {
        // An unreadable session is no session.
    }
    // The life token comes first, since no member may be read once it has expired.
    if (alive.expired() || !SessionGeneration::isCurrent(session))
        co_return;
    m_userId = userId;
    if (!userId) {
        // Left uninitialised, so a later retry goes through the whole start instead of returning
        // early.
        m_initialized = false;
        if (m_disposed)
            co_return;
        m_sessionUnreadable = true;
        emit changed();
        say(storedLanguageText(QStringLiteral("please_login_first"), QStringLiteral("Please login first")));
        co_return;
    }
    if (m_disposed)
        co_return;
    // These fields are set before the signal, so listeners that redraw on it see a finished state,
    // and before the sockets are connected, as their handlers ignore events until isLive() holds.
    m_initialized = true;
    m_session = session;
    m_sessionUnreadable = false;
    emit changed();
    // What the warm-up or the initialisation already brought is not fetched again.
    if (!container().read(walletsProvider).hasData())
        startLoadWallets();
    // Asked for separately from the wallets, whose load starts this one only after it succeeds; a
    // failed wallet request therefore does not hold back today's rows.
    if (!container().read(todayTransactionsProvider).hasData())
        startDetached(loadTodayTransactions());
    initWebSocket();
    startDetached(loadUserProfile());
}

// Needs the user id that init() stored. The services are shared instances that outlive this
// object, so the unique connections keep one handler per event when a new session comes through
// here again.
void HomeDataLifecycle::initWebSocket()
{
    if (!m_userId)
        return;
    WalletSocketService& wallets = WalletSocketService::instance();
    // This is the service's own connect, which takes the user id; the calls below it are QObject's
    // signal connections.
    wallets.connect(*m_userId);
    connect(&wallets, &WalletSocketService::onWalletCreated, this, &HomeDataLifecycle::onWalletCreated,
            Qt::UniqueConnection);
    connect(&wallets, &WalletSocketService::onWalletUpdated, this, &HomeDataLifecycle::onWalletUpdated,
            Qt::UniqueConnection);
    connect(&wallets, &WalletSocketService::onWalletDeleted, this, &HomeDataLifecycle::onWalletDeleted,
            Qt::UniqueConnection);

    TransactionSocketService& transactions = TransactionSocketService::instance();
    transactions.connect(*m_userId);
    connect(&transactions, &TransactionSocketService::onTransactionCreated, this,
            &HomeDataLifecycle::onTransactionCreated, Qt::UniqueConnection);
    connect(&transactions, &TransactionSocketService::onTransactionUpdated, this,
            &HomeDataLifecycle::onTransactionUpdated, Qt::UniqueConnection);
    connect(&transactions, &TransactionSocketService::onTransactionDeleted, this,
            &HomeDataLifecycle::onTransactionDeleted, Qt::UniqueConnection);
}

// The gate for socket events and the profile load: not disposed, initialised, and still in the
// session that initialised it. An event arriving after a sign-out is thus ignored.
bool HomeDataLifecycle::isLive() const
{
    return !m_disposed && m_initialized && SessionGeneration::isCurrent(m_session);
}

// The text is dropped without a trace when there is no messenger or its host is not shown, so
// callers need not check.
void HomeDataLifecycle::say(const QString& text) const
{
    if (m_messenger && m_messenger->isShown())
        m_messenger->show({.text = text});
}

void HomeDataLifecycle::startLoadWallets()
{
    startDetached(loadWallets(true));
}

void HomeDataLifecycle::refreshBudgetsSoon() const
{
    container().read(budgetLiveSyncProvider)->refreshSoon();
}

// Fetches the wallets and, if asked, starts today's rows after a success. A failure goes to the
// shared state first and becomes a message only when there are wallets on screen to show it over.
QCoro::Task<void> HomeDataLifecycle::loadWallets(bool withTransactions)
{
    if (!m_userId || !SessionGeneration::isCurrent(m_session))
        co_return;
    // Copied because the members may belong to another session, or be gone, by the time the answer
    // comes.
    const qint64 userId = *m_userId;
    const quint64 session = m_session;
    const std::weak_ptr<int> alive = m_alive;
    // Loading is announced only when there is nothing to show; a refresh keeps the present wallets
    // visible until the new ones arrive.
    if (!container().read(walletsProvider).hasData())
        container().notifier(walletsProvider)->setLoading();

    std::exception_ptr failure;
    try {
        QList<Wallet> wallets = co_await WalletService().getUserWallets(userId);
        // An answer for a page that has gone or a session that has ended is discarded here, before
        // it can overwrite another user's wallets.
        if (alive.expired() || m_disposed || !SessionGeneration::isCurrent(session))
            co_return;
        container().notifier(walletsProvider)->setWallets(std::move(wallets));
        if (withTransactions)
            startDetached(loadTodayTransactions());
        co_return;
    } catch (...) {
        // Kept for use after the handler, where the session check decides whether it may still be
        // recorded.
        failure = std::current_exception();
    }
    // The failure is recorded even once the page is gone, but never into another session.
    if (!SessionGeneration::isCurrent(session))
        co_return;
    try {
        // Up to the expiry test below, this path uses only locals and the container, because this
        // object may already be destroyed.
        container().notifier(walletsProvider)->setError();
        if (alive.expired() || m_disposed || !container().read(walletsProvider).hasData())
            co_return; // without wallets the page shows its load-error panel instead
        const QString key = QStringLiteral("error_loading_wallets");
        const TextTable& table = storedTable();
        // The table is already that of the stored language, so its one text fills both slots; the
        // English and French pair serves only when the key is missing.
        const ErrorFallback fallback =
            table.contains(key) ? ErrorFallback{table.value(key), table.value(key)}
                                : ErrorFallback{QStringLiteral("Error loading wallets"),
                                                QStringLiteral("Erreur lors du chargement des wallets")};
        const QString language = appLanguageCode(container().read(localizationProvider));
        say(AppErrorMapper::toUserMessage(failure, language, fallback));
    } catch (...) {
    }
}

// Fetches the user's transactions and keeps today's. Unlike the wallet load it shows no message: a
// failure is left as text in the shared state for the page to display.
QCoro::Task<void> HomeDataLifecycle::loadTodayTransactions()
{
    if (!m_userId || m_disposed || !SessionGeneration::isCurrent(m_session))
        co_return;
    const qint64 userId = *m_userId;
    const quint64 session = m_session;
    const std::weak_ptr<int> alive = m_alive;
    if (!container().read(todayTransactionsProvider).hasData())
        container().notifier(todayTransactionsProvider)->setLoading();

    std::exception_ptr failure;
    try {
        const QList<Transaction> rows = co_await TransactionApiService().getUserTransactions(userId);
        if (alive.expired() || m_disposed || !SessionGeneration::isCurrent(session))
            co_return;
        container().notifier(todayTransactionsProvider)->setTransactions(todayTransactionsOf(rows));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!SessionGeneration::isCurrent(session))
        co_return;
    try {
        // Reached even when the page is gone, so that the state does not stay at loading; it
        // touches no member.
        container().notifier(todayTransactionsProvider)->setError(errorText(failure));
    } catch (...) {
    }
}

// Refreshes the profile in the background. Either call failing ends the load without a message,
// and the platform update runs first, so its failure also skips the fetch.
QCoro::Task<void> HomeDataLifecycle::loadUserProfile()
{
    if (!m_userId || !isLive())
        co_return;
    const qint64 userId = *m_userId;
    const quint64 session = m_session;
    const std::weak_ptr<int> alive = m_alive;
    try {
        // The shared pointer held here keeps the service alive across both waits.
        const std::shared_ptr<AuthService> account = container().read(authServiceProvider);
        co_await account->updatePlatform();
        const User user = co_await account->getUserById(userId);
        if (alive.expired() || m_disposed || !SessionGeneration::isCurrent(session))
            co_return;
        container().notifier(userProfileProvider)->setUser(user);
        // The session captured at the start is passed on, so the cache write is refused if that
        // session has ended by then.
        cacheUserProfile(user, session);
        emit changed();
    } catch (...) {
        // The profile shown (the cached one, if any) stays.
    }
}

// Without a user or with an ended session the whole start is repeated; otherwise only the wallets
// are reloaded, and today's rows follow if that succeeds.
QCoro::Task<void> HomeDataLifecycle::retryLoad()
{
    if (!m_userId || !SessionGeneration::isCurrent(m_session)) {
        // Cleared and signalled before the wait so the page can leave its session error at once;
        // init() sets it again if there is still no user.
        m_sessionUnreadable = false;
        emit changed();
        co_await init();
        co_return;
    }
    co_await loadWallets(true);
}

// May be called more than once, as the destructor calls it too. The flag goes up before the
// disconnections, and loads still waiting see it when they resume.
void HomeDataLifecycle::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // A null signal and slot remove every connection from that sender to this object; the shared
    // services themselves keep running for others.
    disconnect(&WalletSocketService::instance(), nullptr, this, nullptr);
    disconnect(&TransactionSocketService::instance(), nullptr, this, nullptr);
    disconnect(&TransactionApiService::historyChanges(), nullptr, this, nullptr);
    disconnect(&TransactionFileService::changes(), nullptr, this, nullptr);
}

// Asks only that the object is not disposed, so history and file changes are passed on even before
// a user is known.
void HomeDataLifecycle::onDataChanged()
{
    if (!m_disposed)
        emit changed();
}

// Puts the row into today's list at once, then reloads the wallets, since the new row may have
// changed a balance. That reload also fetches today's rows again, so the server's list replaces
// this early entry.
void HomeDataLifecycle::onTransactionCreated(const Transaction& transaction)
{
    if (!isLive())
        return;
    try {
        // Goes through the pending-entry matching, so a submission's echo counts once.
        if (isTodayTransaction(transaction))
            container().notifier(todayTransactionsProvider)->addTransaction(transaction);
        startLoadWallets();
        refreshBudgetsSoon();
        container().read(homeServicesProvider)->invalidateUnreadCount();
    } catch (...) {
    }
}

// An edit can move a row into or out of today. One redated from today to yesterday fails the date
// test and is removed by id, instead of staying in the list with its old values.
void HomeDataLifecycle::onTransactionUpdated(const Transaction& transaction)
{
    if (!isLive())
        return;
    try {
        const auto today = container().notifier(todayTransactionsProvider);
        if (isTodayTransaction(transaction))
            today->updateTransaction(transaction);
        else
            today->removeTransaction(transaction.id);
        startLoadWallets();
        refreshBudgetsSoon();
    } catch (...) {
    }
}

void HomeDataLifecycle::onTransactionDeleted(qint64 transactionId)
{
    if (!isLive())
        return;
    try {
        container().notifier(todayTransactionsProvider)->removeTransaction(transactionId);
        // Dropped from the cached history as well, so the deleted row does not come back when a
        // page or a later start reads the cache.
        TransactionApiService::forgetCachedTransaction(transactionId);
        startLoadWallets();
        refreshBudgetsSoon();
    } catch (...) {
    }
}

void HomeDataLifecycle::onWalletCreated(const Wallet& wallet)
{
    if (!isLive())
        return;
    try {
        container().notifier(walletsProvider)->addWallet(wallet);
        const QString body =
            storedLanguageText(QStringLiteral("wallet_created_body"),
                               QStringLiteral("Your wallet \"{walletName}\" has been created successfully!"));
        const QString title =
            storedLanguageText(QStringLiteral("wallet_created_title"), QStringLiteral("Wallet Created"));
        // The body still holds its {walletName} mark here; the name travels beside it as a
        // separate argument, whereas the deletion handler fills the mark in itself.
        container().read(homeServicesProvider)->showWalletCreatedNotification(body, title, wallet.name);
    } catch (...) {
    }
}

void HomeDataLifecycle::onWalletUpdated(const Wallet& wallet)
{
    if (!isLive())
        return;
    try {
        container().notifier(walletsProvider)->updateWallet(wallet);
    } catch (...) {
    }
}

// Removes the wallet and announces it by name. The event carries only an id, so the name has to be
// found in the list before the removal.
void HomeDataLifecycle::onWalletDeleted(qint64 walletId)
{
    if (!isLive())
        return;
    try {
        const auto wallets = container().notifier(walletsProvider);
        std::optional<QString> name;
        for (const Wallet& wallet : wallets->state().wallets) {
            if (wallet.id == walletId) {
                name = wallet.name;
                break;
            }
        }
        wallets->removeWallet(walletId);
        // An id that was not in the list gives no notification. If wallet 7 is deleted and the
        // event comes twice, the second finds no name and stays silent.
        if (!name)
            return;
        QString body = storedLanguageText(QStringLiteral("wallet_deleted_body"),
                                          QStringLiteral("Your wallet \"{walletName}\" has been deleted!"));
        body.replace(QStringLiteral("{walletName}"), *name);
        const QString title =
            storedLanguageText(QStringLiteral("wallet_deleted_title"), QStringLiteral("Wallet Deleted"));
        container().read(homeServicesProvider)->showWalletDeletedNotification(body, title);
    } catch (...) {
    }
}
