#pragma once
// The home slot of the main navigation: the desktop dashboard of balances,
// the month, today, recent transactions and accounts, or in its place a
// loading placeholder, a load-error panel or the first-wallet panel. It owns
// the home's data lifecycle and redraws from the shared state whenever the
// wallets, today's rows, the goals, the history or a setting change. Its
// actions open a transaction's details (with edit and delete), the
// transactions page, the add-wallet wizard and the home widgets sheet.
#include "core/providers/subscription.h"
#include "features/home/utils/day_summary.h"
#include "features/home/utils/desk_summary.h"
#include "features/transactions/models/transaction.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class HomeDataLifecycle;
class MessageHost;
class QScrollArea;
class QVBoxLayout;

class HomeScreen : public QWidget {
    Q_OBJECT
  public:
    enum class Content { none, sessionError, skeleton, loadError, noWallets, dashboard };

    explicit HomeScreen(QWidget* parent = nullptr);
    ~HomeScreen() override;

    Content content() const { return m_content; }
    // The figures of the dashboard as last drawn.
    const DeskSummary& summary() const { return m_summary; }
    const QList<DayTotals>& dayTotals() const { return m_dayTotals; }
    HomeDataLifecycle* lifecycle() const { return m_lifecycle; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // What is drawn now: the dashboard or the panel in its place.
    QWidget* overview() const { return m_overview; }
    // Whether this home holds the home tour's keys.
    bool holdsTourKeys() const { return m_tourKeys; }
    // Redraws now instead of on the next turn of the event loop.
    void redrawNow();

    // At most eight rows, today's and the cached older ones, newest first.
    QList<Transaction> homeTransactions(const QList<Transaction>& today) const;
    void openTransactions(std::optional<qint64> walletId = std::nullopt);
    // A pending row only says to wait; any other opens its details sheet.
    void showTransactionDetails(const Transaction& transaction);
    // Waits for the server; then reloads today's rows and the wallets. Never fails.
    QCoro::Task<void> deleteTransaction(qint64 id);
    QCoro::Task<void> navigateToEditTransaction(Transaction transaction);
    QCoro::Task<void> addNewWallet();
    QCoro::Task<void> showHomeWidgetsSheet();
    void openQuickAdd();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void scheduleRedraw();
    void redraw();
    QWidget* buildDesktopOverview(bool french, bool dark);
    QWidget* buildDashboard(bool french, bool dark);
    QWidget* buildLoadErrorState(const QString& english, const QString& french);
    QWidget* buildNoWalletsState();
    QWidget* buildOfflineLine(bool french);
    QWidget* buildSkeleton();
    QWidget* buildTransactionsError(bool french);
    QWidget* buildDesktopBalance(bool french, bool dark);
    QWidget* buildDesktopMonth(bool french, bool dark);
    QWidget* buildDesktopToday(bool french, bool dark);
    QWidget* buildDesktopAccounts(bool french, bool dark);
    QWidget* buildDesktopTransactions(bool french, bool dark);
    QWidget* buildDesktopTransactionRow(const Transaction& transaction, bool french, bool dark);
    // The user's cached history (else the recent rows), asked of the server
    // once when the cache holds none.
    QList<Transaction> deskHistory();
    // A page in front of home: its redraws wait until it shows again.
    bool coveredByPage() const;
    std::optional<qint64> homeUser() const;
    QString money(double amount, const QString& currency, bool sign = false) const;
    bool amountsHidden() const;
    QString languageCode() const;

    HomeDataLifecycle* m_lifecycle;
    std::shared_ptr<MessageHost> m_messages;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_overview = nullptr;
    Content m_content = Content::none;
    DeskSummary m_summary;
    QList<DayTotals> m_dayTotals;
    // No operation could be read: the month's figures would say "nothing" where they know nothing.
    bool m_historyUnread = false;
    bool m_redrawPending = false;
    bool m_historyRequested = false;
    bool m_dashboardRevealed = false;
    bool m_tourKeys = false;
    std::vector<Subscription> m_subscriptions;
    QSet<qint64> m_deleting; // rows whose deletion is on its way
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
