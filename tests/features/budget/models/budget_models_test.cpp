/*
 * Checks how budget JSON becomes typed records and goes back to JSON. Most tests take a valid
 * sample, replace or drop a few keys and read it with fromJson: a tolerated gap must end in a
 * default, a bad value in JsonFormatError. Round trips read the output of toJson() again and
 * compare whole records, so a key that is written differently from how it is read shows up as a
 * difference. The body for creating a budget is checked in the other direction, from filled fields
 * to JSON.
 */
#include "core/models/json_reader.h"
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/budget/models/budget_transactions.h"
#include "features/budget/models/create_budget_dto.h"
#include "support/budget_samples.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using BudgetSamples::budget;
using BudgetSamples::status;

namespace {
// Keeps the test platform installed while a test runs; the device offset expected in the request
// body comes from the test clock.
class BudgetModels : public testing::Test {
  protected:
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(BudgetModels, TrackedWalletsAreTheListOrElseTheMainWallet)
{
    // walletIds stays empty as read; the fallback to the main wallet, 4 in the sample, is made in
    // trackedWalletIds() and does not alter the stored list.
    EXPECT_EQ(Budget::fromJson(budget()).walletIds, QList<qint64>{});
    EXPECT_EQ(Budget::fromJson(budget()).trackedWalletIds(), QList<qint64>{4});
    // Once a list is given it counts alone: the main wallet 4 is not added to 3 and 5.
    const Budget several = Budget::fromJson(budget({{"walletIds", QJsonArray{3, 5}}}));
    EXPECT_EQ(several.trackedWalletIds(), (QList<qint64>{3, 5}));
}

TEST_F(BudgetModels, AmountsAreReadFlexiblyAndIdsTruncated)
{
    struct Case {
        QJsonValue montant;
        double expected;
    };
    // Numeric text is parsed, also with spaces around it, while a boolean, a null and a missing
    // key all read as 0.
    const Case cases[] = {{"1500.5", 1500.5},          {1500, 1500.0},        {true, 0},
                          {BudgetSamples::kAbsent, 0}, {QJsonValue::Null, 0}, {" 12.25 ", 12.25}};
    for (const Case& c : cases) {
        // Names the input in a failure message, since the cases share one expectation.
        SCOPED_TRACE(c.montant.toVariant().toString().toStdString());
        EXPECT_EQ(Budget::fromJson(budget({{"montant", c.montant}})).montant, c.expected);
    }
    // Text that is no number is an error and does not fall back to 0, which would pass for a real
    // amount.
    EXPECT_THROW(Budget::fromJson(budget({{"montant", "abc"}})), JsonFormatError);

    // The fraction is cut off, not rounded: 79.9 gives 79 where rounding would give 80. In the
    // same way the id 2.7 becomes 2, not 3.
    EXPECT_EQ(Budget::fromJson(budget({{"alertePercentage", 79.9}})).alertePercentage, 79);
    EXPECT_EQ(Budget::fromJson(budget()).alertePercentage, std::nullopt);
    EXPECT_EQ(Budget::fromJson(budget({{"id", 2.7}})).id, 2);
    // Ids are stricter than amounts: numeric text is refused, and one such element fails the whole
    // wallet list.
    EXPECT_THROW(Budget::fromJson(budget({{"id", "9"}})), JsonFormatError);
    EXPECT_THROW(Budget::fromJson(budget({{"walletIds", QJsonArray{3, "5"}}})), JsonFormatError);
}

TEST_F(BudgetModels, AnUnknownOrMissingPeriodFailsTheRead)
{
    EXPECT_EQ(Budget::fromJson(budget({{"periode", "weekly"}})).periode, BudgetPeriode::weekly);
    EXPECT_EQ(Budget::fromJson(budget({{"periode", "yearly"}})).periode, BudgetPeriode::yearly);
    // A period has no default. An unknown name and a missing key both fail the read.
    EXPECT_THROW(Budget::fromJson(budget({{"periode", "daily"}})), JsonFormatError);
    EXPECT_THROW(Budget::fromJson(budget({{"periode", BudgetSamples::kAbsent}})), JsonFormatError);
}

TEST_F(BudgetModels, DatesKeepTheirZoneWhenWrittenBack)
{
    // The trailing Z makes this a UTC time, and the Z must be there again when it is written.
    const Budget utc = Budget::fromJson(budget({{"dateDebut", "2025-01-01T00:00:00.000Z"}}));
    EXPECT_EQ(utc.dateDebut, QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(utc.toJson().value("dateDebut").toString(), "2025-01-01T00:00:00.000Z");

    // A date without a zone is midnight in local time and is written back without a suffix. Adding
    // a Z would move it to another instant wherever local time is not UTC.
    const Budget local = Budget::fromJson(budget({{"dateDebut", "2025-01-01"}}));
    EXPECT_EQ(local.dateDebut, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(local.toJson().value("dateDebut").toString(), "2025-01-01T00:00:00.000");

    // An offset names an instant: it comes back in UTC.
    const Budget offset = Budget::fromJson(
        budget({{"dateDebut", "2025-01-01T00:00:00.000Z"}, {"dateFin", "2025-01-31T03:00:00+03:00"}}));
    // 03:00 at +03:00 is three hours ahead of UTC, so the instant is 00:00Z on the same day.
    EXPECT_EQ(offset.toJson().value("dateFin").toString(), "2025-01-31T00:00:00.000Z");
    EXPECT_THROW(Budget::fromJson(budget({{"dateFin", "31/01/2025"}})), JsonFormatError);
    // A creation date that is present but null is refused, not replaced by a default.
    EXPECT_THROW(Budget::fromJson(budget({{"dateCreation", QJsonValue::Null}})), JsonFormatError);
    // No budget ends before it starts; a one-day budget does.
    EXPECT_THROW(Budget::fromJson(budget(
                     {{"dateDebut", "2026-03-02T00:00:00.000Z"}, {"dateFin", "2026-03-01T23:59:59.000Z"}})),
                 JsonFormatError);
    // Equal start and end are accepted, so the check must refuse an end strictly before the start
    // and nothing more.
    EXPECT_NO_THROW(Budget::fromJson(
        budget({{"dateDebut", "2026-03-02T00:00:00.000Z"}, {"dateFin", "2026-03-02T00:00:00.000Z"}})));
}

TEST_F(BudgetModels, NestedRecordsReadAndWriteTheSameKeys)
{
    const QJsonObject json = budget({
        {"walletIds", QJsonArray{4, 6}},
        {"dateModification", "2026-03-02T10:00:00.000Z"},
        {"wallet", QJsonObject{{"id", 4}, {"name", "Cash"}, {"devise", "MGA"}}},
        {"category", QJsonObject{{"id", 12},
                                 {"value", QJsonObject{{"fr", "Courses"}, {"en", "Groceries"}}},
                                 {"type", "expense"}}},
        {"budgetTracking", QJsonArray{QJsonObject{{"id", 1},
                                                  {"budgetId", 9},
                                                  {"montantDepense", "700"},
                                                  {"nombreTransactions", 3},
                                                  {"derniereMiseAJour", "2026-03-10T10:00:00.000Z"}}}},
    });
    const Budget read = Budget::fromJson(json);
    ASSERT_TRUE(read.category);
    // The category gives just its id, value and type; from that it must read as global and without
    // a photo.
    EXPECT_TRUE(read.category->isGlobal);
    EXPECT_EQ(read.category->photoUrl, std::nullopt);
    ASSERT_TRUE(read.budgetTracking);
    // The tracked amount arrived as the text "700": nested amounts are read as flexibly as the
    // budget's own.
    EXPECT_EQ(read.budgetTracking->first().montantDepense, 700);
    EXPECT_EQ(read.wallet->devise, "MGA");
    // Written and read again, it is the same budget.
    EXPECT_EQ(Budget::fromJson(read.toJson()), read);
    // isNull() is false for a missing key, so this also demands that photoUrl is written, as an
    // explicit null.
    EXPECT_TRUE(read.toJson().value("category").toObject().value("photoUrl").isNull());

    // A copy with a number where the French name belongs. The fault lies two levels down and must
    // still fail the read of the whole budget.
    QJsonObject badCategory = json.value("category").toObject();
    badCategory.insert("value", QJsonObject{{"fr", 3}});
    EXPECT_THROW(Budget::fromJson(budget({{"category", badCategory}})), JsonFormatError);
    EXPECT_THROW(Budget::fromJson(budget({{"wallet", "Cash"}})), JsonFormatError);

    // A wallet without a currency is in the default one: the budget stays in its lists.
    for (const std::optional<QJsonValue>& devise :
         {std::optional<QJsonValue>(), std::optional(QJsonValue(QJsonValue::Null)),
          std::optional(QJsonValue(QStringLiteral(" ")))}) {
        // The three rounds leave the currency out, set it to null and set it to a blank; the empty
        // optional stands for the key that is not inserted.
        QJsonObject wallet{{"id", 4}, {"name", "Cash"}};
        if (devise)
            wallet.insert("devise", *devise);
        const Budget noCurrency = Budget::fromJson(budget({{"wallet", wallet}}));
        ASSERT_TRUE(noCurrency.wallet);
        EXPECT_EQ(noCurrency.wallet->devise, "MGA");
    }
    // The default covers a missing currency, not one of the wrong type: a number is an error.
    EXPECT_THROW(
        Budget::fromJson(budget({{"wallet", QJsonObject{{"id", 4}, {"name", "Cash"}, {"devise", 3}}}})),
        JsonFormatError);
}

TEST_F(BudgetModels, AStatusNeedsItsBudgetAndDefaultsThePlannedFigures)
{
    // One planned figure is missing and the other is null; both must read as 0, while the
    // remaining amount keeps the sample's 300.
    const BudgetStatus read = BudgetStatus::fromJson(
        status(budget(), {{"montantPrevu", BudgetSamples::kAbsent}, {"nombrePrevus", QJsonValue::Null}}));
    EXPECT_EQ(read.montantPrevu, 0);
    EXPECT_EQ(read.nombrePrevus, 0);
    EXPECT_EQ(read.montantRestant, 300);
    EXPECT_EQ(BudgetStatus::fromJson(read.toJson()), read);
    // Without its budget a status cannot be read, and the alert flag must be a real boolean: the
    // text "false" is refused.
    EXPECT_THROW(BudgetStatus::fromJson(status(budget(), {{"budget", QJsonValue::Null}})), JsonFormatError);
    EXPECT_THROW(BudgetStatus::fromJson(status(budget(), {{"estEnAlerte", "false"}})), JsonFormatError);
}

TEST_F(BudgetModels, TheBodySendsIdsAsTextAndTheOffsetOfTheDevice)
{
    CreateBudgetDto dto;
    dto.name = QStringLiteral("Courses");
    dto.walletId = 7;
    dto.walletIds = {7};
    dto.categoryId = 12;
    dto.montant = 1000;
    dto.periode = BudgetPeriode::weekly;
    dto.dateDebut = QDate(2026, 3, 2);
    dto.dateFin = QDate(2026, 3, 9);
    dto.alertePourcentage = 90;
    const QJsonObject body = dto.toJson();
    // The single ids go out as text but the elements of walletIds stay numbers, so the two forms
    // must not be unified.
    EXPECT_EQ(body.value("walletId"), QJsonValue("7"));
    EXPECT_EQ(body.value("walletIds"), QJsonValue(QJsonArray{7}));
    EXPECT_EQ(body.value("categoryId"), QJsonValue("12"));
    // Fields left unset are sent as explicit nulls; a key left out would not pass isNull().
    EXPECT_TRUE(body.value("description").isNull());
    EXPECT_TRUE(body.value("couleur").isNull());
    EXPECT_EQ(body.value("periode"), QJsonValue("weekly"));
    EXPECT_EQ(body.value("dateDebut"), QJsonValue("2026-03-02"));
    EXPECT_EQ(body.value("alertePourcentage"), QJsonValue(90));
    EXPECT_EQ(body.value("timezone"), QJsonValue("+03:00")); // the test clock's zone
    // The exact count catches a key that is added to the body or dropped from it without a check
    // of its own.
    EXPECT_EQ(body.keys().size(), 12);

    EXPECT_EQ(CreateBudgetDto::offsetText(0), "+00:00");
    // Five and a half hours west is -19800 seconds. The sign has to be taken off before the
    // division into hours and minutes: rounding down with the sign on would give -6 hours.
    EXPECT_EQ(CreateBudgetDto::offsetText(-(5 * 3600 + 1800)), "-05:30");
}

TEST_F(BudgetModels, ABudgetsTransactionsDefaultWhatIsMissing)
{
    const QJsonObject row{{"id", 5},           {"userId", 1},
                          {"typeId", 1},       {"montant", 150},
                          {"walletId", 4},     {"dateTransaction", "2026-03-10T08:00:00.000Z"},
                          {"categorieId", 12}, {"dateCreation", "2026-03-10T08:00:00.000Z"}};
    const BudgetTransactions read =
        BudgetTransactions::fromJson({{"total", 150}, {"transactions", QJsonArray{row}}});
    EXPECT_EQ(read.total, 150);
    ASSERT_EQ(read.transactions.size(), 1);
    EXPECT_EQ(read.transactions.first().id, 5);
    // The planned list was not in the JSON at all, which reads as empty and is no error.
    EXPECT_TRUE(read.planned.isEmpty());
    EXPECT_EQ(BudgetTransactions::fromJson({}).total, 0);
    // Unlike a budget's amount, the total must be a JSON number, and a planned value that is no
    // list is refused.
    EXPECT_THROW(BudgetTransactions::fromJson({{"total", "150"}}), JsonFormatError);
    EXPECT_THROW(BudgetTransactions::fromJson({{"planned", 1}}), JsonFormatError);
    // An odd element is left out, the others read.
    QJsonObject pending = row;
    // A negative id makes the row unreadable as a server record. With the bare 3 in the list
    // below, two of the three elements are dropped and one is kept.
    pending.insert("id", -2);
    const BudgetTransactions kept = BudgetTransactions::fromJson(
        {{"transactions", QJsonArray{row, pending, 3}}, {"planned", QJsonArray{}}});
    ASSERT_EQ(kept.transactions.size(), 1);
    EXPECT_EQ(kept.transactions.first().id, 5);
    EXPECT_TRUE(kept.planned.isEmpty());
    // A list of which nothing reads is no empty list.
    EXPECT_THROW(BudgetTransactions::fromJson({{"planned", QJsonArray{1}}}), JsonFormatError);
    // Both elements are unreadable, so this throws, while the empty planned list above is
    // accepted: there was nothing in it to lose.
    EXPECT_THROW(BudgetTransactions::fromJson({{"transactions", QJsonArray{pending, 3}}}), JsonFormatError);
}
