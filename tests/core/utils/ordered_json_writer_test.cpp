/*
 * Writes one document with nested containers and awkward values, compares its exact text, then
 * parses it back with Qt. The text comparison is what proves member order, since QJsonObject sorts
 * its keys.
 */
#include "core/utils/ordered_json_writer.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

TEST(OrderedJsonWriter, KeepsMemberOrderAndWritesValidJson)
{
    OrderedJsonWriter writer;
    writer.beginObject();
    writer.key(u"z");
    writer.integer(-3);
    writer.key(u"a");
    writer.beginArray();
    // A whole real keeps its ".0", which sets it apart from an integer.
    writer.real(15000);
    writer.real(12.5);
    writer.real(1e21);
    // JSON has no NaN, so null takes its place and the array keeps its length.
    writer.real(std::numeric_limits<double>::quiet_NaN());
    writer.endArray();
    writer.key(u"quote \"q\"");
    writer.text(QStringLiteral("a\\b\n\t\x01 é"));
    writer.key(u"m");
    writer.optionalText(std::nullopt);
    writer.key(u"e");
    writer.beginObject();
    writer.endObject();
    writer.key(u"b");
    writer.boolean(false);
    writer.endObject();
    EXPECT_EQ(writer.result(), QStringLiteral(R"({"z":-3,"a":[15000.0,12.5,1e+21,null],"quote \"q\"":)"
                                              R"("a\\b\n\t\u0001 é","m":null,"e":{},"b":false})"));

    QJsonParseError error;
    // Reading the text back confirms that the escapes in both the key and the value are undone to
    // the original characters.
    const QJsonDocument document = QJsonDocument::fromJson(writer.result().toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(document.object().value(QStringLiteral("quote \"q\"")).toString(),
              QStringLiteral("a\\b\n\t\x01 é"));
}
