/*
 * Checks the reader that turns the raw JSON list of transactions into rows, measured against
 * Transaction::fromJson on the same text and against Qt's own parser for texts that must be
 * refused. TransactionRows::read takes the whole text; TransactionRowsReader takes it in pieces
 * through feed() and gives the result in finish(), and both must agree on rows and errors. Several
 * tests repeat nested records, dates and offsets from row to row, so a value wrongly taken over
 * from an earlier row would show. Rows are built as bytes because their raw text is compared too.
 */
#include "core/models/json_reader.h"
#include "core/utils/local_time.h"
#include "features/transactions/models/transaction_rows.h"

#include <QJsonDocument>
#include <ctime>
#include <gtest/gtest.h>

namespace {
// Compact text on purpose of the tests below, which cut off its last brace or replace a key name
// in it.
const QByteArray kType =
    R"({"id":1,"value":{"fr":"Dépense","en":"Expense"},"is_transfer":false,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"})";
const QByteArray kCategory =
    R"({"id":4,"value":{"fr":"Taxi","en":"Taxi"},"type":"expense","code":"taxi","status":"active","userId":null,"isGlobal":true,"photoUrl":null})";

using Fields = std::vector<std::pair<QByteArray, QByteArray>>;

// A row shaped like the server's, with `changes` replacing or adding members
// (raw JSON values) in place; `added` is appended as it is, duplicates included.
QByteArray row(const Fields& changes = {}, const QByteArray& added = {})
{
    // The values are raw JSON, so a text carries its own quotes: "\"Taxi\"" is a string, "4" a
    // number. A vector of pairs keeps the members in the order written here.
    Fields fields = {{"id", "7"},
                     {"userId", "1"},
                     {"typeId", "1"},
                     {"montant", "1500"},
                     {"description", "\"Taxi\""},
                     {"dateTransaction", "\"2026-03-14T07:30:00.000Z\""},
                     {"dateCreation", "\"2026-03-14T07:31:00.000Z\""},
                     {"categorieId", "4"},
                     {"walletId", "3"},
                     {"walletReceiverId", "null"},
                     {"fee", "null"},
                     {"place", "null"},
                     {"files", "[]"},
                     {"type", kType},
                     {"categorie", kCategory}};
    // A known key keeps its place and gets the new value, another one goes to the end. A key can
    // therefore appear twice only through `added`.
    for (const auto& [key, value] : changes) {
        const auto it =
            std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
        if (it != fields.end())
            it->second = value;
        else
            fields.emplace_back(key, value);
    }
    // The text is one byte long until the first member is in, so a size above 1 tells that a comma
    // is due.
    QByteArray text = "{";
    for (const auto& [key, value] : fields)
        text += (text.size() > 1 ? "," : "") + ('"' + key + "\":") + value;
    if (!added.isEmpty())
        text += ',' + added;
    return text + '}';
}

// What the one-row reader makes of the same text.
Transaction readAlone(const QByteArray& text)
{
    // object() gives an empty object when the text holds something else, so the result says
    // something about a row only for texts that are JSON objects.
    return Transaction::fromJson(QJsonDocument::fromJson(text).object());
}

void expectSame(const Transaction& a, const Transaction& b)
{
    EXPECT_EQ(a.toJson(), b.toJson());
    EXPECT_EQ(a.dateTransaction, b.dateTransaction);
    EXPECT_EQ(a.dateCreation, b.dateCreation);
    // Equal instants are not enough: two QDateTime values compare equal even when their wall times
    // and offsets differ. The ISO text with milliseconds shows such a difference.
    EXPECT_EQ(a.dateTransaction.toString(Qt::ISODateWithMs), b.dateTransaction.toString(Qt::ISODateWithMs));
    EXPECT_EQ(a.recurringId, b.recurringId);
    EXPECT_EQ(a.type.has_value(), b.type.has_value());
    EXPECT_EQ(a.categorie.has_value(), b.categorie.has_value());
    EXPECT_EQ(a.wallet.has_value(), b.wallet.has_value());
    // Avoids reading an absent category; one that is missing on one side only was reported by the
    // presence check above.
    if (a.categorie && b.categorie) {
        EXPECT_EQ(a.categorie->toJson(), b.categorie->toJson());
    }
}
} // namespace

