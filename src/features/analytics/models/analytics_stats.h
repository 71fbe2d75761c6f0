#pragma once
// The figures of one period in one currency: money in and out, totals per
// category on each side, money out per wallet and the number of days with
// spending. Sums are exact to the currency's minor unit.
#include "features/analytics/models/category_total.h"
#include "features/analytics/utils/analytics_rows.h"

#include <QList>
#include <QString>
#include <optional>

class AnalyticsStats {
  public:
    double moneyIn = 0;
    double moneyOut = 0;
    QList<CategoryTotal> expenseCategories; // largest first
    QList<CategoryTotal> incomeCategories;  // largest first
    QList<WalletOutflow> outByWallet;       // in the order the names first occur
    int spendingDays = 0;

    // The statistics of `rows` (all in one currency), with line names in the
    // language of `languageCode` ("fr" or "en"). A row counts with the fee
    // that left with it; rows that move nothing count nowhere.
    static AnalyticsStats of(const TransactionRefs& rows, const QString& languageCode);
    static AnalyticsStats of(const QList<Transaction>& rows, const QString& languageCode);

    double net() const;
    // (in - out) / in as a percentage; nothing without money in.
    std::optional<double> savingsRate() const;
    // Money out per day with spending (at least one day).
    double averagePerSpendingDay() const;
    // The wallet lines, largest first.
    QList<WalletOutflow> walletsByAmount() const;

    bool operator==(const AnalyticsStats&) const = default;
};

// The label of the line that gathers outgoing transfers in that language.
QString outgoingTransfersLineName(const QString& languageCode);
// The fixed look of the outgoing-transfers line: a paper plane in blue.
CategoryVisual outgoingTransfersVisual();
