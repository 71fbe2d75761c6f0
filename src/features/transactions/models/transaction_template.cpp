/*
 * Turns transaction templates into JSON and back, and builds new ones from user-level values.
 * Reading accepts camelCase and snake_case spellings for several keys, while writing uses
 * camelCase only. The id is held as text in memory but written as a number, so a newly created id
 * is made of digits. Creation times that are not supplied come from the platform clock, in that
 * clock's time zone.
 */
#include "features/transactions/models/transaction_template.h"

#include "core/models/json_reader.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

namespace {
QDateTime now()
{
    const Clock& clock = *Platform::current().clock;
    return clock.now().toTimeZone(clock.timeZone());
}
} // namespace

TransactionTemplate TransactionTemplate::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TransactionTemplate");
    TransactionTemplate t;
    const QJsonValue id = reader.first({"id"});
    // Only the id's absence is tested here; a value of another JSON type goes on to Json::toText,
    // so numeric and text ids end up in the same form.
    if (id.isUndefined())
        reader.fail({"id"}, "is missing");
    t.id = Json::toText(id);
    t.name = reader.requireString({"name"});
    t.typeId = reader.requireInt({"typeId", "type_id"});
    t.description = reader.optionalString({"description"});
    t.montant = reader.optionalNumberOrText({"montant"});
    t.categorieId = reader.optionalInt({"categorieId", "categorie_id"});
    t.walletId = reader.optionalInt({"walletId", "wallet_id"});
    t.walletReceiverId = reader.optionalInt({"walletReceiverId", "wallet_receiver_id"});
    t.fee = reader.optionalNumberOrText({"fee"});
    t.feeType = reader.optionalString({"feeType", "fee_type"});
    // The argument of value_or is evaluated even when a date was read, so the platform clock must
    // be available for every call that gets this far.
    t.dateCreation = reader.optionalDateTime({"dateCreation", "date_creation", "createdAt"}).value_or(now());
    t.lastUsedAt = reader.optionalDateTime({"lastUsedAt", "last_used_at"});
    t.usageCount = reader.optionalInt({"usageCount", "usage_count"}).value_or(0);
    // devise is taken from the nested wallet object and stays at its default without one; toJson
    // does not write it.
    if (const auto wallet = reader.optionalObject({"wallet"}))
        t.devise = JsonReader(*wallet, "TransactionTemplate.wallet").optionalString({"devise"});
    return t;
}

QJsonObject TransactionTemplate::toJson() const
{
    bool decimal = false;
    // The flag is true only if the whole text is a base 10 qint64: "42" is written as 42, "a1" or
    // empty text as 0.
    const qint64 numericId = id.toLongLong(&decimal, 10);
    return {
        {QStringLiteral("id"), decimal ? numericId : 0},
        {QStringLiteral("name"), name},
        {QStringLiteral("typeId"), typeId},
        {QStringLiteral("description"), Json::orNull(description)},
        {QStringLiteral("montant"), Json::orNull(montant)},
        {QStringLiteral("categorieId"), Json::orNull(categorieId)},
        {QStringLiteral("walletId"), Json::orNull(walletId)},
        {QStringLiteral("walletReceiverId"), Json::orNull(walletReceiverId)},
        {QStringLiteral("fee"), Json::orNull(fee)},
        {QStringLiteral("feeType"), Json::orNull(feeType)},
        {QStringLiteral("dateCreation"), Json::isoText(dateCreation)},
        {QStringLiteral("lastUsedAt"), Json::orNull(lastUsedAt)},
        {QStringLiteral("usageCount"), usageCount},
    };
}

TransactionTemplate TransactionTemplate::create(const QString& name, qint64 typeId,
                                                const std::optional<QString>& description,
                                                const std::optional<double>& montant,
                                                const std::optional<qint64>& categorieId)
{
    TransactionTemplate t;
    t.dateCreation = now();
    // Derived from the date set just above, so that order matters: 1.5 seconds after the epoch
    // gives "1500", whatever the time zone.
    t.id = QString::number(t.dateCreation.toMSecsSinceEpoch());
    t.name = name;
    t.typeId = typeId;
    t.description = description;
    t.montant = montant;
    t.categorieId = categorieId;
    return t;
}
