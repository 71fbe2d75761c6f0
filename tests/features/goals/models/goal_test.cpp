/*
 * Checks how goals, plans, movements and wallet availability are read from JSON: which bad values
 * fall back to a default and which make the read throw JsonFormatError. The tests pass literal
 * JSON to a fromJson and compare the fields that come out. Two helpers shorten this: one turns
 * text into an object, the other adds an id where none is given, since a goal without an id above
 * zero is refused. The tests share no state and can run in any order.
 */
#include "core/models/json_reader.h"
#include "features/goals/models/goal.h"
#include "features/goals/models/goal_movement.h"
#include "features/goals/models/goal_plan.h"
#include "features/goals/models/wallet_availability.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Text that does not parse gives a null document and so an empty object, without an error: a typo
// in a test's JSON reads as `{}`.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A goal record: `json` with an id, 1 unless it names one.
Goal goal(QJsonObject json)
{
    // An id named by the caller stays, so a case can still test how ids are read. The added 1
    // keeps the other cases from throwing just because the id is missing.
    if (!json.contains(QStringLiteral("id")))
        json.insert(QStringLiteral("id"), 1);
    return Goal::fromJson(json);
}
Goal goal(const char* json)
{
    return goal(object(json));
}
} // namespace

TEST(GoalRecord, AnObjectWithoutAnIdAboveZeroIsNoGoal)
{
    // The text "12.5" is refused, although the number 12.9 reads as 12 in ScalarsReadTolerantly:
    // an id given as text has to be a whole number.
    for (const char* json :
         {"{}", R"({"name": "Voiture", "targetAmount": 900000})", R"({"id": 0})", R"({"id": -3.7})",
          R"({"id": "12.5"})", R"({"id": "abc"})", R"({"id": null})", R"({"walletId": 4, "amount": 2500})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Goal::fromJson(object(json)), JsonFormatError);
    }
}

TEST(GoalRecord, AnObjectWithOnlyAnIdReadsAsTheDefaults)
{
    const Goal goal = Goal::fromJson({{"id", 7}});
    EXPECT_EQ(goal.id, 7);
    EXPECT_EQ(goal.name, "");
    EXPECT_FALSE(goal.icon);
    EXPECT_EQ(goal.kind, GoalKind::Other);
    EXPECT_EQ(goal.targetAmount, 0);
    EXPECT_EQ(goal.devise, "MGA");
    EXPECT_FALSE(goal.deadline);
    EXPECT_EQ(goal.status, GoalStatus::Active);
    EXPECT_FALSE(goal.note);
    EXPECT_EQ(goal.allocated, 0);
    EXPECT_EQ(goal.progress, 0);
    EXPECT_TRUE(goal.allocations.isEmpty());
    EXPECT_EQ(goal.uncovered, 0);
}

TEST(GoalRecord, ScalarsReadTolerantly)
{
    struct Case {
        const char* json;
        double target;
        qint64 id;
        double progress;
    };
    // A progress in the record wins and is held to 0..1, so 1.4 becomes 1. Where it is missing or
    // unreadable, it is allocated / target: 5 / 10 gives 0.5 for "n/a". A target of 0 gives 0
    // instead of a division by zero. Ids given as fractions are cut, not rounded: 12.9 gives 12.
    const Case cases[] = {
        {R"({"targetAmount": "900000"})", 900000, 1, 0},
        {R"({"targetAmount": true, "id": 12.9})", 0, 12, 0},
        {R"({"id": "12"})", 0, 12, 0},
        {R"({"id": "12", "targetAmount": "1500.5"})", 1500.5, 12, 0},
        {R"({"id": 3.7, "targetAmount": "abc"})", 0, 3, 0},
        {R"({"allocated": 600000, "targetAmount": 900000})", 900000, 1, 600000.0 / 900000.0},
        {R"({"allocated": 600000, "targetAmount": 0})", 0, 1, 0},
        {R"({"progress": 1.4, "targetAmount": 10})", 10, 1, 1},
        {R"({"progress": -0.2})", 0, 1, 0},
        {R"({"progress": "0.25", "allocated": 9, "targetAmount": 10})", 10, 1, 0.25},
        {R"({"progress": "n/a", "allocated": 5, "targetAmount": 10})", 10, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The `::` is needed: the new variable already hides the helper of the same name inside
        // its own initializer.
        const Goal goal = ::goal(c.json);
        EXPECT_EQ(goal.targetAmount, c.target);
        EXPECT_EQ(goal.id, c.id);
        EXPECT_DOUBLE_EQ(goal.progress, c.progress);
    }
}

TEST(GoalRecord, EnumerationsMatchTheirWireTextsExactly)
{
    EXPECT_EQ(goal(object(R"({"kind": "Purchase"})")).kind, GoalKind::Other);
    EXPECT_EQ(goal(object(R"({"kind": "purchase"})")).kind, GoalKind::Purchase);
    EXPECT_EQ(goal(object(R"({"kind": 2})")).kind, GoalKind::Other);
    EXPECT_EQ(goal(object(R"({"status": "ARCHIVED"})")).status, GoalStatus::Active);
    EXPECT_EQ(goal(object(R"({"status": "archived"})")).status, GoalStatus::Archived);
    EXPECT_EQ(GoalPlan::fromJson(object(R"({"feasibility": "onTrack"})")).feasibility,
              GoalFeasibility::Unknown);
    EXPECT_EQ(GoalPlan::fromJson(object(R"({"feasibility": "on_track"})")).feasibility,
              GoalFeasibility::OnTrack);
    // apiValue and goalKindFromApi have to be inverses for each kind in the list, or a kind
    // written to the server would come back as another one.
    for (GoalKind kind : allGoalKinds())
        EXPECT_EQ(goalKindFromApi(apiValue(kind)), kind);
}

TEST(GoalRecord, DeadlinesAreTheCalendarDayWrittenInTheText)
{
    const QDate march31(2027, 3, 31);
    // The date as written decides. A conversion to UTC would move two of these: 23:30 at -05:00 is
    // already 1 April there, and 00:30 at +14:00 is still 30 March.
    for (const char* text : {"2027-03-31", "2027-03-31T21:00:00.000Z", "2027-03-31T23:30:00-05:00",
                             "2027-03-31T00:30:00+14:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(goal({{"deadline", text}}).deadline, march31);
    }
    // Each of these gives no deadline and no error. The number 20270331 is not taken as a date
    // although its digits spell one.
    for (const QJsonValue& value : {QJsonValue("2027-03"), QJsonValue("2027-13-01"), QJsonValue(20270331),
                                    QJsonValue(QJsonValue::Null)}) {
        EXPECT_FALSE(goal({{"deadline", value}}).deadline);
    }
}

TEST(GoalRecord, OptionalTextsAreNoneWhenEmptyAndKeepTheirSpaces)
{
    EXPECT_FALSE(goal(object(R"({"icon": "", "note": null})")).icon);
    EXPECT_EQ(goal(object(R"({"icon": "  car "})")).icon, QStringLiteral("  car "));
    EXPECT_EQ(goal(object(R"({"note": 42})")).note, QStringLiteral("42"));
}

TEST(GoalRecord, AllocationsSkipNonObjectsAndAnythingButAListMakesTheGoalUnreadable)
{
    // A bad entry costs only itself: 3, null and "x" are skipped and one allocation is left. A
    // null list counts as empty, while an object or a text in its place throws.
    const Goal read = goal(object(R"({"allocations": [3, {"walletId": "7", "amount": "2500"}, null, "x"]})"));
    // An ASSERT, because the next lines index the list and must not run on an empty one.
    ASSERT_EQ(read.allocations.size(), 1);
    EXPECT_EQ(read.allocations[0].walletId, 7);
    EXPECT_EQ(read.allocations[0].amount, 2500);
    EXPECT_TRUE(goal(object(R"({"allocations": null})")).allocations.isEmpty());
    EXPECT_THROW(goal(object(R"({"allocations": {"walletId": 7}})")), JsonFormatError);
    EXPECT_THROW(GoalPlan::fromJson(object(R"({"cutSuggestions": "none"})")), JsonFormatError);
}

TEST(GoalRecord, HeldAllocationsLeaveOutZeroAndNegativeAmounts)
{
    const Goal goal = ::goal(object(
        R"({"allocations": [{"walletId": 1, "amount": 10}, {"walletId": 2, "amount": 0}, {"walletId": 3, "amount": -5}, {"walletId": 4, "amount": 0.01}]})"));
    QList<qint64> held;
    // The limit lies right at zero, so 0.01 is held while 0 and -5 are not. The order of the
    // record is kept.
    for (const GoalAllocation& allocation : goal.heldAllocations())
        held.append(allocation.walletId);
    EXPECT_EQ(held, (QList<qint64>{1, 4}));
}

TEST(GoalRecord, MovementsOfZeroAreReleasesAndTheirTimesAreLocal)
{
    const GoalMovement release = GoalMovement::fromJson(object(R"({"amount": 0, "createdAt": ""})"));
    EXPECT_FALSE(release.isReservation());
    EXPECT_FALSE(release.createdAt);
    const GoalMovement reservation =
        GoalMovement::fromJson(object(R"({"amount": "5", "createdAt": "2027-01-02T03:04:05Z"})"));
    EXPECT_TRUE(reservation.isReservation());
    ASSERT_TRUE(reservation.createdAt);
    EXPECT_EQ(reservation.createdAt->toUTC(), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // Compares the clock reading, not the instant: a time left in UTC would pass the check above
    // and fail here wherever the local zone differs.
    EXPECT_EQ(reservation.createdAt->time(),
              QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime().time());
}

TEST(GoalRecord, PlanFieldsAndCutSuggestionNames)
{
    // The optional figures are none for null or unreadable text, while a missing committedMonthly
    // is 0, so "not known" and "nothing" stay apart.
    const GoalPlan plan = GoalPlan::fromJson(object(R"({
        "remaining": "300000", "monthlyNeeded": null, "capacityMonthly": 120000.5, "availableCapacity": "x",
        "projectedDate": "2027-06-01T00:00:00Z",
        "cutSuggestions": [{"name": "Loisirs", "monthlyAverage": 50000, "suggestedCut": "10000"},
                           {"name": {"en": "Food"}}, {"monthlyAverage": 1}]})"));
    EXPECT_EQ(plan.remaining, 300000);
    EXPECT_FALSE(plan.monthlyNeeded);
    EXPECT_EQ(plan.capacityMonthly, 120000.5);
    EXPECT_FALSE(plan.availableCapacity);
    EXPECT_EQ(plan.committedMonthly, 0);
    EXPECT_EQ(plan.projectedDate, QDate(2027, 6, 1));
    ASSERT_EQ(plan.cutSuggestions.size(), 3);
    // A plain text serves each language asked for. A name by language falls back to one it has, so
    // "fr" gets "Food" when only "en" exists, and no name at all gives an empty text.
    EXPECT_EQ(plan.cutSuggestions[0].nameFor("en"), "Loisirs");
    EXPECT_EQ(plan.cutSuggestions[0].nameFor("fr"), "Loisirs");
    EXPECT_EQ(plan.cutSuggestions[0].suggestedCut, 10000);
    EXPECT_EQ(plan.cutSuggestions[1].nameFor("fr"), "Food");
    EXPECT_EQ(plan.cutSuggestions[2].nameFor("fr"), "");
}

TEST(GoalRecord, WalletAvailabilityDefaults)
{
    const WalletAvailability availability =
        WalletAvailability::fromJson(object(R"({"walletId": 4, "available": -120.5, "walletIcon": ""})"));
    EXPECT_EQ(availability.walletId, 4);
    EXPECT_EQ(availability.devise, "MGA");
    EXPECT_EQ(availability.available, -120.5);
    EXPECT_FALSE(availability.walletIcon);
}
