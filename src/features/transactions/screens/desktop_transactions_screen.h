#pragma once
// The desktop page of the user's whole history: the count of shown operations,
// filters (free text, period, kind, wallet), the totals of what is shown, and
// the table of operations grouped by day, whose rows open the details sheet
// (edit, delete). It opens on the cached history, fetches the full list and
// follows the history's change stream.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/desktop_history.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>
#include <vector>

class AmountText;
class DeskLabel;
class QLineEdit;
class QStackedLayout;
class HistoryTable;
class TransactionEntriesModel;
class HistoryFilterMenu;
class DeskButton;
class DeskEmpty;

class DesktopTransactionsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit DesktopTransactionsScreen(std::optional<qint64> walletId = std::nullopt,
                                       QWidget* parent = nullptr);
    ~DesktopTransactionsScreen() override;

    // Reloads the history: cache first, then the server.
    QCoro::Task<void> load();
    void retry();
    void resetFilters();
    bool filtersActive() const { return currentFilter().active(); }
    void setPeriod(HistoryPeriod period);
    void setKind(HistoryKind kind);
    // A negative id clears the wallet filter.
    void setWalletFilter(qint64 walletId);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    HistoryFilter currentFilter() const;
    // The number of operations the table shows.
    qsizetype shownCount() const { return m_shown.size(); }

    // What the user sees.
    QString countText() const;
    QString moneyInText() const;
    QString moneyOutText() const;
    QString netText() const;
    QColor netColor(bool dark) const;
    QLineEdit* searchField() const { return m_search; }
    HistoryTable* table() const { return m_table; }
    TransactionEntriesModel* entries() const { return m_model; }
    DeskEmpty* emptyView() const { return m_empty; }
    DeskEmpty* errorView() const { return m_errorView; }
    DeskButton* resetButton() const { return m_reset; }
    // The widget the table panel shows now.
    QWidget* shownBody() const;
    HistoryFilterMenu* periodMenu() const { return m_periodMenu; }
    HistoryFilterMenu* kindMenu() const { return m_kindMenu; }
    HistoryFilterMenu* walletMenu() const { return m_walletMenu; }

    // Opens the row's details sheet (or says that a pending row is being saved).
    void openDetails(const Transaction& transaction);
    QCoro::Task<void> deleteTransaction(qint64 id);
    QCoro::Task<void> edit(Transaction transaction);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QString languageCode() const;
    bool isFrench() const { return languageCode() == u"fr"; }
    QString text(const char* key) const;
    void render();
    void showPlaceholders();
    void renderMenus();
    void renderEntries();
    void showMoney(AmountText* value, double amount, const QString& sign) const;
    void followHistory(qint64 userId);

    std::optional<qint64> m_userId;
    QList<Transaction> m_history;
    QList<int> m_shown; // positions in m_history, display order
    HistoryTotals m_totals;
    HistoryIndex m_index;
    bool m_loading = true;
    bool m_loadedOnce = false;
    std::optional<QString> m_error;
    HistoryPeriod m_period = HistoryPeriod::all;
    HistoryKind m_kind = HistoryKind::all;
    std::optional<qint64> m_wallet;
    bool m_hidden = false;
    bool m_tourAsked = false;
    QMetaObject::Connection m_historyConnection;
    QSet<qint64> m_deleting;

    DeskLabel* m_title = nullptr;
    DeskLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_clear = nullptr;
    HistoryFilterMenu* m_periodMenu = nullptr;
    HistoryFilterMenu* m_kindMenu = nullptr;
    HistoryFilterMenu* m_walletMenu = nullptr;
    DeskButton* m_reset = nullptr;
    QStackedLayout* m_totalsStack = nullptr;
    QWidget* m_totalsPanel = nullptr;
    QWidget* m_totalsSkeleton = nullptr;
    DeskLabel* m_inLabel = nullptr;
    DeskLabel* m_outLabel = nullptr;
    DeskLabel* m_netLabel = nullptr;
    AmountText* m_inValue = nullptr;
    AmountText* m_outValue = nullptr;
    AmountText* m_netValue = nullptr;
    QList<DeskLabel*> m_columnLabels;
    QStackedLayout* m_bodyStack = nullptr;
    QWidget* m_skeleton = nullptr;
    bool m_drawn = false;
    DeskEmpty* m_errorView = nullptr;
    DeskEmpty* m_empty = nullptr;
    HistoryTable* m_table = nullptr;
    TransactionEntriesModel* m_model = nullptr;
    std::vector<Subscription> m_subscriptions;
};

// The filter controls of the toolbar: an icon, the chosen option's label and
// a chevron; a click, or Enter, Space or Down from the keyboard, lists the
// options, the chosen one checked.
class HistoryFilterMenu : public QWidget {
    Q_OBJECT
  public:
    HistoryFilterMenu(const QString& icon, QWidget* parent = nullptr);
    // Options in order: value and label.
    void setOptions(QList<QPair<qint64, QString>> options, qint64 current, bool active);
    QString label() const;
    bool isActive() const { return m_active; }
    qint64 current() const { return m_current; }
    const QList<QPair<qint64, QString>>& options() const { return m_options; }
    std::function<void(qint64)> onChosen;
    void open();

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString m_icon;
    QList<QPair<qint64, QString>> m_options;
    qint64 m_current = 0;
    bool m_active = false;
};
