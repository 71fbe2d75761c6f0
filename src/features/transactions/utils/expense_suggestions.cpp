/*
 * Groups past transactions by folded description once, so that each typed text only costs a scan
 * over the groups. The constructor fills m_groups with row numbers into m_history, and those
 * numbers stay valid because nothing here changes the list afterwards. A call to suggest then
 * ranks the groups that contain the text, and suggestionOf turns each one kept into a suggestion,
 * read mostly from its newest member.
 */
#include "features/transactions/utils/expense_suggestions.h"

#include "core/utils/fold_for_search.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
constexpr int kMaxSuggestions = 4;
constexpr qsizetype kAmountSample = 5;
constexpr qsizetype kMinQueryLength = 2;

bool isSuggestible(const Transaction& t)
{
    if (t.id < 0)
        return false;
    // A receiving wallet marks a transfer even when the type is absent.
    if ((t.type && t.type->isTransfer) || t.walletReceiverId || t.walletReceiver)
        return false;
    if (t.categorie && t.categorie->type == u"income")
        return false;
    return t.description && !t.description->trimmed().isEmpty();
}

// Sorts its own copy of the values, which must not be empty: {100, 400, 200, 300} has middle 2 and
// gives (200 + 300) / 2 = 250.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}
} // namespace

ExpenseSuggestionIndex::ExpenseSuggestionIndex(const QList<Transaction>& history) : m_history(history)
{
    QSet<qint64> seen;
    seen.reserve(m_history.size());
    QHash<QString, size_t> groupOf;
    // Each date is converted once, so the sorting below compares plain numbers. Rows that join no
    // group keep 0, which is not read.
    std::vector<qint64> dateMs(size_t(m_history.size()), 0);
    for (qsizetype row = 0; row < m_history.size(); ++row) {
        const Transaction& t = m_history.at(row);
        if (seen.contains(t.id))
            continue;
        // Marked before the suggestible test, so a repeat of a rejected id is skipped too.
        seen.insert(t.id);
        if (!isSuggestible(t))
            continue;
        QString folded = foldForSearch(*t.description);
        // The index that a new group will get when it is pushed below.
        size_t group = m_groups.size();
        if (const auto it = groupOf.constFind(folded); it != groupOf.constEnd()) {
            group = *it;
        } else {
            groupOf.insert(folded, group);
            m_groups.push_back({std::move(folded), {}, 0});
        }
        m_groups[group].members.push_back(row);
        dateMs[size_t(row)] = t.dateTransaction.toMSecsSinceEpoch();
    }
    for (Group& group : m_groups) {
        // Stable, so operations of the same instant keep their history order. A group is created
        // together with its first member, so front() below exists.
        std::stable_sort(group.members.begin(), group.members.end(),
                         [&](qsizetype a, qsizetype b) { return dateMs[size_t(a)] > dateMs[size_t(b)]; });
        group.lastMs = dateMs[size_t(group.members.front())];
    }
}

ExpenseSuggestion ExpenseSuggestionIndex::suggestionOf(const Group& group) const
{
    const Transaction& newest = m_history.at(group.members.front());
    ExpenseSuggestion suggestion;
    suggestion.description = newest.description->trimmed();
    suggestion.count = int(group.members.size());
    suggestion.lastDate = newest.dateTransaction;
    suggestion.categoryId = newest.categorieId;
    if (!suggestion.categoryId && newest.categorie)
        suggestion.categoryId = newest.categorie->id;
    suggestion.walletId = newest.walletId;
    if (newest.wallet)
        suggestion.currency = newest.wallet->devise;

    std::vector<double> amounts;
    // At most the five newest amounts count, and the median keeps one unusual amount from setting
    // the suggestion. The place is the newest one found among the same rows.
    const qsizetype sample = std::min<qsizetype>(kAmountSample, qsizetype(group.members.size()));
    for (qsizetype i = 0; i < sample; ++i) {
        const Transaction& member = m_history.at(group.members[size_t(i)]);
        amounts.push_back(member.montant);
        if (!suggestion.place && member.place)
            suggestion.place = member.place;
    }
    suggestion.amount = median(std::move(amounts));
    return suggestion;
}

QList<ExpenseSuggestion> ExpenseSuggestionIndex::suggest(const QString& query) const
{
    const QString folded = foldForSearch(query);
    if (folded.size() < kMinQueryLength)
        return {};
    std::vector<const Group*> matches;
    for (const Group& group : m_groups) {
        if (group.folded.contains(folded))
            matches.push_back(&group);
    }
    const auto better = [](const Group* a, const Group* b) {
        if (a->members.size() != b->members.size())
            return a->members.size() > b->members.size();
        return a->lastMs > b->lastMs;
    };
    // Only the groups returned need ordering: with ten matches, the best four are sorted and the
    // rest are left as they fall.
    const size_t kept = std::min(matches.size(), size_t(kMaxSuggestions));
    std::partial_sort(matches.begin(), matches.begin() + qsizetype(kept), matches.end(), better);

    QList<ExpenseSuggestion> suggestions;
    suggestions.reserve(qsizetype(kept));
    for (size_t i = 0; i < kept; ++i)
        suggestions.append(suggestionOf(*matches[i]));
    return suggestions;
}

QList<ExpenseSuggestion> buildExpenseSuggestions(const QList<Transaction>& history, const QString& query)
{
    // Tested before the index is built, so a short query doesn't pay for grouping the whole
    // history.
    if (foldForSearch(query).size() < kMinQueryLength)
        return {};
    return ExpenseSuggestionIndex(history).suggest(query);
}
