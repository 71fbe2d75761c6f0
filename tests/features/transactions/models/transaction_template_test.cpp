/*
 * Checks how a TransactionTemplate is read from JSON, written back and created locally. JSON
 * literals go through parse() into fromJson, and the resulting fields or the toJson output are
 * compared with fixed values. The fixture installs a platform double before each test, and its
 * clock supplies the "now" that default creation dates and local ids are compared with. Input that
 * cannot be read is expected to throw JsonFormatError, not to give a half-filled template.
 */
#include "core/models/json_reader.h"
#include "features/transactions/models/transaction_template.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Text that is not valid JSON gives an empty object without an error. A literal in a throwing case
// must therefore be well formed, or it throws for its missing keys and not for the intended
// reason.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

class TransactionTemplateTest : public testing::Test {
  protected:
    // googletest builds a new fixture for each test, so the double is in place before the body
    // runs. The tests read the current time through this pointer.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(TransactionTemplateTest, ReadsCamelCaseFirstThenSnakeCase)
{
    const TransactionTemplate snake = TransactionTemplate::fromJson(
        parse(R"({"id": 42, "name": "Café", "type_id": 1, "categorie_id": 7, "wallet_id": 3,
                  "wallet_receiver_id": 4, "fee_type": "internal", "usage_count": 5,
                  "date_creation": "2025-04-10T08:00:00.000Z", "last_used_at": "2025-04-11T08:00:00.000Z"})"));
    // typeId 1 stands beside type_id 2, and categorieId 7 beside categorie_id 8. The loop below
    // expects 1 and 7, so the snake_case value must lose when both are present.
    const TransactionTemplate camel = TransactionTemplate::fromJson(
        parse(R"({"id": 42, "name": "Café", "typeId": 1, "type_id": 2, "categorieId": 7, "categorie_id": 8,
                  "walletId": 3, "walletReceiverId": 4, "feeType": "internal", "usageCount": 5,
                  "dateCreation": "2025-04-10T08:00:00.000Z", "lastUsedAt": "2025-04-11T08:00:00.000Z"})"));
    for (const TransactionTemplate& t : {snake, camel}) {
        // The id is a JSON number in both inputs but is held as text.
        EXPECT_EQ(t.id, "42");
        EXPECT_EQ(t.typeId, 1);
        EXPECT_EQ(t.categorieId, 7);
        EXPECT_EQ(t.walletId, 3);
        EXPECT_EQ(t.walletReceiverId, 4);
        EXPECT_EQ(t.feeType, "internal");
        EXPECT_EQ(t.usageCount, 5);
        EXPECT_EQ(t.dateCreation, QDateTime(QDate(2025, 4, 10), QTime(8, 0), QTimeZone::utc()));
        EXPECT_EQ(t.lastUsedAt, QDateTime(QDate(2025, 4, 11), QTime(8, 0), QTimeZone::utc()));
    }
}

TEST_F(TransactionTemplateTest, AmountsDatesCurrencyAndDefaults)
{
    const TransactionTemplate text =
        TransactionTemplate::fromJson(parse(R"({"id": "a7", "name": "Taxi", "typeId": 1, "montant": "1500.50",
                                                "fee": "25", "wallet": {"devise": "MGA"}})"));
    const TransactionTemplate number =
        TransactionTemplate::fromJson(parse(R"({"id": 1, "name": "Taxi", "typeId": 1, "montant": 1500.5,
                                                "createdAt": "2025-04-10T08:00:00Z", "wallet": {"id": 3}})"));
    EXPECT_EQ(text.montant, 1500.5);
    EXPECT_EQ(number.montant, 1500.5);
    EXPECT_EQ(text.fee, 25.0);
    EXPECT_EQ(text.devise, "MGA");
    // A wallet object without devise is accepted and leaves the currency unset.
    EXPECT_FALSE(number.devise);
    EXPECT_EQ(text.usageCount, 0);
    EXPECT_FALSE(text.lastUsedAt);
    // Without any creation date the template was made "now".
    EXPECT_EQ(text.dateCreation, platform->clock->current);
    // This input has only createdAt, which is read as the creation date before falling back to the
    // clock.
    EXPECT_EQ(number.dateCreation, QDateTime(QDate(2025, 4, 10), QTime(8, 0), QTimeZone::utc()));
    EXPECT_FALSE(TransactionTemplate::fromJson(parse(R"({"id": 2, "name": "n", "typeId": 1})")).devise);
}

TEST_F(TransactionTemplateTest, MissingOrIllTypedValuesFail)
{
    // The first three literals each lack one required key: id, name, then typeId. The others have
    // a value of the wrong kind. Numeric text is refused for typeId and usageCount, although
    // montant accepts it ("1500.50" above).
    for (const char* json : {R"({"name": "n", "typeId": 1})", R"({"id": 1, "typeId": 1})",
                             R"({"id": 1, "name": "n"})", R"({"id": 1, "name": "n", "typeId": "1"})",
                             R"({"id": 1, "name": "n", "typeId": 1, "montant": "beaucoup"})",
                             R"({"id": 1, "name": "n", "typeId": 1, "usageCount": "3"})",
                             R"({"id": 1, "name": "n", "typeId": 1, "dateCreation": "hier"})",
                             R"({"id": 1, "name": "n", "typeId": 1, "wallet": "MGA"})"})
        EXPECT_THROW(TransactionTemplate::fromJson(parse(json)), JsonFormatError) << json;
}

TEST_F(TransactionTemplateTest, WritesEveryFieldWithANumericId)
{
    const QJsonObject json = TransactionTemplate::fromJson(parse(R"({"id": 42, "name": "Café", "typeId": 1,
                                                        "montant": 2000, "dateCreation": "2025-04-10T08:00:00.000Z",
                                                        "wallet": {"devise": "MGA"}})"))
                                 .toJson();
    EXPECT_EQ(json.value("id").toInteger(), 42);
    EXPECT_EQ(json.value("montant").toDouble(), 2000);
    EXPECT_EQ(json.value("dateCreation").toString(), "2025-04-10T08:00:00.000Z");
    // Unset optional fields stay in the output as explicit nulls; their keys are not dropped.
    for (const char* key :
         {"description", "categorieId", "walletId", "walletReceiverId", "fee", "feeType", "lastUsedAt"}) {
        ASSERT_TRUE(json.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(json.value(QLatin1String(key)).isNull()) << key;
    }
    EXPECT_EQ(json.value("usageCount").toInteger(), 0);
    // The currency comes from the nested wallet when reading and is not written back.
    EXPECT_FALSE(json.contains("devise"));

    // A textual id with no numeric form, such as "tpl-9", is written as 0.
    EXPECT_EQ(TransactionTemplate::fromJson(parse(R"({"id": "tpl-9", "name": "n", "typeId": 1})"))
                  .toJson()
                  .value("id")
                  .toInteger(),
              0);

    const TransactionTemplate local =
        TransactionTemplate::create(QStringLiteral("Pain"), 1, QStringLiteral("Boulangerie"), 800.0, 5);
    // A local id is the clock's milliseconds since the epoch as text, so unlike "tpl-9" it keeps
    // its value when written as a number.
    EXPECT_EQ(local.id, QString::number(platform->clock->current.toMSecsSinceEpoch()));
    EXPECT_EQ(local.toJson().value("id").toInteger(), platform->clock->current.toMSecsSinceEpoch());
    EXPECT_EQ(local.usageCount, 0);
    EXPECT_EQ(local.categorieId, 5);
    EXPECT_FALSE(local.walletId);
}
