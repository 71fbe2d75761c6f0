#include "features/analytics/models/analytics_stats.h"

#include "core/utils/minor_units.h"
#include "features/analytics/utils/analytics_rows.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString kNoWalletName = QStringLiteral("\u2014");

// The lines of one side, keyed by their name, summed in minor units.
class LineTotals {
  public:
    explicit LineTotals(int decimals) : m_decimals(decimals) {}

    // The sum of the line `name`; `visual` makes it on first sight.
    template <typename MakeVisual> MinorUnitSum& line(const QString& name, MakeVisual&& visual)
    {
        const auto found = m_index.constFind(name);
        if (found != m_index.constEnd())
            return m_lines[*found].sum;
        m_index.insert(name, m_lines.size());
        m_lines.push_back({name, visual(), MinorUnitSum(m_decimals)});
        return m_lines.back().sum;
    }

    QList<CategoryTotal> sorted() const
    {
        QList<CategoryTotal> totals;
        totals.reserve(qsizetype(m_lines.size()));
        for (const Line& line : m_lines)
            totals.append({line.name, line.sum.value(), line.visual});
        std::stable_sort(totals.begin(), totals.end(),
                         [](const CategoryTotal& a, const CategoryTotal& b) { return a.amount > b.amount; });
        return totals;
    }

  private:
    struct Line {
        QString name;
        CategoryVisual visual;
        MinorUnitSum sum;
    };
    int m_decimals;
    std::vector<Line> m_lines;
    QHash<QString, qsizetype> m_index;
};
} // namespace

QString outgoingTransfersLineName(const QString& languageCode)
{
    return languageCode == u"fr" ? QStringLiteral("Transferts sortants")
                                 : QStringLiteral("Outgoing transfers");
}

CategoryVisual outgoingTransfersVisual()
{
    CategoryVisual visual;
    visual.icon = QStringLiteral("send");
    visual.color = QColor::fromRgba(0xFF3B82F6);
    return visual;
}

AnalyticsStats AnalyticsStats::of(const QList<Transaction>& rows, const QString& languageCode)
{
    const bool french = languageCode == u"fr";
    const QString transfersName = outgoingTransfersLineName(languageCode);
    const QString otherName = french ? QStringLiteral("Autre") : QStringLiteral("Other");
    // The rows share one currency; its minor unit sets the precision of every sum.
    const int decimals = rows.isEmpty() ? 2 : minorUnitDecimals(analyticsRowCurrency(rows.first()));

    MinorUnitSum moneyIn(decimals);
    MinorUnitSum moneyOut(decimals);
    LineTotals incomeLines(decimals);
    LineTotals expenseLines(decimals);
    std::vector<WalletOutflow> walletNames;
    std::vector<MinorUnitSum> walletSums;
    QHash<QString, qsizetype> walletIndex;
    QSet<qint64> days;

    for (const Transaction& row : rows) {
        const double flow = transactionFlow(row);
        if (flow == 0)
            continue;
        const bool transfer = row.type && row.type->isTransfer;
        const QString name =
            transfer ? transfersName : (row.categorie ? row.categorie->getName(languageCode) : otherName);
        const auto visual = [&] {
            return transfer ? outgoingTransfersVisual() : categoryVisualFor(row.categorie);
        };
        if (flow > 0) {
            incomeLines.line(name, visual).add(flow);
            moneyIn.add(flow);
            continue;
        }
        expenseLines.line(name, visual).add(-flow);
        moneyOut.add(-flow);
        const QString& wallet = row.wallet && !row.wallet->name.isEmpty() ? row.wallet->name : kNoWalletName;
        auto found = walletIndex.constFind(wallet);
        if (found == walletIndex.constEnd()) {
            found = walletIndex.insert(wallet, qsizetype(walletNames.size()));
            walletNames.push_back({wallet, 0});
            walletSums.emplace_back(decimals);
        }
        walletSums[size_t(*found)].add(-flow);
        days.insert(row.dateTransaction.date().toJulianDay());
    }

    AnalyticsStats stats;
    stats.moneyIn = moneyIn.value();
    stats.moneyOut = moneyOut.value();
    stats.incomeCategories = incomeLines.sorted();
    stats.expenseCategories = expenseLines.sorted();
    stats.outByWallet.reserve(qsizetype(walletNames.size()));
    for (size_t i = 0; i < walletNames.size(); ++i)
        stats.outByWallet.append({walletNames[i].name, walletSums[i].value()});
    stats.spendingDays = int(days.size());
    return stats;
}

double AnalyticsStats::net() const
{
    // Both sums are exact in minor units; the difference is taken back to them.
    return std::round((moneyIn - moneyOut) * 1000.0) / 1000.0;
}

std::optional<double> AnalyticsStats::savingsRate() const
{
    if (moneyIn <= 0)
        return std::nullopt;
    return (moneyIn - moneyOut) / moneyIn * 100.0;
}

double AnalyticsStats::averagePerSpendingDay() const
{
    return moneyOut / std::max(spendingDays, 1);
}

QList<WalletOutflow> AnalyticsStats::walletsByAmount() const
{
    QList<WalletOutflow> wallets = outByWallet;
    std::stable_sort(wallets.begin(), wallets.end(),
                     [](const WalletOutflow& a, const WalletOutflow& b) { return a.amount > b.amount; });
    return wallets;
}