TEST(TransactionRows, ReadsEveryVariantAsTheOneRowReaderDoes)
{
    // No expected values are written out: what Transaction::fromJson makes of a text is what the
    // list reader has to give. A change to the rules of one reader must be made in the other too,
    // or the case that covers it fails.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"server shape", row()},
        {"snake_case keys",
         R"({"id":8,"user_id":1,"type_id":2,"montant":"12.5","date_transaction":"2026-01-01T10:00:00Z",)"
         R"("date_creation":"2026-01-01T10:00:00Z","wallet_id":4,"categorie_id":6,"is_fee_internal":true,)"
         R"("recurring_id":3,"place_id":9})"},
        {"camelCase wins over snake_case", row({}, R"("wallet_id":9,"user_id":5)")},
        {"null camelCase falls back to snake_case",
         row({}, R"("walletReceiverId":null,"wallet_receiver_id":11)")},
        {"offset dates", row({{"dateTransaction", R"("2026-03-14T10:30:00.250+03:00")"},
                              {"dateCreation", R"("2026-03-14T01:00:00-04:30")"}})},
        {"zone-less date", row({{"dateTransaction", R"("2026-03-14T10:30:00")"}})},
        {"date without milliseconds", row({{"dateTransaction", R"("2026-03-14T10:30:00Z")"}})},
        {"escaped description", row({{"description", R"("Caf\u00e9 \"du\" coin\n")"}})},
        {"unicode description",
         QByteArray(
             R"({"id":9,"userId":1,"typeId":1,"montant":1.25,"description":"Crème brûlée",)"
             R"("dateTransaction":"2026-03-14T07:30:00.000Z","dateCreation":"2026-03-14T07:30:00.000Z","walletId":3})")},
        {"amounts and flags", row({{"montant", R"(1500.5)"},
                                   {"fee", R"(25)"},
                                   {"isFeeInternal", R"(false)"},
                                   {"isFeeExternal", R"(true)"}})},
        {"fee as text", row({{"fee", R"("25.75")"}})},
        {"exponent amount", row({{"montant", "1.5e3"}, {"id", "7.0"}})},
        {"a place that reads",
         row({{"place", R"({"id":4,"name":"Shop","latitude":-18.9,"longitude":47.5})"}})},
        {"a place that does not read", row({{"place", R"({"name":"No id"})"}})},
        {"a place that is no map", row({{"place", R"("home")"}})},
        {"files with a bad entry",
         row({{"files", R"([{"id":1,"originalName":"a.pdf","size":"2048"},3,{"x":1}])"}})},
        {"files that are no list", row({{"files", R"({"id":1})"}})},
        {"null nested records", row({{"type", R"(null)"}, {"categorie", R"(null)"}, {"wallet", R"(null)"}})},
        {"a wallet",
         row({{"wallet",
               R"({"id":3,"type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00.000Z","userId":1,"devise":"MGA","montant":1000,"status":"active"})"}})},
        {"duplicate key", row({}, R"("walletId":12)")},
        {"unknown keys and spacing",
         " { \"id\" : 7 , \"userId\":1,\"typeId\":1,\"montant\":3,\"extra\":[1,{\"a\":[]}],"
         "\"dateTransaction\":\"2026-03-14T07:30:00Z\",\"dateCreation\":\"2026-03-14T07:30:00Z\","
         "\"walletId\":3 } "},
        {"fichiers are never read", row({{"fichiers", R"(["a.jpg"])"}})},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const TransactionRows rows = TransactionRows::read('[' + text + ']');
        // Has to stop the test, because first() must not be called on an empty list.
        ASSERT_EQ(rows.size(), 1);
        expectSame(rows.rows().first(), readAlone(text));
        // The raw text runs from the opening to the closing brace of the row: blanks around it are
        // dropped, blanks inside it stay.
        EXPECT_EQ(rows.rawRow(0), text.trimmed());
    }
}

TEST(TransactionRows, ANestedWalletWithoutCurrencyCountsInMgaOnBothReaders)
{
    // Empty text, null and no key at all have to give the same currency. The last, empty entry
    // adds nothing to the wallet and so leaves the key out.
    for (const QByteArray& devise :
         {QByteArray(R"("devise":"",)"), QByteArray(R"("devise":null,)"), QByteArray()}) {
        SCOPED_TRACE(devise.toStdString());
        const QByteArray wallet =
            R"({"id":3,"type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00.000Z",)"
            R"("userId":1,)" +
            devise + R"("montant":1000,"status":"active"})";
        // The same wallet stands in both places, so the fallback is checked for the receiver as
        // well as for the source.
        const QByteArray text = row({{"wallet", wallet}, {"walletReceiver", wallet}});
        const TransactionRows rows = TransactionRows::read('[' + text + ']');
        ASSERT_EQ(rows.size(), 1);
        for (const Transaction& t : {rows.rows().first(), readAlone(text)}) {
            // The optional must hold a wallet before it is read through the arrow, hence an ASSERT
            // and not an EXPECT.
            ASSERT_TRUE(t.wallet);
            EXPECT_EQ(t.wallet->devise, "MGA");
            EXPECT_EQ(t.wallet->name, "Cash");
            ASSERT_TRUE(t.walletReceiver);
            EXPECT_EQ(t.walletReceiver->devise, "MGA");
        }
    }
}

TEST(TransactionRows, DatesCarryTheLocalWallTime)
{
    const Transaction t = TransactionRows::read('[' + row() + ']').rows().first();
    // Qt's own conversion is the measure, so the test holds in whatever zone the machine runs.
    // Date, time and offset are compared besides the instant, because a value left in UTC would
    // equal the local one as an instant: 07:30 UTC is 10:30 at +03:00.
    const QDateTime system = QDateTime(QDate(2026, 3, 14), QTime(7, 30), Qt::UTC).toLocalTime();
    EXPECT_EQ(t.dateTransaction, system);
    EXPECT_EQ(t.dateTransaction.date(), system.date());
    EXPECT_EQ(t.dateTransaction.time(), system.time());
    EXPECT_EQ(t.dateTransaction.offsetFromUtc(), system.offsetFromUtc());
}

namespace {
// Declared ahead because the next test uses it. The default for total stands here and must not be
// repeated in the definition further down.
TransactionRows readInPieces(const QByteArray& text, qsizetype piece, qsizetype keep, qint64 total = -1);

QList<qint64> idsOf(const TransactionRows& rows)
{
    QList<qint64> ids;
    for (const Transaction& t : rows.rows())
        ids.append(t.id);
    return ids;
}
} // namespace

// One row that does not read, or an element that is no row, is left out: the
// others are kept, whole or read as they arrive.
TEST(TransactionRows, AnOddElementIsLeftOutAndTheOthersKept)
{
    // Three sorts of element: rows with an id below 1, rows with an unreadable or wrongly typed
    // field, and values that are no row at all. 30 February is well formed as text but is no date.
    // The row dated 14/03/2026 is used again below as odd[6].
    const QByteArray odd[] = {
        row({{"id", "0"}}),
        row({{"id", "-3"}}),
        row({{"montant", R"("abc")"}}),
        row({{"montant", R"(null)"}}),
        row({{"id", R"("7")"}}),
        row({{"walletId", R"("3")"}}),
        row({{"dateTransaction", R"("14/03/2026")"}}),
        row({{"dateTransaction", R"("2026-02-30T10:00:00Z")"}}),
        row({{"dateCreation", R"("")"}}),
        row({{"description", R"(12)"}}),
        row({{"categorie", R"({"id":4,"value":{},"type":"expense"})"}}),
        row({{"type", R"("expense")"}}),
        row({{"isFeeExternal", R"("yes")"}}),
        "12345",
        "null",
        R"("text")",
        "[1,{}]",
        "{}",
    };
    const QByteArray first = row({{"id", "1"}}), last = row({{"id", "9"}});
    for (const QByteArray& text : odd) {
        SCOPED_TRACE(text.constData());
        // The one-row reader is asked only about objects with members. A number, a null or a list
        // would reach it as an empty object and prove nothing about the element.
        if (text.startsWith('{') && text.size() > 2) {
            EXPECT_THROW(readAlone(text), JsonFormatError);
        }
        const QByteArray list = "[" + first + "," + text + "," + last + "]";
        const TransactionRows read = TransactionRows::read(list);
        EXPECT_EQ(idsOf(read), (QList<qint64>{1, 9}));
        // Indexes count the kept rows: with the odd element gone, 1 means the last row and not the
        // element that stood second in the text.
        EXPECT_EQ(read.rawArray({0, 1}), "[" + first + "," + last + "]");
        // Pieces of 1 byte cut the text at every place, while 100000 hands it over in one go. A
        // keep of 5 is more than the two rows that remain.
        for (const qsizetype piece : {1, 5, 100000})
            EXPECT_EQ(idsOf(readInPieces(list, piece, 5)), (QList<qint64>{1, 9})) << piece;
        // The first of a list too: no date read before it stands in.
        EXPECT_EQ(idsOf(TransactionRows::read("[" + text + "," + last + "]")), QList<qint64>{9});
        // A list of which no row reads is no empty list, read whole or as it arrives.
        const QByteArray garbled = "[" + text + "," + odd[6] + "]";
        EXPECT_THROW(TransactionRows::read(garbled), JsonFormatError);
        for (const qsizetype piece : {1, 5, 100000})
            EXPECT_THROW(readInPieces(garbled, piece, 5), JsonFormatError) << piece;
    }
}

TEST(TransactionRows, RejectsTextsThatAreNoListOfRows)
{
    // Three of these texts begin with a row that reads, and still nothing is kept. Text after the
    // closing bracket, a trailing comma and a missing bracket are faults of the list itself,
    // unlike a bad field, which costs only its own row.
    const QByteArray cases[] = {
        "",
        "{oops",
        R"({"rows":[]})",
        "[" + row() + "] x",
        "[" + row() + ",]",
        "[" + row(),
        R"([{"id":1,"description":"bad \q escape"}])",
        "[{\"id\":1,\"description\":\"tab\tinside\"}]",
        R"([{"id":01}])",
        R"([{"id":1,}])",
        R"([{"id":tru}])",
        "[{\"a\":" + QByteArray(400, '[') + QByteArray(400, ']') + "}]",
    };
    for (const QByteArray& text : cases) {
        // The trace is shortened because the nested case is more than 800 bytes long.
        SCOPED_TRACE(text.left(80).constData());
        EXPECT_THROW(TransactionRows::read(text), JsonFormatError);
    }
    // Blanks around and between the brackets are allowed, and an empty list is a result, not an
    // error.
    EXPECT_EQ(TransactionRows::read(" [ ] ").size(), 0);
}

// What Qt's parser refuses, the reader refuses too, and each error says what
// is wrong: a JSON value of another kind is no list, a number out of range is
// not a missing field.
TEST(TransactionRows, ErrorsNameTheRealProblem)
{
    // Puts the bytes between the quotes without escaping them, so broken UTF-8 reaches the reader
    // as it is.
    const auto withDescription = [](const QByteArray& text) {
        return "[" + row({{"description", "\"" + text + "\""}}) + "]";
    };
    // Each text is paired with a part of the message it must cause. The numbers go beyond a
    // double: 1e400 and a 1 with 400 zeros lie above the largest one, about 1.8e308, and 1e-400 is
    // too small to be held as anything but 0.
    const std::vector<std::pair<QByteArray, const char*>> cases = {
        {"null", "not a list"},
        {R"({"id":1})", "not a list"},
        {" 12 ", "not a list"},
        {"{oops", "Invalid JSON"},
        {"", "Invalid JSON"},
        {"[" + row({{"montant", "1e400"}}) + "]", "out of range"},
        {"[" + row({{"id", "-1E+999"}}) + "]", "out of range"},
        {"[" + row({{"fee", "1" + QByteArray(400, '0')}}) + "]", "out of range"},
        {"[" + row({{"fee", "1e-400"}}) + "]", "out of range"},
        {withDescription("caf\xE9"), "UTF-8"},          // a lone Latin-1 byte
        {withDescription("\xC3\x28"), "UTF-8"},         // a broken sequence
        {withDescription("\xC0\xAF"), "UTF-8"},         // an overlong form
        {withDescription("\xED\xA0\x80"), "UTF-8"},     // a surrogate
        {withDescription("\xF4\x90\x80\x80"), "UTF-8"}, // above U+10FFFF
        {withDescription("\xE2\x82"), "UTF-8"},         // cut short
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text.right(60).constData());
        try {
            TransactionRows::read(text);
            // Records the failure and goes on, so the comparison with Qt's parser below still
            // runs.
            ADD_FAILURE() << "read";
        } catch (const JsonFormatError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(problem))) << error.what();
        }
        // Qt's parser refuses the same texts as a list of rows.
        const QJsonDocument qt = QJsonDocument::fromJson(text);
        // Qt accepts {"id":1} as valid JSON, only not as an array, so either sign counts as a
        // refusal.
        EXPECT_TRUE(qt.isNull() || !qt.isArray()) << "Qt reads it";
    }
    // Well-formed characters of every length, and numbers near the limits, read.
    const TransactionRows read = TransactionRows::read(
        withDescription("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF").chopped(1) + ",\n" +
        row({{"id", "2"}, {"montant", "1.5e3"}, {"fee", "1e-300"}}) + "]");
    ASSERT_EQ(read.size(), 2);
    // The size counts UTF-16 units: "café" has 4, the euro sign 1, the two characters above U+FFFF
    // 2 each, and there are 3 spaces: 4 + 1 + 4 + 3 = 12.
    EXPECT_EQ(read.rows().at(0).description->size(), 12);
    // The fee of 1e-300 in this row is tiny but still within the range of a double, so the row is
    // kept.
    EXPECT_EQ(read.rows().at(1).montant, 1500);
}

