#include "features/transactions/utils/desktop_history.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/date_pattern.h"
#include "features/transactions/utils/format_zelk_amount.h"
#include "features/transactions/utils/transaction_flow.h"

#include <QLocale>
#include <algorithm>

namespace {
QDate firstOfMonth(int year, int month)
{
    // Month 0 is December of the previous year, -1 November, and so on.
    while (month < 1) {
        month += 12;
        --year;
    }
    return QDate(year, month, 1);
}

QString wholeAmount(double montant)
{
    return QString::number(montant, 'f', 0);
}
} // namespace

QDateTime historyNow()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

QString historyCurrencyOf(const Transaction& transaction)
{
    if (transaction.wallet && !transaction.wallet->devise.isEmpty())
        return transaction.wallet->devise;
    return QStringLiteral("MGA");
}

bool historyIsTransfer(const Transaction& transaction)
{
    return transaction.type && transaction.type->isTransfer;
}

bool historyInPeriod(const QDateTime& date, HistoryPeriod period, const QDateTime& now)
{
    const QDate day = date.date();
    const QDate today = now.date();
    switch (period) {
    case HistoryPeriod::all:
        return true;
    case HistoryPeriod::month:
        return day >= firstOfMonth(today.year(), today.month());
    case HistoryPeriod::lastMonth:
        return day >= firstOfMonth(today.year(), today.month() - 1) &&
               day < firstOfMonth(today.year(), today.month());
    case HistoryPeriod::threeMonths:
        return day >= firstOfMonth(today.year(), today.month() - 2);
    case HistoryPeriod::year:
        return day >= QDate(today.year(), 1, 1);
    }
    return true;
}

bool historyOfKind(const Transaction& transaction, HistoryKind kind)
{
    const bool transfer = historyIsTransfer(transaction);
    const QString categoryType = transaction.categorie ? transaction.categorie->type : QString();
    switch (kind) {
    case HistoryKind::all:
        return true;
    case HistoryKind::expense:
        return !transfer && (categoryType == u"expense" || transaction.isFeeExternal.value_or(false));
    case HistoryKind::income:
        return !transfer && categoryType == u"income";
    case HistoryKind::transfer:
        return transfer;
    }
    return true;
}

bool historyInWallet(const Transaction& transaction, std::optional<qint64> walletId)
{
    if (!walletId)
        return true;
    return (transaction.wallet && transaction.wallet->id == *walletId) ||
           (transaction.walletReceiver && transaction.walletReceiver->id == *walletId);
}

QString historySearchText(const Transaction& transaction, const QString& languageCode)
{
    const std::optional<QString> currency =
        transaction.wallet ? std::optional<QString>(transaction.wallet->devise) : std::nullopt;
    const QStringList parts{
        transaction.description.value_or(QString()),
        transaction.categorie ? transaction.categorie->getName(languageCode) : QString(),
        transaction.wallet ? transaction.wallet->name : QString(),
        transaction.place ? transaction.place->name : QString(),
        formatZelkAmount(currency, transaction.montant),
        wholeAmount(transaction.montant),
    };
    return parts.join(u' ').toLower();
}

void HistorySearchIndex::prepare(const QList<Transaction>& rows, const QString& languageCode)
{
    if (m_prepared && m_rows.constData() == rows.constData() && m_rows.size() == rows.size() &&
        m_language == languageCode)
        return;
    m_rows = rows;
    m_prepared = true;
    m_language = languageCode;
    m_texts.clear();
    m_texts.reserve(size_t(rows.size()));
    for (const Transaction& row : rows)
        m_texts.push_back(historySearchText(row, languageCode));
}

QList<Transaction> filterHistory(const QList<Transaction>& history, const HistoryFilter& filter,
                                 const QString& languageCode, const QDateTime& now, HistorySearchIndex* index)
{
    const QString query = filter.query.trimmed().toLower();
    if (index && !query.isEmpty())
        index->prepare(history, languageCode);
    QList<Transaction> kept;
    for (qsizetype i = 0; i < history.size(); ++i) {
        const Transaction& row = history[i];
        if (!historyInWallet(row, filter.walletId) ||
            !historyInPeriod(row.dateTransaction, filter.period, now) || !historyOfKind(row, filter.kind))
            continue;
        if (!query.isEmpty()) {
            const bool found = index ? index->textAt(i).contains(query)
                                     : historySearchText(row, languageCode).contains(query);
            if (!found)
                continue;
        }
        kept.append(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Transaction& a, const Transaction& b) {
        return a.dateTransaction > b.dateTransaction;
    });
    return kept;
}

HistoryTotals historyTotals(const QList<Transaction>& rows)
{
    QHash<QString, double> moneyIn;
    QHash<QString, double> moneyOut;
    QStringList currencies;
    QStringList outCurrencies;
    for (const Transaction& row : rows) {
        const double flow = transactionFlow(row);
        const QString currency = historyCurrencyOf(row);
        if (flow > 0) {
            moneyIn[currency] += flow;
            if (!currencies.contains(currency))
                currencies.append(currency);
        } else if (flow < 0) {
            moneyOut[currency] += -flow;
            if (!outCurrencies.contains(currency))
                outCurrencies.append(currency);
        }
    }
    for (const QString& currency : outCurrencies) {
        if (!currencies.contains(currency))
            currencies.append(currency);
    }
    std::sort(currencies.begin(), currencies.end(), [](const QString& a, const QString& b) {
        if (a == u"MGA" || b == u"MGA")
            return a == u"MGA" && b != u"MGA";
        return a < b;
    });
    HistoryTotals totals;
    if (!currencies.isEmpty())
        totals.currency = currencies.first();
    totals.moneyIn = moneyIn.value(totals.currency);
    totals.moneyOut = moneyOut.value(totals.currency);
    return totals;
}

QList<HistoryLine> historyLines(const QList<Transaction>& rows)
{
    QList<HistoryLine> lines;
    lines.reserve(rows.size() + rows.size() / 4 + 1);
    qsizetype heading = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Transaction& row = rows[i];
        const QDate day = row.dateTransaction.date();
        if (heading < 0 || lines[heading].day != day) {
            lines.append({day, -1, 0});
            heading = lines.size() - 1;
        }
        if (historyCurrencyOf(row) == u"MGA")
            lines[heading].dayNet += transactionFlow(row);
        lines.append({day, int(i), 0});
    }
    return lines;
}

QString historyDayLabel(const QDate& day, const QDate& today, bool french)
{
    QString label;
    if (day == today) {
        label = zelkText(french, QStringLiteral("today"));
    } else if (day == today.addDays(-1)) {
        label = zelkText(french, QStringLiteral("yesterday"));
    } else {
        const QLocale locale(french ? QLocale::French : QLocale::English);
        const QString key =
            day.year() == today.year() ? QStringLiteral("eeee_mmmm_d") : QStringLiteral("eeee_mmmm_d_y");
        label = capitalizeFirst(
            formatDateTimePattern(QDateTime(day, QTime(0, 0)), zelkText(french, key), locale));
    }
    if (day > today)
        label = zelkText(french, QStringLiteral("planned_2")) + QStringLiteral(" · ") + label;
    return label;
}
