/*
 * Splits a typed query into folded text and, for a numeric one, bare digits, then tests both
 * against an operation.
 */
#include "features/transactions/utils/search_query.h"

#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/transaction_search.h"

#include <cmath>

SearchQuery::SearchQuery(const QString& typed) : m_text(normalizeSearchText(typed.trimmed()))
{
    for (const QChar c : m_text) {
        if (c.isSpace() || c == u'.' || c == u',')
            continue;
        if (c < u'0' || c > u'9') {
            // One other character makes the query text only: "2 300,50" gives "230050", but "23a"
            // gives no digits.
            m_digits.clear();
            return;
        }
        m_digits.append(c);
    }
}

bool SearchQuery::matches(QStringView text, QStringView amountDigits) const
{
    // The empty check matters, since every text contains an empty one.
    return (!m_digits.isEmpty() && amountDigits.contains(m_digits)) || text.contains(m_text);
}

bool SearchQuery::narrows(const SearchQuery& previous) const
{
    // Going from "." to ".5" does not narrow: the first query looked at texts only, while the
    // second also finds amounts.
    return !previous.isEmpty() && m_text.contains(previous.m_text) &&
           (m_digits.isEmpty() || !previous.m_digits.isEmpty());
}

QString amountSearchDigits(const Transaction& transaction)
{
    const std::optional<QString> currency =
        transaction.wallet ? std::optional<QString>(transaction.wallet->devise) : std::nullopt;
    QString digits = formatZelkAmount(currency, std::abs(transaction.montant));
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    return digits;
}
