/*
 * Folds a list of transactions into the totals of one period in a single pass. Each row is reduced
 * to a signed flow, whose sign picks the income or the expense side; outflows also feed the wallet
 * totals and the set of spending days. Lines are found first by the address of a shared record,
 * then by name, so that records with the same name end up in one line. The remaining methods
 * derive figures from the finished totals and change nothing.
 */
#include "features/analytics/models/analytics_stats.h"

#include "core/utils/minor_units.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString kNoWalletName = QStringLiteral("\u2014");

// Keys of the rows whose line does not come from a category record.
constexpr char kTransferKey = 't';
// Only the addresses of these two constants are used: they stand beside record addresses as keys
// in one hash, and distinct objects never share an address.
constexpr char kOtherKey = 'o';

struct Line {
    QString name;
    CategoryVisual visual;
    MinorUnitSum sum;
};

// The lines of one side in the order they first occur, found by name.
class Side {
  public:
    explicit Side(int decimals) : m_decimals(decimals) {}

    // Returns the position of the line called `name`, making it on first use. `visual` is called
    // only for a new line, so the look of the first record with that name stays. A position is
    // returned because a pointer into m_lines would dangle once the vector grows.
    template <typename MakeVisual> qsizetype lineFor(const QString& name, MakeVisual&& visual)
    {
        const auto found = m_index.constFind(name);
        if (found != m_index.constEnd())
            return *found;
        m_index.insert(name, qsizetype(m_lines.size()));
        m_lines.push_back({name, visual(), MinorUnitSum(m_decimals)});
        return qsizetype(m_lines.size()) - 1;
    }
    void add(qsizetype line, double amount) { m_lines[size_t(line)].sum.add(amount); }

    QList<CategoryTotal> sorted() const
    {
        QList<CategoryTotal> totals;
        totals.reserve(qsizetype(m_lines.size()));
        for (const Line& line : m_lines)
            totals.append({line.name, line.sum.value(), line.visual});
        // A stable sort leaves lines of equal amount in the order they first occurred, so the
        // result does not vary between runs on the same rows.
        std::stable_sort(totals.begin(), totals.end(),
                         [](const CategoryTotal& a, const CategoryTotal& b) { return a.amount > b.amount; });
        return totals;
    }

  private:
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

// The references point into `rows`, which outlives this call; the result holds values only.
AnalyticsStats AnalyticsStats::of(const QList<Transaction>& rows, const QString& languageCode)
{
    return of(transactionRefs(rows), languageCode);
}

AnalyticsStats AnalyticsStats::of(const TransactionRefs& rows, const QString& languageCode)
{
    const QString transfersName = outgoingTransfersLineName(languageCode);
    const QString otherName = languageCode == u"fr" ? QStringLiteral("Autre") : QStringLiteral("Other");
    // The rows share one currency; its minor unit sets the precision of every sum.
    const int decimals = rows.isEmpty() ? 2 : minorUnitDecimals(analyticsRowCurrency(*rows.first()));

    MinorUnitSum moneyIn(decimals);
    MinorUnitSum moneyOut(decimals);
    Side income(decimals);
    Side expense(decimals);
    // A long history shares its category and wallet records between rows, so
    // each record's line is looked up by name only once.
    struct LineSlots {
        qsizetype income = -1;
        qsizetype expense = -1;
    };
    // Keys are compared as addresses and never read through. The caller's rows must stay alive and
    // unchanged during the pass.
    QHash<const void*, LineSlots> lineOf;
    QHash<const void*, qsizetype> walletOf;
    QHash<QString, qsizetype> walletByName;
    std::vector<QString> walletNames;
    std::vector<MinorUnitSum> walletSums;
    QSet<qint64> days;

    for (const Transaction* row : rows) {
        const double flow = transactionFlowWithFee(*row);
        if (flow == 0)
            continue;
        const bool transfer = row->type && row->type->isTransfer;
        const void* key = transfer         ? static_cast<const void*>(&kTransferKey)
                          : row->categorie ? static_cast<const void*>(row->categorie.operator->())
                                           : static_cast<const void*>(&kOtherKey);
        // The reference stays valid because nothing else is inserted into lineOf before the
        // iteration ends.
        LineSlots& lineSlots = lineOf[key];
        const bool in = flow > 0;
        // One category can hold a line on both sides: a refund of 20 and a purchase of 50 under it
        // give 20 in income and 50 in expenses.
        qsizetype& line = in ? lineSlots.income : lineSlots.expense;
        if (line < 0) {
            const QString name = transfer
                                     ? transfersName
                                     : (row->categorie ? row->categorie->getName(languageCode) : otherName);
            const auto visual = [&] {
                return transfer ? outgoingTransfersVisual() : categoryVisualFor(row->categorie);
            };
            line = (in ? income : expense).lineFor(name, visual);
        }
        if (in) {
            income.add(line, flow);
            moneyIn.add(flow);
            continue;
        }
        // The flow is negative here and is negated, so that totals on both sides are positive.
        expense.add(line, -flow);
        moneyOut.add(-flow);

        // Rows without a wallet share the null key, which a real record's address never equals.
        const void* walletKey = row->wallet ? static_cast<const void*>(row->wallet.operator->()) : nullptr;
        auto wallet = walletOf.constFind(walletKey);
        if (wallet == walletOf.constEnd()) {
            const QString& name =
                row->wallet && !row->wallet->name.isEmpty() ? row->wallet->name : kNoWalletName;
            // Two wallet records with the same name share one sum, and unnamed wallets join the
            // rows that have none.
            auto byName = walletByName.constFind(name);
            if (byName == walletByName.constEnd()) {
                byName = walletByName.insert(name, qsizetype(walletNames.size()));
                walletNames.push_back(name);
                walletSums.emplace_back(decimals);
            }
            wallet = walletOf.insert(walletKey, *byName);
        }
        walletSums[size_t(*wallet)].add(-flow);
        // Reached by outflows only; the set counts a day once however many expenses fall on it.
        days.insert(analyticsJulianDay(row->dateTransaction));
    }

    AnalyticsStats stats;
    stats.moneyIn = moneyIn.value();
    stats.moneyOut = moneyOut.value();
    stats.incomeCategories = income.sorted();
    stats.expenseCategories = expense.sorted();
    stats.outByWallet.reserve(qsizetype(walletNames.size()));
    for (size_t i = 0; i < walletNames.size(); ++i)
        stats.outByWallet.append({walletNames[i], walletSums[i].value()});
    stats.spendingDays = int(days.size());
    return stats;
}

double AnalyticsStats::net() const
{
    // Both sums are whole minor units (at most three decimals); their
    // difference is brought back to them.
    return std::round((moneyIn - moneyOut) * 1000.0) / 1000.0;
}

// With 2000 in and 1500 out the rate is 25; with 100 in and 150 out it is -50. The guard keeps the
// division away from zero.
std::optional<double> AnalyticsStats::savingsRate() const
{
    if (moneyIn <= 0)
        return std::nullopt;
    return (moneyIn - moneyOut) / moneyIn * 100.0;
}

// The lower bound of one day avoids a division by zero when nothing was spent.
double AnalyticsStats::averagePerSpendingDay() const
{
    return moneyOut / std::max(spendingDays, 1);
}

// Sorts a copy, so outByWallet keeps its order of first occurrence.
QList<WalletOutflow> AnalyticsStats::walletsByAmount() const
{
    QList<WalletOutflow> wallets = outByWallet;
    std::stable_sort(wallets.begin(), wallets.end(),
                     [](const WalletOutflow& a, const WalletOutflow& b) { return a.amount > b.amount; });
    return wallets;
}
