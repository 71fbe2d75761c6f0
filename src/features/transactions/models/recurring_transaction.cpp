/*
 * Reads a stored repeat rule from the server's JSON, converts it to a RecurrenceConfig, and picks
 * the planned one-time operations out of a list. fromJson checks types and number ranges but keeps
 * the frequency as text; only recurrence() rejects an unknown one, so such a rule can still be
 * loaded and listed. Start and end are kept as calendar days, the next and last runs as local
 * date-times.
 */
#include "features/transactions/models/recurring_transaction.h"

#include "core/models/json_reader.h"
#include "features/transactions/utils/transaction_type_kind.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

namespace {
const char* const kRecord = "RecurringTransaction";

// The calendar day of the instant in UTC; a text without a zone designator
// (such as "2025-04-10") keeps the day written in it.
QDate dayOf(const QDateTime& dateTime)
{
    return dateTime.timeSpec() == Qt::LocalTime ? dateTime.date() : dateTime.toUTC().date();
}

// The reader hands out 64-bit integers; the range is checked before the cast, which would
// otherwise change a large value without notice.
int requireSmallInt(const JsonReader& reader, const char* key, qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        reader.fail({key}, "is out of range");
    return static_cast<int>(value);
}
} // namespace

RecurringTransaction RecurringTransaction::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, kRecord);
    RecurringTransaction rule;
    rule.id = reader.requireInt({"id"});
    rule.montant = reader.requireNumberOrText({"montant"});
    rule.description = reader.optionalString({"description"});
    rule.typeId = reader.requireInt({"typeId"});
    rule.categorieId = reader.optionalInt({"categorieId"});
    rule.walletId = reader.requireInt({"walletId"});
    rule.walletReceiverId = reader.optionalInt({"walletReceiverId"});
    rule.fee = reader.optionalNumberOrText({"fee"});
    rule.transferType = reader.optionalString({"transferType"});
    rule.frequency = reader.requireString({"frequency"});
    if (const auto interval = reader.optionalInt({"interval"}))
        rule.interval = requireSmallInt(reader, "interval", *interval);
    // A missing interval keeps the default of 1 and passes; an explicit 0 or a negative one is
    // refused here.
    if (rule.interval <= 0)
        reader.fail({"interval"}, "is not above 0");

    const QJsonValue days = reader.first({"daysOfWeek"});
    if (!days.isUndefined()) {
        if (!days.isArray())
            reader.fail({"daysOfWeek"}, "is not a list");
        for (const QJsonValue& day : days.toArray()) {
            // The value is dereferenced right after the check, so this relies on fail not
            // returning. Weekdays are not held to 1-7 here; RecurrenceConfig skips the others when
            // it reckons and words a rule.
            const auto n = Json::integer(day);
            if (!n)
                reader.fail({"daysOfWeek"}, "holds a value that is not an integer");
            rule.daysOfWeek.append(requireSmallInt(reader, "daysOfWeek", *n));
        }
    }
    // The range is checked on the 64-bit value, so the plain cast below cannot lose anything.
    if (const auto day = reader.optionalInt({"dayOfMonth"})) {
        if (*day < 1 || *day > 31)
            reader.fail({"dayOfMonth"}, "is not a day of a month");
        rule.dayOfMonth = int(*day);
    }

    rule.time = reader.requireString({"time"});
    rule.timezone = reader.requireString({"timezone"});
    // Taken through dayOf rather than local time: "2025-04-10T00:00:00Z" stays the 10th, where a
    // computer west of UTC would show the 9th.
    rule.startDate = dayOf(reader.requireDateTime({"startDate"}));
    if (const auto end = reader.optionalDateTime({"endDate"}))
        rule.endDate = dayOf(*end);
    if (const auto next = reader.optionalDateTime({"nextRunAt"}))
        rule.nextRunAt = next->toLocalTime();
    if (const auto last = reader.optionalDateTime({"lastRunAt"}))
        rule.lastRunAt = last->toLocalTime();
    if (const auto runs = reader.optionalInt({"runCount"}))
        rule.runCount = requireSmallInt(reader, "runCount", *runs);
    rule.status = reader.optionalString({"status"}).value_or(QStringLiteral("active"));
    rule.pausedReason = reader.optionalString({"pausedReason"});

    // The nested objects are optional and separate from the ids above; without `type`, kind()
    // answers "expense".
    if (const auto type = reader.optionalObject({"type"}))
        rule.type = TransactionType::fromJson(*type);
    if (const auto categorie = reader.optionalObject({"categorie"}))
        rule.categorie = TransactionCategory::fromJson(*categorie);
    if (const auto wallet = reader.optionalObject({"wallet"}))
        rule.wallet = Wallet::fromNestedJson(*wallet);
    if (const auto receiver = reader.optionalObject({"walletReceiver"}))
        rule.walletReceiver = Wallet::fromNestedJson(*receiver);
    return rule;
}

RecurrenceConfig RecurringTransaction::recurrence() const
{
    const auto parsed = recurrenceFrequencyFromName(frequency);
    // The unknown text is cut to 20 characters to keep the message short whatever the server sent.
    if (!parsed)
        throw JsonFormatError(QStringLiteral("%1: frequency \"%2\" is unknown")
                                  .arg(QLatin1String(kRecord), frequency.left(20))
                                  .toStdString());
    RecurrenceConfig config;
    config.frequency = *parsed;
    config.interval = interval;
    config.daysOfWeek = daysOfWeek;
    // A rule without a day of month repeats on the day it started: a start on 10 April gives 10.
    config.dayOfMonth = dayOfMonth.value_or(startDate.day());
    config.endDate = endDate;
    return config;
}

// A transfer is tested first, so it wins over income; a missing type and everything else count as
// an expense.
QString RecurringTransaction::kind() const
{
    if (type && type->isTransfer)
        return QStringLiteral("transfer");
    if (type && isIncomeType(*type))
        return QStringLiteral("income");
    return QStringLiteral("expense");
}

QList<RecurringTransaction> plannedTransactions(const QList<RecurringTransaction>& rules)
{
    QList<RecurringTransaction> planned;
    for (const RecurringTransaction& rule : rules) {
        // The nextRunAt test is also what lets the sort below dereference it without checking.
        if (rule.frequency == u"once" && rule.isActive() && rule.nextRunAt)
            planned.append(rule);
    }
    // The sort is not stable, so rules with the same next run may come in either order.
    std::sort(planned.begin(), planned.end(),
              [](const RecurringTransaction& a, const RecurringTransaction& b) {
                  return *a.nextRunAt < *b.nextRunAt;
              });
    return planned;
}
