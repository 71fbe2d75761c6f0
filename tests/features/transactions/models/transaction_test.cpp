/*
 * Checks how transactions and their nested records are read, written, copied and matched. The
 * reader tests start from one valid server row and alter it through with(), so each case shows the
 * effect of a small change. The matching tests build rows directly with movement(): pending rows
 * carry negative ids and are compared with server rows by payload and creation time, then paired
 * off by unmatchedPending. The last tests cover types, categories and attachments, whose key order
 * and tolerance for bad values differ from those of the transaction itself.
 */
#include "core/models/json_reader.h"
#include "features/transactions/models/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A row that reads without error, with the optional fee, place, files and nested records left out.
// The two dates are a minute apart, so mixing them up would fail the 07:30 checks.
QJsonObject serverRow()
{
    return parse(R"({"id": 7, "userId": 1, "typeId": 2, "montant": 1500, "description": "Taxi",
                     "dateTransaction": "2026-03-14T07:30:00.000Z", "dateCreation": "2026-03-14T07:31:00.000Z",
                     "categorieId": 4, "walletId": 3})");
}

// The object is taken by value, so the caller's row stays unchanged and can serve many cases.
// Passing Undefined removes the key, while Null stores a JSON null; the reader cases need both
// forms.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}
} // namespace

TEST(TransactionReader, ReadsAmountsIdsAndKeyVariants)
{
    struct Case {
        const char* name;
        QJsonObject json;
        // Each case carries its own expectations, because the cases look at different fields of
        // the result.
        std::function<void(const Transaction&)> check;
    };
    const QJsonObject row = serverRow();
    const std::vector<Case> cases = {
        {"montant as numeric text", with(row, "montant", "1500.50"),
         [](const Transaction& t) { EXPECT_DOUBLE_EQ(t.montant, 1500.5); }},
        {"montant as decimal number", with(row, "montant", 1500.5),
         [](const Transaction& t) { EXPECT_DOUBLE_EQ(t.montant, 1500.5); }},
        {"fee null is absent", with(row, "fee", QJsonValue::Null),
         [](const Transaction& t) { EXPECT_FALSE(t.fee.has_value()); }},
        {"fee as text", with(row, "fee", "25"), [](const Transaction& t) { EXPECT_EQ(t.fee, 25.0); }},
        {"camelCase wins over snake_case", with(with(row, "walletId", 3), "wallet_id", 9),
         [](const Transaction& t) { EXPECT_EQ(t.walletId, 3); }},
        {"snake_case alone", with(with(row, "walletId", QJsonValue::Undefined), "wallet_id", 9),
         [](const Transaction& t) { EXPECT_EQ(t.walletId, 9); }},
        {"null camelCase falls back to snake_case", with(with(row, "userId", QJsonValue::Null), "user_id", 5),
         [](const Transaction& t) { EXPECT_EQ(t.userId, 5); }},
        {"optional ids absent", with(row, "categorieId", QJsonValue::Null),
         [](const Transaction& t) {
             EXPECT_FALSE(t.categorieId);
             EXPECT_FALSE(t.walletReceiverId);
             // Fails only for a description that is present but empty; an absent one or a real
             // text passes.
             EXPECT_FALSE(t.description.has_value() && t.description->isEmpty());
         }},
        {"zone-less date is local", with(row, "dateTransaction", "2026-03-14T10:30:00"),
         [](const Transaction& t) { EXPECT_EQ(t.dateTransaction.toLocalTime().time(), QTime(10, 30)); }},
        {"dates are converted to local time", row,
         [](const Transaction& t) {
             // Comparing QDateTime values compares instants and says nothing about the zone they
             // are held in. The wall time and offset checks below show that the value was really
             // converted to local time.
             const QDateTime utc(QDate(2026, 3, 14), QTime(7, 30), Qt::UTC);
             EXPECT_EQ(t.dateTransaction, utc);
             // The wall time and offset are the local ones at that instant.
             EXPECT_EQ(t.dateTransaction.time(), utc.toLocalTime().time());
             EXPECT_EQ(t.dateTransaction.offsetFromUtc(), utc.toLocalTime().offsetFromUtc());
         }},
        {"a place that does not read is left out", with(row, "place", parse(R"({"name": "No id"})")),
         [](const Transaction& t) { EXPECT_FALSE(t.place); }},
        {"a place that reads", with(row, "place", parse(R"({"id": 4, "name": "Shop", "latitude": -18.9})")),
         [](const Transaction& t) {
             // Guards the dereference below. A failed ASSERT returns from this lambda only, so the
             // remaining cases still run.
             ASSERT_TRUE(t.place);
             EXPECT_EQ(t.place->name, "Shop");
         }},
        {"bad attachments are skipped",
         with(row, "files",
              QJsonArray{parse(R"({"id": 1, "originalName": "a.pdf"})"), 3, parse(R"({"x": 1})")}),
         [](const Transaction& t) {
             ASSERT_TRUE(t.files);
             // Of the three entries, 3 is not an object and {"x": 1} has no id, so one attachment
             // is left and the row itself still reads.
             EXPECT_EQ(t.files->size(), 1);
         }},
        {"null nested records are absent",
         with(with(row, "type", QJsonValue::Null), "categorie", QJsonValue::Null),
         [](const Transaction& t) {
             // Null counts as absent for a nested record, whereas a value of another kind, such as
             // the text "expense" for type, rejects the whole row in the next test.
             EXPECT_FALSE(t.type);
             EXPECT_FALSE(t.categorie);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case name to failure messages, since all cases share the same loop.
        SCOPED_TRACE(c.name);
        c.check(Transaction::fromJson(c.json));
    }
}

TEST(TransactionReader, RejectsRowsThatDoNotRead)
{
    const QJsonObject row = serverRow();
    // Each case spoils one part of the valid row. Numeric text is fine for montant ("1500.50") but
    // not with a grouping space, and never for id or walletId. A type, categorie or wallet that
    // does not read rejects the whole transaction, unlike a bad place or attachment, which is
    // dropped.
    const std::vector<std::pair<const char*, QJsonObject>> cases = {
        {"montant missing", with(row, "montant", QJsonValue::Undefined)},
        {"montant null", with(row, "montant", QJsonValue::Null)},
        {"montant not a number", with(row, "montant", "abc")},
        {"montant grouped", with(row, "montant", "1 500")},
        {"textual id", with(row, "id", "7")},
        {"fractional id", with(row, "id", 7.5)},
        {"missing wallet", with(row, "walletId", QJsonValue::Undefined)},
        {"wallet id as text", with(row, "walletId", "3")},
        {"date not ISO", with(row, "dateTransaction", "14/03/2026")},
        {"date missing", with(row, "dateCreation", QJsonValue::Undefined)},
        {"description not a text", with(row, "description", 12)},
        {"category without status",
         with(row, "categorie", parse(R"({"id": 4, "value": {"fr": "Taxi"}, "type": "expense"})"))},
        {"type without creation date",
         with(row, "type", parse(R"({"id": 2, "value": {"en": "Expense"}, "status": "active"})"))},
        {"type not an object", with(row, "type", "expense")},
        {"wallet that does not read", with(row, "wallet", parse(R"({"id": 3, "name": "Cash"})"))},
        // Ids no server gives: negative ids are the client's pending rows.
        {"id 0", with(row, "id", 0)},
        {"negative id", with(row, "id", -4)},
        {"wallet 0", with(row, "walletId", 0)},
        {"negative wallet", with(row, "walletId", -1)},
    };
    for (const auto& [name, json] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Transaction::fromJson(json), JsonFormatError);
    }
}

TEST(TransactionWriter, WritesSnakeCaseWithNullsAndFilesOnlyWhenPresent)
{
    // recurringId is put into the source so that the missing recurring_id below shows it is left
    // out on writing, not merely unset.
    const QJsonObject json = Transaction::fromJson(with(serverRow(), "recurringId", 12)).toJson();
    // With no attachments, fichiers is still written as null while the files key is left out
    // altogether.
    EXPECT_TRUE(json.value("fichiers").isNull());
    EXPECT_FALSE(json.contains("recurring_id"));
    EXPECT_FALSE(json.contains("files"));
    EXPECT_TRUE(json.value("place").isNull());
    EXPECT_TRUE(json.value("wallet_receiver_id").isNull());
    EXPECT_EQ(json.value("wallet_id").toInteger(), 3);
    EXPECT_EQ(json.value("user_id").toInteger(), 1);
    const QString date = json.value("date_transaction").toString();
    // The date is written in local time, hence no Z. Converting it to UTC before comparing keeps
    // the check independent of the machine's time zone.
    EXPECT_FALSE(date.endsWith('Z'));
    EXPECT_EQ(QDateTime::fromString(date, Qt::ISODateWithMs).toUTC(),
              QDateTime(QDate(2026, 3, 14), QTime(7, 30), Qt::UTC));

    const QJsonObject withFiles =
        Transaction::fromJson(with(serverRow(), "files", QJsonArray{parse(R"({"id": 1, "size": 10})")}))
            .toJson();
    ASSERT_TRUE(withFiles.value("files").isArray());
    EXPECT_EQ(withFiles.value("files").toArray().at(0).toObject().value("id").toInteger(), 1);

    // What the writer produces reads back as the same row.
    const Transaction again = Transaction::fromJson(json);
    // The writer uses snake_case and serverRow() camelCase, so equal instants show that both
    // spellings lead to the same value.
    EXPECT_EQ(again.dateTransaction, Transaction::fromJson(serverRow()).dateTransaction);
    EXPECT_EQ(again.categorieId, 4);
}

// The nested records are shared between copies: writing through one copy
// leaves the others as they were.
TEST(TransactionCopies, WritingThroughACopyLeavesTheOriginal)
{
    Transaction original = Transaction::fromJson(serverRow());
    Wallet cash;
    cash.name = QStringLiteral("Cash");
    original.wallet = cash;
    original.files = QList<TransactionFile>{TransactionFile{}};
    Transaction copy = original;
    // Writing through the arrow must first give the copy its own wallet, or "Bank" would show up
    // in the original too.
    copy.wallet->name = QStringLiteral("Bank");
    copy.files->append(TransactionFile{});
    // Here the shared state is an empty record: creating one in the copy must not make it appear
    // in the original.
    copy.categorie.emplace();
    EXPECT_EQ(original.wallet->name, "Cash");
    EXPECT_EQ(original.files->size(), 1);
    EXPECT_FALSE(original.categorie);
    EXPECT_EQ(copy.wallet->name, "Bank");
    // withFiles returns a changed transaction and leaves the one it is called on alone, so copy
    // still has its two files on the next line.
    EXPECT_EQ(copy.withFiles({}).files->size(), 0);
    EXPECT_EQ(copy.files->size(), 2);
}

namespace {
// Fields that are not parameters are fixed, and there is no receiver, so two movements differ only
// in what a test passes or changes. The same local time is used for both dates.
Transaction movement(qint64 id, double amount, std::optional<QString> description = QString("Taxi"),
                     QDateTime created = QDateTime(QDate(2026, 3, 14), QTime(10, 0)))
{
    Transaction t;
    t.id = id;
    t.userId = 1;
    t.typeId = 2;
    t.walletId = 3;
    t.categorieId = 4;
    t.montant = amount;
    t.description = std::move(description);
    t.dateTransaction = created;
    t.dateCreation = created;
    return t;
}
} // namespace

TEST(PendingMatching, SamePayloadRules)
{
    // The base has id -1 and the other rows have id 5, so every expected match also shows that the
    // id is not part of the payload.
    const Transaction base = movement(-1, 100.000);
    struct Case {
        const char* name;
        Transaction other;
        bool same;
    };
    Transaction noCategory = movement(5, 100);
    // The base has category 4, so an absent category must not act as a wildcard.
    noCategory.categorieId.reset();
    Transaction otherReceiver = movement(5, 100);
    otherReceiver.walletReceiverId = 8;
    Transaction otherWallet = movement(5, 100);
    otherWallet.walletId = 9;
    // Amounts match when they are less than 0.005 apart: 100.004 equals 100, while 100.005 and
    // 99.995 do not. NaN matches nothing. Blanks around the description are ignored, but a
    // different category, receiver or wallet is enough to tell rows apart.
    const std::vector<Case> cases = {
        {"amount 0.004 away", movement(5, 100.004), true},
        {"amount 0.005 away", movement(5, 100.005), false},
        {"amount 0.005 below", movement(5, 99.995), false},
        {"NaN amount", movement(5, std::nan("")), false},
        {"description with blanks", movement(5, 100, QString("  Taxi ")), true},
        {"other description", movement(5, 100, QString("Bus")), false},
        {"absent category vs an id", noCategory, false},
        {"receiver vs none", otherReceiver, false},
        {"other wallet", otherWallet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.other.samePayloadAs(base), c.same);
    }
    // An absent description and an empty one count as the same.
    EXPECT_TRUE(movement(5, 10, std::nullopt).samePayloadAs(movement(-1, 10, QString(""))));
    // The tolerance must also hold for large amounts. Near 1e9, neighbouring doubles are about
    // 1.2e-7 apart, so a difference of 0.004 is still represented.
    EXPECT_TRUE(movement(5, 1e9 + 0.004).samePayloadAs(movement(-1, 1e9)));
}

TEST(PendingMatching, ConfirmWindowIsStrictlyAfterSixHundredSecondsBefore)
{
    const QDateTime pendingCreated(QDate(2026, 3, 14), QTime(10, 0));
    const Transaction pending = movement(-1, 100, QString("Taxi"), pendingCreated);
    // The lower bound is excluded: a row created 600 seconds before the pending one is too old,
    // one created 599 seconds before is accepted. An hour later is still accepted.
    EXPECT_FALSE(movement(5, 100, QString("Taxi"), pendingCreated.addSecs(-600)).couldConfirm(pending));
    EXPECT_TRUE(movement(5, 100, QString("Taxi"), pendingCreated.addSecs(-599)).couldConfirm(pending));
    EXPECT_TRUE(movement(5, 100, QString("Taxi"), pendingCreated.addSecs(3600)).couldConfirm(pending));
    // Payload and time fit here, but the negative id makes this row pending itself, so it cannot
    // confirm another.
    EXPECT_FALSE(movement(-2, 100, QString("Taxi"), pendingCreated).couldConfirm(pending));
}

TEST(PendingMatching, UnmatchedPendingConsumesEachServerRowOnce)
{
    const Transaction first = movement(-1, 100);
    const Transaction second = movement(-2, 100);
    const Transaction other = movement(-3, 50);
    // Row 10 fits both -1 and -2. The first takes it, so -2 stays pending although it is
    // identical, and -3 stays because its amount is 50. Two equal payments thus need two server
    // rows before both are confirmed.
    const QList<Transaction> kept =
        Transaction::unmatchedPending({first, second, other}, {movement(10, 100)});
    // Stops the test before the indexing below if the list is shorter than expected.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].id, -2);
    EXPECT_EQ(kept[1].id, -3);

    // A server row that is already shown confirms nothing new.
    const QList<Transaction> stillPending =
        Transaction::unmatchedPending({movement(10, 100), first}, {movement(10, 100)});
    // Row 10 is in both lists, so it cannot be used up by -1, which stays pending. The result
    // holds pending rows only: row 10 is not returned.
    ASSERT_EQ(stillPending.size(), 1);
    EXPECT_EQ(stillPending[0].id, -1);
}

TEST(TransactionType, ReadsSnakeCaseFirstAndRequiresTextNames)
{
    // The two spellings disagree on purpose. Here is_transfer wins over isTransfer, the reverse of
    // the order used for a transaction's own keys.
    const TransactionType type = TransactionType::fromJson(parse(
        R"({"id": 2, "value": {"fr": "Virement", "en": "Transfer"}, "is_transfer": true, "isTransfer": false,
                  "status": "active", "date_creation": "2025-01-01T00:00:00.000Z"})"));
    EXPECT_TRUE(type.isTransfer);
    EXPECT_EQ(type.value.value("en"), "Transfer");
    // The date stays in UTC, whereas a transaction's dates are converted to local time.
    EXPECT_EQ(type.dateCreation.timeSpec(), Qt::UTC);
    EXPECT_EQ(type.toJson().value("date_creation").toString(), "2025-01-01T00:00:00.000Z");
    // Without either transfer key the flag is false. An empty set of names is accepted, and
    // dateCreation works when date_creation is absent.
    EXPECT_FALSE(
        TransactionType::fromJson(
            parse(R"({"id": 2, "value": {}, "status": "a", "dateCreation": "2025-01-01T00:00:00Z"})"))
            .isTransfer);
    // A name that is not text is an error here, while a category turns the same number into "3".
    EXPECT_THROW(
        TransactionType::fromJson(parse(
            R"({"id": 2, "value": {"en": 3}, "status": "a", "date_creation": "2025-01-01T00:00:00Z"})")),
        JsonFormatError);
    // An empty value object is allowed, but a missing one is not.
    EXPECT_THROW(
        TransactionType::fromJson(parse(R"({"id": 2, "status": "a", "date_creation": "2025-01-01"})")),
        JsonFormatError);
}

TEST(TransactionCategory, ReadsDefaultsAndNames)
{
    const TransactionCategory category = TransactionCategory::fromJson(
        parse(R"({"id": 4, "value": {"fr": "Courses", "en": "Groceries", "mg": null, "n": 3},
                  "type": "expense", "code": "   ", "status": "active", "photoUrl": " "})"));
    // Neither spelling of the global flag is given, so the category counts as global.
    EXPECT_TRUE(category.isGlobal);
    // A code or photo address made only of blanks is treated as absent.
    EXPECT_FALSE(category.code);
    EXPECT_FALSE(category.photoUrl);
    EXPECT_TRUE(category.isExpense());
    EXPECT_EQ(category.getName("fr"), "Courses");
    // There is no German name, so the English one is used.
    EXPECT_EQ(category.getName("de"), "Groceries");
    // Names are read leniently: null becomes an empty text and the number 3 becomes "3".
    EXPECT_EQ(category.value.value("mg"), "");
    EXPECT_EQ(category.value.value("n"), "3");

    const TransactionCategory own = TransactionCategory::fromJson(
        parse(R"({"id": 9, "value": "oops", "type": "income", "code": " food ", "status": "active",
                  "user_id": 1, "is_global": false, "photo_url": " /uploads/c.png "})"));
    // A value that is not an object leaves the category without names. It still reads, and the
    // lookup gives an empty text.
    EXPECT_EQ(own.getName("de"), "");
    // Surrounding blanks are trimmed before the code is stored, and the photo address below is
    // treated the same way.
    EXPECT_EQ(own.code, "food");
    EXPECT_EQ(own.userId, 1);
    EXPECT_FALSE(own.isGlobal);
    EXPECT_EQ(own.photoUrl, "/uploads/c.png");
    const QJsonObject written = own.toJson();
    EXPECT_EQ(written.value("userId").toInteger(), 1);
    // The default passed to toBool is true, so a missing or non-boolean isGlobal would fail this
    // check; only a written false passes.
    EXPECT_EQ(written.value("isGlobal").toBool(true), false);
    EXPECT_EQ(written.value("photoUrl").toString(), "/uploads/c.png");

    // Here type is missing, and unlike the names it has no fallback.
    EXPECT_THROW(TransactionCategory::fromJson(parse(R"({"id": 4, "value": {}, "status": "active"})")),
                 JsonFormatError);
}

TEST(TransactionFile, ReadsLenientlyAndSkipsBadEntries)
{
    struct Case {
        const char* json;
        qint64 size;
        bool hasDate;
    };
    // A size may be numeric text, a fraction is cut off (2048.9 gives 2048), and an unreadable or
    // missing size becomes 0. A date given as a number is ignored and does not fail the entry.
    const std::vector<Case> cases = {
        {R"({"id": 1, "size": "2048"})", 2048, false},
        {R"({"id": 1, "size": 2048.9})", 2048, false},
        {R"({"id": 1, "size": "big"})", 0, false},
        {R"({"id": 1})", 0, false},
        {R"({"id": 1, "dateCreation": 1700000000})", 0, false},
        {R"({"id": 1, "date_creation": "2026-03-14T10:00:00Z"})", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const TransactionFile file = TransactionFile::fromJson(parse(c.json));
        EXPECT_EQ(file.size, c.size);
        EXPECT_EQ(file.dateCreation.has_value(), c.hasDate);
        EXPECT_EQ(file.originalName, "");
    }
    // Negative sizes are refused both as numbers and as text; they do not fall back to 0 as "big"
    // does.
    for (const char* json : {R"({"id": 1, "size": -1})", R"({"id": 1, "size": "-2048"})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(TransactionFile::fromJson(parse(json)), JsonFormatError) << "a negative size is no file";
    }
    const TransactionFile named = TransactionFile::fromJson(
        parse(R"({"id": 2.7, "original_name": "r.JPG", "mimeType": "IMAGE/jpeg"})"));
    // A fractional id is cut to 2 here, while a transaction rejects one such as 7.5.
    EXPECT_EQ(named.id, 2);
    EXPECT_EQ(named.originalName, "r.JPG");
    // The upper-case "IMAGE" and ".JPG" must not keep the file from being recognised as an image.
    EXPECT_TRUE(named.isImage());

    // Input that is not an array gives no list at all, which callers can tell apart from an empty
    // one.
    EXPECT_FALSE(TransactionFile::listFrom(parse(R"({"id": 1})")));
    const auto list =
        TransactionFile::listFrom(QJsonArray{parse(R"({"id": 1})"), 5, parse(R"({"size": 3})")});
    ASSERT_TRUE(list);
    // The number 5 is not an object and {"size": 3} has no id, so both are skipped and the rest of
    // the list is kept.
    EXPECT_EQ(list->size(), 1);

    TransactionFile dated =
        TransactionFile::fromJson(parse(R"({"id": 1, "dateCreation": "2026-03-14T13:00:00+03:00"})"));
    // Attachment dates are written in UTC with milliseconds: 13:00 at +03:00 becomes 10:00Z.
    EXPECT_EQ(dated.toJson().value("dateCreation").toString(), "2026-03-14T10:00:00.000Z");
}
