/*
 * Checks how a recurring rule sent by the server is read, sorted into a kind and picked for the
 * list of planned transactions. One complete server row is the base; the tests change, add or
 * remove keys in a copy of it and hand the result to RecurringTransaction::fromJson. Keys that are
 * missing, of the wrong type or out of range must throw while reading, whereas an unknown
 * frequency is kept and fails only when recurrence() needs it.
 */
#include "core/models/json_reader.h"
#include "features/transactions/models/recurring_transaction.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Parses the text anew on each call, so a change made for one case cannot reach another. The
// amount is text and the instants are in UTC: the start, 21:00 on 9 April, is midnight of 10 April
// at +03:00. Tests rely on dayOfMonth and pausedReason being absent here.
QJsonObject serverRule()
{
    return QJsonDocument::fromJson(R"({
        "id": 4, "montant": "1500.50", "description": "Loyer", "typeId": 1, "categorieId": null,
        "walletId": 3, "walletReceiverId": null, "fee": null, "transferType": null,
        "frequency": "monthly", "interval": 1, "daysOfWeek": [], "timezone": "+03:00", "time": "08:30",
        "startDate": "2025-04-09T21:00:00.000Z", "endDate": null, "nextRunAt": "2025-05-09T05:30:00.000Z",
        "lastRunAt": null, "runCount": 2, "status": "active",
        "type": {"id": 1, "value": {"fr": "Dépense", "en": "Expense"}, "is_transfer": false,
                 "status": "active", "date_creation": "2025-01-01T00:00:00.000Z"}
    })")
        .object();
}

// Takes the object by value, so the caller's object stays as it was and calls can be nested; the
// innermost change is applied first.
QJsonObject with(QJsonObject object, const char* key, const QJsonValue& value)
{
    // Undefined means that the key is taken away, whereas null stays in the object as a value.
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return object;
}

// Id and French name are the same for each type made here, so a different kind can only come from
// the English name or the transfer flag.
QJsonObject typeNamed(const char* english, bool transfer = false)
{
    return QJsonObject{{"id", 9},
                       {"value", QJsonObject{{"fr", "x"}, {"en", english}}},
                       {"is_transfer", transfer},
                       {"status", "active"},
                       {"date_creation", "2025-01-01T00:00:00.000Z"}};
}
} // namespace

