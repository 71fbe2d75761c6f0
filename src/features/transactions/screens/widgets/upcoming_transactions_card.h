#pragma once
// The planned one-time operations still to come, for one wallet (as sender
// or receiver) or for all: a header with their count, a note that they are
// not in the balances yet, and the first three. The header and the rows open
// the planned-only list of recurring operations. The card takes no space
// while the list has not loaded, after a failed load, or when nothing is planned.
#include "features/transactions/models/recurring_transaction.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class DeskLabel;
class RecurringRulesWatch;
class UpcomingTransactionRow;
class QVBoxLayout;

class UpcomingTransactionsCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShownRows = 3;

    explicit UpcomingTransactionsCard(std::optional<qint64> walletId = std::nullopt,
                                      QWidget* parent = nullptr);
    ~UpcomingTransactionsCard() override;

    // The planned operations the card counts, soonest first.
    QList<RecurringTransaction> planned() const;
    int badgeCount() const;
    QList<UpcomingTransactionRow*> rows() const { return m_rows; }
    QWidget* header() const { return m_header; }
    // Replaces what the header and rows open (by default the planned-only
    // list, pushed on the router).
    void setOnOpen(std::function<void()> onOpen) { m_onOpen = std::move(onOpen); }
    // Pushes the planned-only recurring list as a page.
    static void openPlannedList();

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void render();
    void open();

    std::optional<qint64> m_walletId;
    std::function<void()> m_onOpen;
    QWidget* m_header;
    DeskLabel* m_title;
    DeskLabel* m_badge;
    DeskLabel* m_seeAll;
    DeskLabel* m_note;
    QVBoxLayout* m_rowsBox;
    QList<UpcomingTransactionRow*> m_rows;
    std::unique_ptr<RecurringRulesWatch> m_watch;
    class Subscriptions;
    std::unique_ptr<Subscriptions> m_subscriptions;
};
