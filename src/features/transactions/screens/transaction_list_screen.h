#pragma once
// The transactions of one month (or of all months), grouped by day with a net
// per currency, optionally limited to one wallet, with the month's money in
// and out above the list. Rows open the details sheet (edit, delete) and can be
// swiped away to delete. Kept current by the transaction channel and the
// attachment changes. The month picker and the calendar sheet choose the month
// and show one day's summary.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/wallet_month_totals.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class DeskButton;
class AmountText;
class DeskLabel;
class DeskLoadError;
class FlowLayout;
class QHBoxLayout;
class QListView;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class TransactionEntriesModel;

class TransactionListScreen : public QWidget {
    Q_OBJECT
  public:
    explicit TransactionListScreen(std::optional<qint64> walletId = std::nullopt, QWidget* parent = nullptr);
    ~TransactionListScreen() override;

    // The planned operations card shown over the list (for the current month
    // or all months): the recurring-rules feature installs its builder.
    using UpcomingCardBuilder = std::function<QWidget*(std::optional<qint64> walletId, QWidget* parent)>;
    static void setUpcomingCardBuilder(UpcomingCardBuilder builder);

    QCoro::Task<void> loadTransactions();
    void selectWallet(std::optional<qint64> walletId);
    // Month picker: none = every month; a date = that date's month.
    void chooseMonth(std::optional<QDate> month);
    // Calendar: pages the month shown by `delta` months; picks a day.
    void pageCalendar(int delta);
    void selectCalendarDay(const QDate& day);
    QCoro::Task<void> showMonthPicker();
    QCoro::Task<void> showCalendar();
    // A row swiped away: asks, then deletes; the row comes back when the
    // user says no or the delete fails.
    QCoro::Task<void> swipeToDelete(qint64 id);
    QCoro::Task<void> deleteTransaction(qint64 id);
    void openDetails(const Transaction& transaction);

    // What the page holds and shows.
    const QList<Transaction>& allTransactions() const { return m_all; }
    const QList<Transaction>& visibleTransactions() const { return m_visible; }
    bool isListLoading() const { return m_listLoading; }
    std::optional<QDate> monthFilter() const { return m_month; }
    QDate calendarDay() const { return m_calendarDay; }
    std::optional<qint64> walletFilter() const { return m_wallet; }
    QString monthPillText() const;
    QStringList incomeLines() const { return m_incomeLines; }
    QStringList spentLines() const { return m_spentLines; }
    QString emptyTitle() const;
    QString walletCardBalance() const;
    bool showsWalletChips() const;
    bool showsWalletCard() const;
    bool showsUpcomingCard() const;
    QString bodyState() const; // "loading", "list", "empty" or "error"
    // The failure shown in place of the list (nothing to show and the load failed), with its retry.
    DeskLoadError* loadError() const { return m_loadErrorView; }
    QListView* list() const { return m_list; }
    TransactionEntriesModel* entries() const { return m_model; }

    // The calendar of the month shown.
    QDate calendarMonth() const;
    QList<std::optional<QDate>> calendarCells() const;
    bool hasTransactionsOn(const QDate& day) const;
    QList<Transaction> transactionsOn(const QDate& day) const;
    QString calendarHeading() const;
    // The selected day's totals per currency, over the visible rows.
    CurrencyTotals calendarRevenues() const;
    CurrencyTotals calendarExpenses() const;
    // Absent while a wallet is filtered.
    std::optional<CurrencyTotals> calendarInternalTransfers() const;
    // The month picker's entries: none first (all), then the last 24 months.
    QList<std::optional<QDate>> monthPickerEntries() const;

  private:
    bool isFrench() const;
    QString languageCode() const;
    QString monthLabel(const QDate& month) const;
    static QString amountLine(const QString& sign, const QString& currency, double amount, bool hidden);
    QCoro::Task<void> init();
    void retryLoad();
    void initWebSocket();
    QCoro::Task<void> ensureWalletsLoaded();
    void upsert(const Transaction& transaction);
    void applyFilters();
    bool shouldInclude(const Transaction& transaction) const;
    void render();
    void renderHeader();
    void renderWallets();
    void updateWalletCard();
    void renderEntries();
    std::optional<Wallet> findWallet() const;
    QDate today() const;

    QList<Transaction> m_all;
    QList<Transaction> m_visible;
    bool m_listLoading = true;
    std::exception_ptr m_loadFailure; // the last load's, while it left nothing to show
    std::optional<QDate> m_month;
    QDate m_calendarDay;
    std::optional<qint64> m_wallet;
    std::optional<qint64> m_userId;
    QSet<qint64> m_swiped;
    QSet<qint64> m_deleting;
    bool m_hidden = false;
    bool m_tourAsked = false;
    QStringList m_incomeLines;
    QStringList m_spentLines;
    QList<QMetaObject::Connection> m_live;

    QPushButton* m_monthPill = nullptr;
    QString m_chipsKey;
    QWidget* m_chips = nullptr;
    FlowLayout* m_chipsLine = nullptr;
    QWidget* m_walletCard = nullptr;
    QHBoxLayout* m_walletIconSlot = nullptr;
    QString m_walletIconKey;
    DeskLabel* m_walletName = nullptr;
    AmountText* m_walletBalance = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_empty = nullptr;
    DeskLoadError* m_loadErrorView = nullptr;
    DeskLabel* m_emptyTitle = nullptr;
    DeskLabel* m_emptyHint = nullptr;
    QVBoxLayout* m_emptyUpcomingSlot = nullptr;
    QWidget* m_summary = nullptr;
    AmountText* m_incomeValues = nullptr;
    AmountText* m_spentValues = nullptr;
    DeskLabel* m_incomeLabel = nullptr;
    DeskLabel* m_spentLabel = nullptr;
    QListView* m_list = nullptr;
    TransactionEntriesModel* m_model = nullptr;
    std::vector<Subscription> m_subscriptions;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Pushes the list of one wallet as a plain page over the current one (the
// wallet details sheet's "View transactions"); completes when it has closed.
QCoro::Task<void> openTransactionListScreen(qint64 walletId);