TEST(RecurringTransactionReader, ReadsTheServerRow)
{
    const RecurringTransaction rule = RecurringTransaction::fromJson(serverRule());
    EXPECT_EQ(rule.id, 4);
    EXPECT_DOUBLE_EQ(rule.montant, 1500.5);
    EXPECT_EQ(rule.walletId, 3);
    EXPECT_EQ(rule.interval, 1);
    EXPECT_EQ(rule.runCount, 2);
    // The start is the UTC calendar day of the instant, whatever the local zone.
    EXPECT_EQ(rule.startDate, QDate(2025, 4, 9));
    ASSERT_TRUE(rule.nextRunAt);
    // The run is held in local time, so its wall clock depends on the machine. The next check goes
    // back to UTC to compare the instant: 08:30 at +03:00 is 05:30 UTC.
    EXPECT_EQ(rule.nextRunAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(rule.nextRunAt->toUTC(), QDateTime(QDate(2025, 5, 9), QTime(5, 30), QTimeZone::utc()));
    EXPECT_TRUE(rule.isActive());
    EXPECT_FALSE(rule.pausedReason);
    // Without "dayOfMonth" the rule runs on the start's day.
    EXPECT_EQ(rule.recurrence().dayOfMonth, 9);
    EXPECT_EQ(rule.recurrence().frequency, RecurrenceFrequency::monthly);
}

TEST(RecurringTransactionReader, DefaultsAndDates)
{
    // Without interval and daysOfWeek the reader falls back on 1 and an empty list. The status
    // removed here is put back as "paused" further down.
    QJsonObject json =
        with(with(with(serverRule(), "interval", QJsonValue::Undefined), "status", QJsonValue::Undefined),
             "daysOfWeek", QJsonValue::Undefined);
    json = with(with(json, "endDate", "2025-12-31"), "dayOfMonth", 31);
    json = with(with(json, "status", "paused"), "pausedReason", "WALLET_INACTIVE");
    const RecurringTransaction rule = RecurringTransaction::fromJson(json);
    EXPECT_EQ(rule.interval, 1);
    EXPECT_TRUE(rule.daysOfWeek.isEmpty());
    EXPECT_TRUE(rule.isPaused());
    EXPECT_EQ(rule.pausedReason, "WALLET_INACTIVE");
    // A date written without zone keeps its written day.
    EXPECT_EQ(rule.endDate, QDate(2025, 12, 31));
    EXPECT_EQ(rule.recurrence().endDate, QDate(2025, 12, 31));
    // A day sent by the server wins over the day of the start, which is 9.
    EXPECT_EQ(rule.recurrence().dayOfMonth, 31);
    EXPECT_TRUE(RecurringTransaction::fromJson(with(serverRule(), "status", "ended")).isEnded());
}

TEST(RecurringTransactionReader, MissingOrIllTypedKeysFail)
{
    // Numbers are not converted from text: walletId "3" fails, although montant is sent as text. A
    // runCount of 1.5 is refused and not cut to 1, and a single text element spoils the whole
    // daysOfWeek list. For dayOfMonth, 0 and 32 lie just outside the days a month can have.
    const std::pair<const char*, QJsonValue> cases[] = {
        {"id", QJsonValue::Undefined},
        {"montant", "abc"},
        {"walletId", "3"},
        {"typeId", QJsonValue::Undefined},
        {"frequency", 3},
        {"time", QJsonValue::Undefined},
        {"timezone", QJsonValue::Undefined},
        {"startDate", "yesterday"},
        {"startDate", QJsonValue::Undefined},
        {"daysOfWeek", "1,2"},
        {"daysOfWeek", QJsonArray{1, "2"}},
        {"categorieId", "7"},
        {"fee", "free"},
        {"transferType", 1},
        {"lastRunAt", "soon"},
        {"runCount", 1.5},
        {"status", true},
        {"type", "expense"},
        {"wallet", QJsonObject{{"id", 1}}},
        // Rules no server sends.
        {"interval", 0},
        {"interval", -3},
        {"dayOfMonth", 0},
        {"dayOfMonth", 32},
        {"dayOfMonth", -2147483648LL},
    };
    // Each case changes one key of a row that otherwise reads, so the error comes from that key
    // alone.
    for (const auto& [key, value] : cases)
        EXPECT_THROW(RecurringTransaction::fromJson(with(serverRule(), key, value)), JsonFormatError) << key;

    // Reading this row does not throw. The error comes when recurrence() has to turn the text
    // "yearly" into one of the known frequencies.
    const RecurringTransaction odd =
        RecurringTransaction::fromJson(with(serverRule(), "frequency", "yearly"));
    EXPECT_THROW(odd.recurrence(), JsonFormatError);
}

TEST(RecurringTransactionKind, FromTheType)
{
    // The English name is searched without regard to case, so "Monthly SALARY" is an income. The
    // transfer flag goes before the name: "Salary transfer" is a transfer. A row without type
    // counts as an expense.
    const std::pair<QJsonValue, const char*> cases[] = {
        {typeNamed("Expense"), "expense"},
        {typeNamed("Monthly SALARY"), "income"},
        {typeNamed("Other revenue"), "income"},
        {typeNamed("Income"), "income"},
        {typeNamed("Salary transfer", true), "transfer"},
        {QJsonValue::Undefined, "expense"},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(RecurringTransaction::fromJson(with(serverRule(), "type", type)).kind(), kind);
}

TEST(PlannedTransactions, ActiveOneTimeRulesWithANextRunSoonestFirst)
{
    const auto make = [](qint64 id, const char* frequency, const char* status, QJsonValue next) {
        return RecurringTransaction::fromJson(
            with(with(with(with(serverRule(), "id", id), "frequency", frequency), "status", status),
                 "nextRunAt", next));
    };
    // Rules 2 to 5 each miss one condition: paused, ended, repeating, no next run. Rules 2, 3 and
    // 4 have the earliest run, so one let through by mistake would head the list.
    const QList<RecurringTransaction> rules = {
        make(1, "once", "active", "2025-06-01T08:00:00Z"), make(2, "once", "paused", "2025-05-01T08:00:00Z"),
        make(3, "once", "ended", "2025-05-01T08:00:00Z"),  make(4, "daily", "active", "2025-05-01T08:00:00Z"),
        make(5, "once", "active", QJsonValue::Null),       make(6, "once", "active", "2025-05-20T08:00:00Z"),
    };
    QList<qint64> ids;
    for (const RecurringTransaction& rule : plannedTransactions(rules))
        ids.append(rule.id);
    // 20 May comes before 1 June, so rule 6 goes ahead of rule 1 although it was given last.
    EXPECT_EQ(ids, (QList<qint64>{6, 1}));
}