TEST(TransactionRows, RawArrayKeepsTheRowsAsSent)
{
    const QByteArray first = row({{"id", R"(1)"}});
    const QByteArray second =
        R"({"id":2,"user_id":1,"type_id":1,"montant":"5","date_transaction":"2026-01-01T00:00:00Z",)"
        R"("date_creation":"2026-01-01T00:00:00Z","wallet_id":3})";
    const TransactionRows rows = TransactionRows::read("[" + first + ",\n " + second + "]");
    // The indexes choose both the rows and their order. The rows are joined by a bare comma,
    // without the newline and blank that stood between them, and the snake_case keys of the second
    // come back as sent.
    EXPECT_EQ(rows.rawArray({1, 0}), "[" + second + "," + first + "]");
    EXPECT_EQ(rows.rawArray({}), "[]");
    // The joined text is itself a list that reads, now with the row of id 2 in front.
    EXPECT_EQ(TransactionRows::read(rows.rawArray({1, 0})).rows().at(0).id, 2);
}

TEST(TransactionRows, LocalTimeFollowsDaylightSavingSwitches)
{
    // TZ belongs to the whole process, so its old value is saved and put back at the end. Both
    // tzset() and resetCache() must follow each change, or the C library and the cache could go on
    // with the offsets of the old zone. An ASSERT in between would return early and leave Paris
    // time to later tests.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    tzset();
    LocalTime::resetCache();
    // Paris moves to summer time at 01:00 UTC on 29 March 2026 and back at 01:00 UTC on 25 October.
    const char* instants[] = {"2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z",
                              "2026-03-28T12:00:00.000Z", "2026-10-25T00:30:00.000Z",
                              "2026-10-25T01:30:00.000Z", "2026-07-01T22:30:00.000Z"};
    // The first two instants are 1 ms apart around the spring switch: Paris goes from 01:59:59.999
    // to 03:00. In October, 00:30 and 01:30 UTC both read 02:30 in Paris, so only the offset tells
    // them apart. 22:30 UTC on 1 July is 00:30 on 2 July, another day. The third instant goes back
    // in time to before the switch, so an offset kept from the second would be wrong.
    for (const char* instant : instants) {
        SCOPED_TRACE(instant);
        const Transaction t =
            TransactionRows::read("[" + row({{"dateTransaction", '"' + QByteArray(instant) + '"'}}) + "]")
                .rows()
                .first();
        const QDateTime system =
            QDateTime::fromString(QString::fromLatin1(instant), Qt::ISODateWithMs).toLocalTime();
        EXPECT_EQ(t.dateTransaction, system);
        EXPECT_EQ(t.dateTransaction.date(), system.date());
        EXPECT_EQ(t.dateTransaction.time(), system.time());
        EXPECT_EQ(t.dateTransaction.offsetFromUtc(), system.offsetFromUtc());
    }
    // A null value means that TZ was not set at all, which is not the same as set to an empty
    // text.
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
    LocalTime::resetCache();
}

