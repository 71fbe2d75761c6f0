#pragma once
// The sheet that exports the user's transactions of a chosen period to a CSV
// file: four period rows; a click fetches the transactions, keeps those of the
// period, asks where to save and writes the file (replacing what was there),
// then closes with "n transactions exported". While it works the chosen row
// spins and the others wait; an empty period or a failure shows a red line
// and leaves the sheet open for another try.
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/export_period.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class SheetOptionRow;

class ExportTransactionsSheet : public QWidget {
    Q_OBJECT
  public:
    // All of the user's transactions, by user id.
    using Fetch = std::function<QCoro::Task<QList<Transaction>>(qint64 userId)>;

    static constexpr ExportPeriod kPeriods[] = {ExportPeriod::thisMonth, ExportPeriod::lastThreeMonths,
                                                ExportPeriod::thisYear, ExportPeriod::all};

    // Opens the sheet over `context` and completes when it closes; the success
    // message shows over `context`'s window. Without `fetch`, the transaction
    // client fetches.
    static QCoro::Task<void> show(QWidget* context, Fetch fetch = {});

    explicit ExportTransactionsSheet(Fetch fetch, QWidget* parent = nullptr);

    QList<SheetOptionRow*> periodRows() const { return m_rows; }
    // The red line's text; empty when none.
    QString errorText() const;
    std::optional<ExportPeriod> exportingPeriod() const { return m_exporting; }
    // The message shown after a successful export of `count` transactions.
    static QString exportedMessage(bool french, int count);

    // Runs the export of `period` (what a click on its row starts); ignored while one runs.
    QCoro::Task<void> exportPeriod(ExportPeriod period);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void setExporting(std::optional<ExportPeriod> period);
    void setError(const QString& key);
    void retranslate();

    Fetch m_fetch;
    QList<SheetOptionRow*> m_rows;
    DeskLabel* m_error;
    QString m_errorKey;
    std::optional<ExportPeriod> m_exporting;
};
