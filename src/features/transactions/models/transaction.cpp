/*
 * Reads and writes transactions as JSON, and works out which entries still pending on the client
 * have not yet shown up among the server's rows. Pending entries carry negative ids, and fromJson
 * refuses ids that are not above 0, so the sign tells the two kinds apart. The server's row has
 * another id than the pending entry, so unmatchedPending pairs them by content through
 * couldConfirm and samePayloadAs.
 */
#include "features/transactions/models/transaction.h"

#include "core/models/json_reader.h"
#include "core/utils/local_time.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// How far before a pending entry's creation a server row may have been created
// and still confirm it.
constexpr qint64 kConfirmWindowSeconds = 600;
constexpr double kAmountTolerance = 0.005;

// An absent value is written as an explicit null, so its key is still present in the output.
template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

bool amountsMatch(double a, double b)
{
    // Amounts that differ by 0.005 on paper (100.000 and 100.005) must not match,
    // although their binary difference falls a hair below 0.005.
    const double slack =
        16 * std::numeric_limits<double>::epsilon() * std::max({1.0, std::abs(a), std::abs(b)});
    // The slack grows with the amounts, as rounding error does; around 100 it is about 3.6e-13. So
    // 100.000 and 100.004 match, while 100.000 and 100.005 do not.
    return std::abs(a - b) < kAmountTolerance - slack;
}
} // namespace

// Most fields are looked up under a camelCase and a snake_case key, which lets it read the
// snake_case keys that toJson writes.
Transaction Transaction::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "Transaction");
    Transaction t;
    const QJsonValue id = json.value(QLatin1String("id"));
    const auto idValue = Json::integer(id);
    if (!idValue)
        reader.fail({"id"}, "is missing or not an integer");
    // Server ids are above 0; the client's own negative ids mean "pending".
    if (*idValue <= 0)
        reader.fail({"id"}, "is not above 0");
    t.id = *idValue;
    t.userId = reader.requireInt({"userId", "user_id"});
    t.typeId = reader.requireInt({"typeId", "type_id"});
    t.montant = reader.requireNumberOrText({"montant"});
    t.description = reader.optionalString({"description"});
    t.dateTransaction = LocalTime::toLocal(reader.requireDateTime({"dateTransaction", "date_transaction"}));
    t.dateCreation = LocalTime::toLocal(reader.requireDateTime({"dateCreation", "date_creation"}));
    t.categorieId = reader.optionalInt({"categorieId", "categorie_id"});
    t.walletId = reader.requireInt({"walletId", "wallet_id"});
    if (t.walletId <= 0)
        reader.fail({"walletId", "wallet_id"}, "is not above 0");
    t.walletReceiverId = reader.optionalInt({"walletReceiverId", "wallet_receiver_id"});
    t.fee = reader.optionalNumberOrText({"fee"});
    t.isFeeInternal = reader.optionalBool({"isFeeInternal", "is_fee_internal"});
    t.isFeeExternal = reader.optionalBool({"isFeeExternal", "is_fee_external"});
    t.recurringId = reader.optionalInt({"recurringId", "recurring_id"});
    t.placeId = reader.optionalInt({"placeId", "place_id"});
    t.place = Place::tryParse(json.value(QLatin1String("place")));
    t.files = TransactionFile::listFrom(json.value(QLatin1String("files")));
    if (const auto type = reader.optionalObject({"type"}))
        t.type = TransactionType::fromJson(*type);
    if (const auto categorie = reader.optionalObject({"categorie"}))
        t.categorie = TransactionCategory::fromJson(*categorie);
    if (const auto wallet = reader.optionalObject({"wallet"}))
        t.wallet = Wallet::fromNestedJson(*wallet);
    if (const auto receiver = reader.optionalObject({"walletReceiver"}))
        t.walletReceiver = Wallet::fromNestedJson(*receiver);
    return t;
}