TEST(TransactionRows, RepeatedNestedRecordsReadTheSameAsTheFirst)
{
    // Begins with the same bytes as kType but ends later, because the closing brace is cut off and
    // another member added. Taking it for the plain type by its beginning would put the end of the
    // record in the wrong place.
    const QByteArray longer = QByteArray(kType).chopped(1) + R"(,"extra":{"x":[1,2]}})";
    const QByteArray other =
        R"({"id":3,"value":{"fr":"Transfert","en":"Transfer"},"is_transfer":true,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"})";
    // The plain type comes back after the transfer type and again after the null, so a record left
    // over from the row before would show in the rows with id 11 and 13.
    const QList<QByteArray> texts = {row(),
                                     row({{"id", "8"}}),
                                     row({{"id", "9"}, {"type", longer}}),
                                     row({{"id", "10"}, {"type", other}}),
                                     row({{"id", "11"}}),
                                     row({{"id", "12"}, {"type", "null"}}),
                                     row({{"id", "13"}})};
    const TransactionRows rows = TransactionRows::read("[" + texts.join(",") + "]");
    ASSERT_EQ(rows.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        expectSame(rows.rows().at(i), readAlone(texts.at(i)));
        // The exact raw text also shows that the end of each row was found correctly behind a
        // repeated record.
        EXPECT_EQ(rows.rawRow(i), texts.at(i));
    }
    // Index 3 is the row with the transfer type. Index 5 has a null type, which must leave the
    // optional empty although earlier rows had one.
    EXPECT_TRUE(rows.rows().at(3).type->isTransfer);
    EXPECT_FALSE(rows.rows().at(5).type);
    // An unreadable nested record after readable copies of it leaves its row out.
    EXPECT_EQ(TransactionRows::read("[" + row() + "," +
                                    row({{"type", QByteArray(kType).replace("status", "statut")}}) + "]")
                  .size(),
              1);
}

