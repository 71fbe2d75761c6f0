/*
 * Turns amounts, dates and the result of a save into text, and finds the transaction type that
 * fits a kind of entry. The functions keep no state; entryNow() alone reads from outside, through
 * the platform clock. requireEntryType() wraps entryTypeFor() and turns a missing match into an
 * exception, which lets a submission treat it as a failure. The date texts go through one helper
 * that fixes the locale by language.
 */
#include "features/transactions/screens/entry_form_rules.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/group_thousands.h"
#include "features/transactions/utils/transaction_type_kind.h"

#include <QLocale>

QString entryAmountText(double amount)
{
    // Rounds first, then trims zeros: 1234.5 becomes "1234.50" and then "1234.5", while 12.05
    // stays whole. Only one of the two trims may run, because 10 gives "10.00" and then "10", and
    // a second trim would leave "1".
    QString text = QString::number(amount, 'f', 2);
    // The rounded text's own integer part: 999.999 is "1 000", not "999".
    if (text.endsWith(QStringLiteral(".00")))
        text.chop(3);
    else if (text.endsWith(u'0'))
        text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    QString integer = dot < 0 ? text : text.left(dot);
    const QString decimals = dot < 0 ? QString() : text.mid(dot + 1);
    // The sign is taken off before grouping, so that only digits are counted, and is put back
    // afterwards.
    const bool negative = integer.startsWith(u'-');
    if (negative)
        integer.remove(0, 1);
    QString grouped = groupThousands(integer);
    if (negative)
        grouped.prepend(u'-');
    return decimals.isEmpty() ? grouped : grouped + u'.' + decimals;
}

namespace {
QString englishName(const TransactionType& type)
{
    // Lower case, because the words searched for are lower case and contains() minds the case.
    return type.value.value(QStringLiteral("en")).toLower();
}

std::optional<TransactionType> firstNamed(const QList<TransactionType>& types, const QStringList& words)
{
    // The order of the types decides before the order of the words: with "Expense" listed ahead of
    // "Purchase", the first is returned even though "purchase" is the first word. A word may stand
    // anywhere in the name.
    for (const TransactionType& type : types) {
        if (type.isTransfer)
            continue;
        const QString name = englishName(type);
        for (const QString& word : words)
            if (name.contains(word))
                return type;
    }
    return std::nullopt;
}
} // namespace

std::optional<TransactionType> entryTypeFor(EntryKind kind, const QList<TransactionType>& types)
{
    switch (kind) {
    case EntryKind::expense:
        if (auto named = firstNamed(types, {QStringLiteral("purchase"), QStringLiteral("expense")}))
            return named;
        // No name matched, so the first type that is neither a transfer nor an income is taken.
        for (const TransactionType& type : types)
            if (!type.isTransfer && !isIncomeType(type))
                return type;
        return std::nullopt;
    case EntryKind::income:
        if (auto named = firstNamed(types, {QStringLiteral("income"), QStringLiteral("revenue")}))
            return named;
        for (const TransactionType& type : types)
            if (isIncomeType(type))
                return type;
        return std::nullopt;
    case EntryKind::transfer:
        for (const TransactionType& type : types)
            if (type.isTransfer)
                return type;
        return std::nullopt;
    }
    // Reached only by a value outside the three enumerators.
    return std::nullopt;
}

TransactionType requireEntryType(EntryKind kind, const QList<TransactionType>& types)
{
    if (auto type = entryTypeFor(kind, types))
        return *type;
    throw NoMatchingTypeError();
}

QDateTime entryNow()
{
    // Without a registered clock the system's local time is used. Otherwise the instant is
    // converted to the clock's own zone, which the form's date then carries.
    const Clock* clock = Platform::current().clock.get();
    if (!clock)
        return QDateTime::currentDateTime();
    return clock->now().toTimeZone(clock->timeZone());
}

namespace {
QLocale localeFor(bool french)
{
    // Fixed by the app's language and not by the system's locale, so month names match the text
    // around them.
    return french ? QLocale(QLocale::French, QLocale::France)
                  : QLocale(QLocale::English, QLocale::UnitedStates);
}
} // namespace

QString entryDateText(const QDateTime& date, bool french, bool shortYear)
{
    // 5 March 2024 at 09:07 reads "05 Mar 2024, 09:07" in English, or "05 Mar 24, 09:07" with the
    // short year.
    return localeFor(french).toString(date, shortYear ? QStringLiteral("dd MMM yy, HH:mm")
                                                      : QStringLiteral("dd MMM yyyy, HH:mm"));
}

QString entryDayText(const QDateTime& date, bool french)
{
    // The day comes first in French and the month first in English: "5 mars" against "Mar 5".
    return localeFor(french).toString(date, french ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

QString entrySavedText(EntryKind kind, const std::optional<RecurrenceConfig>& rule, const QDateTime& date,
                       bool french)
{
    const QString day = entryDayText(date, french);
    // Three outcomes per kind: no rule means added now, a one-time rule means planned for a day,
    // and any other rule means recurring. The day is used only by the second: an English expense
    // planned for 5 March gives "Expense planned for Mar 5: recorded on that day".
    const bool once = rule && rule->frequency == RecurrenceFrequency::once;
    switch (kind) {
    case EntryKind::expense:
        if (!rule)
            return french ? QStringLiteral("Dépense ajoutée avec succès")
                          : QStringLiteral("Expense added successfully");
        if (once)
            return french ? QStringLiteral("Dépense prévue le %1 : elle sera enregistrée ce jour-là").arg(day)
                          : QStringLiteral("Expense planned for %1: recorded on that day").arg(day);
        return french ? QStringLiteral("Dépense récurrente programmée")
                      : QStringLiteral("Recurring expense scheduled");
    case EntryKind::income:
        if (!rule)
            return french ? QStringLiteral("Revenu ajouté avec succès")
                          : QStringLiteral("Income added successfully");
        if (once)
            return french ? QStringLiteral("Revenu prévu le %1 : il sera enregistré ce jour-là").arg(day)
                          : QStringLiteral("Income planned for %1: recorded on that day").arg(day);
        return french ? QStringLiteral("Revenu récurrent programmé")
                      : QStringLiteral("Recurring income scheduled");
    case EntryKind::transfer:
        if (!rule)
            return french ? QStringLiteral("Transfert ajouté avec succès")
                          : QStringLiteral("Transfer added successfully");
        if (once)
            return french ? QStringLiteral("Transfert prévu le %1 : il sera enregistré ce jour-là").arg(day)
                          : QStringLiteral("Transfer planned for %1: recorded on that day").arg(day);
        return french ? QStringLiteral("Transfert récurrent programmé")
                      : QStringLiteral("Recurring transfer scheduled");
    }
    return {};
}
