/*
 * Checks what happens to a JSON array when some or all of its elements cannot be read. Named is a
 * minimal model whose fromJson throws on an id that is missing, not an integer or not above zero,
 * and idsOf reduces the result of readJsonList to plain numbers that a test can compare.
 */
#include "core/models/json_list.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
struct Named {
    qint64 id;
    static Named fromJson(const QJsonObject& json)
    {
        const JsonReader reader(json, "Named");
        const qint64 id = reader.requireInt({"id"});
        if (id <= 0)
            reader.fail({"id"}, "is not above 0");
        return {id};
    }
};

QList<qint64> idsOf(const QByteArray& text)
{
    QList<qint64> ids;
    // array() is empty when the text does not parse, so a typo in a test's text would look like
    // "[]".
    for (const Named& named : readJsonList<Named>(QJsonDocument::fromJson(text).array(), "Named"))
        ids.append(named.id);
    return ids;
}
} // namespace

TEST(JsonList, OneOddElementIsLeftOutAndTheOthersRead)
{
    // Each odd element stands between two good ones, so {1, 4} also shows that reading goes on
    // after a failure and keeps the order.
    for (const char* odd :
         {R"({"id": 0})", R"({"id": -2})", R"({"id": "3"})", "{}", "7", "null", R"("x")", "[]"}) {
        SCOPED_TRACE(odd);
        const QByteArray list = QByteArray(R"([{"id": 1}, )") + odd + R"(, {"id": 4}])";
        EXPECT_EQ(idsOf(list), (QList<qint64>{1, 4}));
    }
    EXPECT_TRUE(idsOf("[]").isEmpty()) << "an empty list is a list";
}

TEST(JsonList, AnAnswerThatIsNoListOrOfWhichNothingReadsFails)
{
    // The last answer is a JSON string that happens to hold brackets; it is not parsed again.
    for (const QJsonValue& answer : {QJsonValue(QJsonObject{{"id", 1}}), QJsonValue(), QJsonValue("[]")})
        EXPECT_THROW(readJsonList<Named>(answer, "Named"), JsonFormatError);
    for (const char* garbled : {R"([{"id": 0}])", "[null, 1]", R"([{"id": "3"}, {}])"}) {
        SCOPED_TRACE(garbled);
        EXPECT_THROW(idsOf(garbled), JsonFormatError);
    }
}