// A date text read before is not read again: each row still gets its own date,
// whatever the previous rows carried.
TEST(TransactionRows, RepeatedDatesReadTheSameAsAlone)
{
    // The two texts have the same length and differ by one millisecond, in the last digit before
    // the Z, so comparing only a part of them would mix them up.
    const QByteArray a = R"("2026-03-14T07:30:00.000Z")", b = R"("2026-03-14T07:30:00.001Z")";
    // The second row has a different text in each of its two dates, and the third carries the
    // later one in both, so a date is set against the earlier values of both fields. 10:30 at
    // +03:00 is the same instant as 07:30 UTC in another spelling. The text without zone must not
    // be taken for the one ending in Z.
    const QList<QByteArray> texts = {
        row({{"dateTransaction", a}, {"dateCreation", a}}),
        row({{"dateTransaction", a}, {"dateCreation", b}}),
        row({{"dateTransaction", b}, {"dateCreation", b}}),
        row({{"dateTransaction", R"("2026-03-14T10:30:00.000+03:00")"}}),
        row({{"dateTransaction", R"("2026-03-14T07:30:00")"}, {"dateCreation", a}}),
        row({{"dateTransaction", a}, {"dateCreation", a}})};
    const TransactionRows rows = TransactionRows::read("[" + texts.join(",") + "]");
    ASSERT_EQ(rows.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        expectSame(rows.rows().at(i), readAlone(texts.at(i)));
    }
}

