/*
 * Finds the operations that match a typed query and writes the title, subtitle, amount and day
 * shown for them. Rows and queries are folded by the same normalizeSearchText, so case and French
 * accents don't matter. The search reads a row's texts from a TransactionSearchIndex when given
 * one and builds them on the spot otherwise; both ways use matchText and amountSearchDigits, so
 * they find the same rows.
 */
#include "features/transactions/utils/transaction_search.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/fold_french_letter.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/search_query.h"

#include <QLocale>

namespace {
const QString kMinus = QString(QChar(0x2212));

bool isTransfer(const Transaction& t)
{
    return t.type && t.type->isTransfer;
}

bool isInternal(const Transaction& t)
{
    return isTransfer(t) && t.isFeeInternal.value_or(false);
}

// The external flag counts for rows that are not transfers too.
bool isOutgoing(const Transaction& t)
{
    return (isTransfer(t) && !t.isFeeInternal.value_or(false)) || t.isFeeExternal.value_or(false);
}

QString categoryName(const Transaction& t, bool french)
{
    return t.categorie ? t.categorie->getName(french ? QStringLiteral("fr") : QStringLiteral("en"))
                       : QString();
}

QString currencyOf(const Transaction& t)
{
    return t.wallet && !t.wallet->devise.isEmpty() ? t.wallet->devise : QStringLiteral("MGA");
}

QString matchText(const Transaction& t)
{
    QStringList parts{t.description.value_or(QString())};
    if (t.categorie) {
        // The names in all stored languages are added, so a category is found whatever language is
        // displayed.
        for (const QString& name : t.categorie->value)
            parts.append(name);
    }
    parts.append(t.wallet ? t.wallet->name : QString());
    parts.append(t.walletReceiver ? t.walletReceiver->name : QString());
    return normalizeSearchText(parts.join(u' '));
}
} // namespace

QString normalizeSearchText(const QString& text)
{
    QString folded = text.toLower();
    for (QChar& c : folded)
        c = QChar(foldFrenchLetter(c.unicode()));
    return folded;
}

void TransactionSearchIndex::prepare(const QList<Transaction>& rows)
{
    // The same buffer and size mean the same rows. Keeping m_rows shares the buffer, so its
    // address can't pass to another list while the index holds it.
    if (m_prepared && m_rows.constData() == rows.constData() && m_rows.size() == rows.size())
        return;
    m_rows = rows;
    m_prepared = true;
    m_texts.clear();
    m_digits.clear();
    m_texts.reserve(size_t(rows.size()));
    m_digits.reserve(size_t(rows.size()));
    for (const Transaction& row : rows) {
        m_texts.push_back(matchText(row));
        m_digits.push_back(amountSearchDigits(row));
    }
}

QList<Transaction> TransactionSearch::results(const QList<Transaction>& rows, const QString& query,
                                              TransactionSearchIndex* index)
{
    const SearchQuery q(query);
    // A blank query finds nothing; without this it would match every row, as any text contains an
    // empty one.
    if (q.isEmpty())
        return {};
    // Must come before the loop, which reads the index by row number and so needs it built from
    // these very rows.
    if (index)
        index->prepare(rows);
    QList<Transaction> found;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Transaction& row = rows[i];
        const bool matched = index ? q.matches(index->textAt(i), index->digitsAt(i))
                                   : q.matches(matchText(row), amountSearchDigits(row));
        if (matched) {
            found.append(row);
            // Stops at the first kMaxResults matches in the order of the rows, with no ranking.
            if (found.size() >= kMaxResults)
                break;
        }
    }
    return found;
}

QString TransactionSearch::title(const Transaction& t, bool french)
{
    if (t.description && !t.description->isEmpty())
        return *t.description;
    const QString name = categoryName(t, french);
    if (!name.isEmpty())
        return name;
    return zelkText(french, QStringLiteral("transfer_2"));
}

QString TransactionSearch::subtitle(const Transaction& t, bool french)
{
    QStringList parts;
    const QString name = categoryName(t, french);
    // Without a description the title is already the category name, so it is not repeated here.
    if (!name.isEmpty() && name != title(t, french))
        parts.append(name);
    if (t.wallet)
        parts.append(t.wallet->name);
    return parts.join(QStringLiteral(" • "));
}

// Internal transfers carry no sign. A row that is neither outgoing nor an expense gets a plus,
// even without a category.
QString TransactionSearch::sign(const Transaction& t)
{
    if (isInternal(t))
        return {};
    const bool expense = !isTransfer(t) && t.categorie && t.categorie->type == u"expense";
    // The condition is the whole "or": outgoing rows and expenses both take the minus.
    return isOutgoing(t) || expense ? kMinus : QStringLiteral("+");
}

QString TransactionSearch::amountText(const Transaction& t, bool hidden)
{
    const QString currency = currencyOf(t);
    // The mask replaces the sign along with the number, so a hidden amount doesn't show its
    // direction; the currency stays.
    return (hidden ? kAmountMask : sign(t) + formatZelkAmount(currency, t.montant)) + u' ' + currency;
}

QString TransactionSearch::dayLabel(const QDate& day, const QDate& today, bool french)
{
    if (day == today)
        return zelkText(french, QStringLiteral("today"));
    if (day == today.addDays(-1))
        return zelkText(french, QStringLiteral("yesterday"));
    const QLocale locale = appLocale(french);
    // The weekday gives way to the year outside the current one: seen from 2026-03-14 in English,
    // "Monday 2 March" but "30 December 2025".
    return locale.toString(day, day.year() == today.year() ? QStringLiteral("dddd d MMMM")
                                                           : QStringLiteral("d MMMM yyyy"));
}
