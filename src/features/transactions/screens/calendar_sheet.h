#pragma once
// The calendar of the transaction list: the month shown as a grid of days
// (a dot under the days with visible rows), paging from month to month, and
// the selected day's money in, money out and internal transfers per
// currency. It reads and writes the list page's state and rebuilds itself
// after each tap.
#include "features/transactions/utils/wallet_month_totals.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TransactionListScreen;

class CalendarSheet : public QWidget {
    Q_OBJECT
  public:
    explicit CalendarSheet(TransactionListScreen* screen, QWidget* parent = nullptr);

  private:
    void rebuild();
    void addMonthRow(bool french);
    void addGrid(bool french);
    void addSummary(bool french);
    void addSummaryRow(const QString& label, const CurrencyTotals& totals, const QString& icon,
                       const QColor& accent, const QColor& amountColor);
    void page(int delta);
    void pick(const QDate& day);

    QPointer<TransactionListScreen> m_screen;
    QVBoxLayout* m_body;
};