namespace {
// keep limits how many of the newest rows hold on to their raw text, and total is the announced
// length passed with every piece, -1 when there is none.
TransactionRows readInPieces(const QByteArray& text, qsizetype piece, qsizetype keep, qint64 total)
{
    TransactionRowsReader reader(keep);
    // The last piece is shorter when the size does not divide evenly: 10 bytes in pieces of 7 are
    // fed as 7 and 3. An empty text causes no feed() at all, so finish() alone has to report it.
    for (qsizetype at = 0; at < text.size(); at += piece)
        reader.feed(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)), total);
    return reader.finish();
}

// Turns the error into a value, so that two ways of reading can be compared by message. The text
// "<read>" stands for no error; an exception of another type is not caught here.
QString errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const JsonFormatError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<read>");
}
} // namespace

// A download read as it arrives gives what the whole text gives, however the
// bytes are cut and whatever length the server announced, and keeps the
// texts of the newest rows only.
TEST(TransactionRowsReader, PiecesOfAnySizeReadAsTheWholeText)
{
    // The third and sixth rows are dated 16 March, the first 10 March and the others the default
    // 14 March. The newest rows are thus neither at the start nor side by side.
    const QList<QByteArray> texts = {
        row({{"id", "1"}, {"dateTransaction", R"("2026-03-10T07:30:00.000Z")"}}),
        row({{"id", "2"}, {"description", R"("caf\u00e9 \"noir\" ☕")"}}),
        row({{"id", "3"}, {"montant", "2.5e3"}, {"dateTransaction", R"("2026-03-16T07:30:00.000Z")"}}),
        row({{"id", "4"}, {"fee", "12"}}, R"("extra":[null,false,{"a":"\\"}])"),
        row({{"id", "5"}, {"user_id", "1"}}),
        row({{"id", "6"}, {"dateTransaction", R"("2026-03-16T07:30:00.000Z")"}}),
    };
    // Blanks, a tab and line breaks surround the rows, so cuts fall there too, and none of these
    // bytes may end up in a raw text.
    const QByteArray text = " [\n" + texts.join(" ,\r\n") + "\t]\n";
    const TransactionRows whole = TransactionRows::read(text);
    ASSERT_EQ(whole.size(), texts.size());
    // In pieces of 1 byte the cup sign, three bytes in UTF-8, arrives in three calls, and each
    // escape is split between its backslash and what follows.
    for (const qsizetype piece : {1, 2, 3, 7, 64, 4096}) {
        // The announced length must not change the result: unknown, exact, far too small, or 2 to
        // the power of 40 bytes, which must not be taken as the amount of memory to set aside.
        for (const qint64 total : {qint64(-1), qint64(text.size()), qint64(10), qint64(1) << 40}) {
            SCOPED_TRACE(testing::Message() << "piece " << piece << ", announced " << total);
            const TransactionRows read = readInPieces(text, piece, 2, total);
            ASSERT_EQ(read.size(), whole.size());
            for (qsizetype i = 0; i < read.size(); ++i)
                expectSame(read.rows().at(i), whole.rows().at(i));
            // Rows 3 and 6 share the newest instant: both kept; no other text is.
            EXPECT_EQ(read.rawArray({2, 5, 0}), "[" + texts[2] + "," + texts[5] + "]");
            // A row outside the newest ones is still read in full, but its raw text is empty.
            // rawArray passes over such a row without leaving a stray comma, as it did with index
            // 0 above.
            EXPECT_TRUE(read.rawRow(1).isEmpty());
        }
    }
    // Every problem reads the same way, the byte of a syntax error included.
    const QByteArray bad[] = {
        "[" + row() + "," + row({{"montant", "1e999"}}) + "]",
        "[" + row() + "," + row({{"description", "\"a\\qb\""}}) + "]",
        "[" + row() + "] [",
        "[" + row() + "," + row({{"fee", "tru"}}) + "]",
        "[" + row(),
        "{\"a\":1}",
        "",
    };
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.right(40).constData());
        // The message from reading the whole text is the measure for every way of cutting it.
        const QString expected = errorOf([&] { TransactionRows::read(text); });
        // Without this check, both ways of reading could accept a bad text and still agree.
        EXPECT_NE(expected, QStringLiteral("<read>"));
        // The messages must match word for word, so a position in them has to count from the start
        // of the whole text and not from the start of the current piece.
        for (const qsizetype piece : {1, 5, 100000})
            EXPECT_EQ(errorOf([&] { readInPieces(text, piece, 50); }), expected) << piece;
    }
}