// recurringId and the nested type, category and wallets are not written, so a row read back from
// this JSON has no recurringId and knows the other four only by their ids.
QJsonObject Transaction::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("type_id"), typeId},
        {QStringLiteral("montant"), montant},
        {QStringLiteral("description"), orNull(description)},
        {QStringLiteral("fichiers"), QJsonValue()},
        {QStringLiteral("date_transaction"), Json::localIsoText(dateTransaction)},
        {QStringLiteral("date_creation"), Json::localIsoText(dateCreation)},
        {QStringLiteral("categorie_id"), orNull(categorieId)},
        {QStringLiteral("wallet_id"), walletId},
        {QStringLiteral("wallet_receiver_id"), orNull(walletReceiverId)},
        {QStringLiteral("fee"), orNull(fee)},
        {QStringLiteral("is_fee_internal"), orNull(isFeeInternal)},
        {QStringLiteral("is_fee_external"), orNull(isFeeExternal)},
        {QStringLiteral("place_id"), orNull(placeId)},
        {QStringLiteral("place"), place ? QJsonValue(place->toJson()) : QJsonValue()},
    };
    // Unset files leave the key out, while an empty list is written as []; the two states stay
    // distinct.
    if (files) {
        QJsonArray list;
        for (const TransactionFile& file : *files)
            list.append(file.toJson());
        json.insert(QStringLiteral("files"), list);
    }
    return json;
}

Transaction Transaction::withFiles(const QList<TransactionFile>& newFiles) const
{
    Transaction copy = *this;
    copy.files = newFiles;
    return copy;
}

// Dates, fee and place are not compared. A missing description equals an empty or blank one, and
// spaces around the text do not count.
bool Transaction::samePayloadAs(const Transaction& other) const
{
    return walletId == other.walletId && typeId == other.typeId && categorieId == other.categorieId &&
           walletReceiverId == other.walletReceiverId && amountsMatch(montant, other.montant) &&
           description.value_or(QString()).trimmed() == other.description.value_or(QString()).trimmed();
}

// The limit is strict and only looks back: for an entry made at 12:00:00, a row created at
// 11:50:00 is too old and one at 11:50:01 fits. There is no upper limit, so a row created much
// later can still confirm it.
bool Transaction::couldConfirm(const Transaction& pending) const
{
    if (id < 0)
        return false;
    return samePayloadAs(pending) && dateCreation > pending.dateCreation.addSecs(-kConfirmWindowSeconds);
}

QList<Transaction> Transaction::unmatchedPending(const QList<Transaction>& existing,
                                                 const QList<Transaction>& fresh)
{
    return unmatchedPending(existing, {&fresh});
}

// Returns the pending entries of `existing` that no new server row accounts for, in their old
// order.
QList<Transaction> Transaction::unmatchedPending(const QList<Transaction>& existing,
                                                 std::initializer_list<const QList<Transaction>*> fresh)
{
    QList<Transaction> kept;
    if (std::none_of(existing.begin(), existing.end(), [](const Transaction& row) { return row.id < 0; }))
        return kept;
    // Rows already on display cannot confirm anything; otherwise yesterday's view of an identical
    // purchase, made minutes before, would swallow a new pending entry.
    QSet<qint64> shownIds;
    for (const Transaction& row : existing) {
        if (row.id >= 0)
            shownIds.insert(row.id);
    }
    // These point into the caller's lists, which must stay unchanged during the call; only copies
    // of pending entries are returned.
    QList<const Transaction*> candidates;
    for (const QList<Transaction>* list : fresh) {
        for (const Transaction& row : *list) {
            if (!shownIds.contains(row.id))
                candidates.append(&row);
        }
    }
    for (const Transaction& pending : existing) {
        if (pending.id >= 0)
            continue;
        const auto match = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const Transaction* row) { return row->couldConfirm(pending); });
        // A used candidate is removed so that it cannot confirm a second entry. With two equal
        // pending entries and one matching candidate, the first is dropped and the second kept.
        if (match != candidates.end())
            candidates.erase(match);
        else
            kept.append(pending);
    }
    return kept;
}

// The result holds pointers into `rows`, not copies, so it must not be used after that list is
// changed or destroyed; a temporary list would leave them dangling.
TransactionRefs transactionRefs(const QList<Transaction>& rows)
{
    TransactionRefs refs;
    refs.reserve(rows.size());
    for (const Transaction& row : rows)
        refs.append(&row);
    return refs;
}
