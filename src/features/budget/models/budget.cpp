/*
 * Converts a budget, with its optional wallet, category and tracking rows, from and to JSON.
 * fromJson() fills a local object field by field and throws JsonFormatError where a check here
 * fails, so a caller gets a complete budget or none at all. toJson() writes the full set of keys
 * each time, with null for the parts that are not set. trackedWalletIds() settles which wallets
 * count when the list is empty.
 */
#include "features/budget/models/budget.h"

#include "features/budget/models/budget_json.h"

#include <QJsonArray>

namespace {
constexpr const char* kBudget = "Budget";
constexpr const char* kWallet = "Budget.Wallet";
constexpr const char* kCategory = "Budget.TransactionCategory";
// A wallet's amounts are its currency's: an absent or blank one is the default currency, as for the
// wallets themselves.
const QString kDefaultDevise = QStringLiteral("MGA");

// An explicit null keeps the key in the written object; QJsonObject drops a key whose value is
// undefined.
QJsonValue orNull(const std::optional<QJsonObject>& object)
{
    return object ? QJsonValue(*object) : QJsonValue(QJsonValue::Null);
}
} // namespace

Budget::Wallet Budget::Wallet::fromJson(const QJsonObject& json)
{
    Wallet wallet;
    wallet.id = BudgetJson::whole(json, kWallet, "id");
    wallet.name = BudgetJson::text(json, kWallet, "name");
    const QJsonValue devise = json.value(QLatin1String("devise"));
    // A missing key reads as undefined, so it and an explicit null both take the default without
    // reaching BudgetJson::text.
    wallet.devise =
        devise.isUndefined() || devise.isNull() ? kDefaultDevise : BudgetJson::text(json, kWallet, "devise");
    // Trimming serves only the test: a text of two spaces becomes MGA, while a code with spaces
    // around it is kept exactly as received.
    if (wallet.devise.trimmed().isEmpty())
        wallet.devise = kDefaultDevise;
    return wallet;
}

QJsonObject Budget::Wallet::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("devise"), devise}};
}

Budget::TransactionCategory Budget::TransactionCategory::fromJson(const QJsonObject& json)
{
    TransactionCategory category;
    category.id = BudgetJson::whole(json, kCategory, "id");
    category.value = JsonReader(json, kCategory).requireTextMap({"value"});
    category.type = BudgetJson::text(json, kCategory, "type");
    const QJsonValue global = json.value(QStringLiteral("isGlobal"));
    // A category counts as global unless the JSON holds a value for the flag, so false has to be
    // sent explicitly.
    category.isGlobal =
        global.isUndefined() || global.isNull() ? true : BudgetJson::flag(json, kCategory, "isGlobal");
    const QJsonValue photo = json.value(QStringLiteral("photoUrl"));
    // Left unset when missing or null. toJson() writes an unset one as null, so it comes back as
    // unset.
    if (!photo.isUndefined() && !photo.isNull())
        category.photoUrl = BudgetJson::text(json, kCategory, "photoUrl");
    return category;
}

QJsonObject Budget::TransactionCategory::toJson() const
{
    QJsonObject names;
    for (auto it = value.begin(); it != value.end(); ++it)
        names.insert(it.key(), it.value());
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("value"), names},
        {QStringLiteral("type"), type},
        {QStringLiteral("isGlobal"), isGlobal},
        {QStringLiteral("photoUrl"), Json::orNull(photoUrl)},
    };
}

Budget Budget::fromJson(const QJsonObject& json)
{
    Budget budget;
    budget.id = BudgetJson::whole(json, kBudget, "id");
    budget.name = BudgetJson::text(json, kBudget, "name");
    budget.userId = BudgetJson::whole(json, kBudget, "userId");
    budget.walletId = BudgetJson::whole(json, kBudget, "walletId");
    budget.walletIds = BudgetJson::wholeList(json, kBudget, "walletIds");
    budget.categoryId = BudgetJson::whole(json, kBudget, "categoryId");
    budget.montant = BudgetJson::flexible(json, kBudget, "montant");
    const QJsonValue periode = json.value(QStringLiteral("periode"));
    // A value that is not a string is replaced by an empty name, so the type needs no error of its
    // own and the one test of the result below decides.
    const auto readPeriode = BudgetPeriodes::fromName(periode.isString() ? periode.toString() : QString());
    if (!readPeriode)
        throw JsonFormatError("Budget: periode is not weekly, monthly or yearly");
    budget.periode = *readPeriode;
    budget.dateDebut = BudgetJson::date(json, kBudget, "dateDebut");
    budget.dateFin = BudgetJson::date(json, kBudget, "dateFin");
    // Can only be checked once both dates are read. Equal dates pass, so a budget may start and
    // end on the same date.
    if (budget.dateFin < budget.dateDebut)
        throw JsonFormatError("Budget: dateFin is before dateDebut");
    budget.status = BudgetJson::text(json, kBudget, "status");
    budget.alertePercentage = BudgetJson::optionalWhole(json, kBudget, "alertePercentage");
    budget.dateCreation = BudgetJson::date(json, kBudget, "dateCreation");
    budget.dateModification = BudgetJson::optionalDate(json, kBudget, "dateModification");
    // A fault inside the nested object throws through this call and rejects the whole budget. The
    // wallet's own id is not compared with walletId, and the same goes for the category below.
    if (const auto wallet = BudgetJson::optionalObject(json, kBudget, "wallet"))
        budget.wallet = Wallet::fromJson(*wallet);
    if (const auto category = BudgetJson::optionalObject(json, kBudget, "category"))
        budget.category = TransactionCategory::fromJson(*category);
    const QJsonValue tracking = json.value(QStringLiteral("budgetTracking"));
    // Missing or null leaves the field unset, while an empty list sets it to a list without rows.
    // toJson() keeps the two apart as null and [].
    if (!tracking.isUndefined() && !tracking.isNull()) {
        if (!tracking.isArray())
            throw JsonFormatError("Budget: budgetTracking is not a list");
        QList<BudgetTracking> rows;
        for (const QJsonValue& row : tracking.toArray()) {
            // One bad row rejects the whole budget; rows are not skipped, so a shorter list never
            // passes for the full one.
            if (!row.isObject())
                throw JsonFormatError("Budget: budgetTracking holds a value that is not an object");
            rows.append(BudgetTracking::fromJson(row.toObject()));
        }
        budget.budgetTracking = std::move(rows);
    }
    return budget;
}

QJsonObject Budget::toJson() const
{
    QJsonArray wallets;
    // Written as stored: with an empty list this gives [], and the fallback of trackedWalletIds()
    // is not saved.
    for (const qint64 walletIdOfList : walletIds)
        wallets.append(walletIdOfList);
    // Stays null when there is no tracking; a list that is set replaces it, even one without rows.
    QJsonValue tracking = QJsonValue::Null;
    if (budgetTracking) {
        QJsonArray rows;
        for (const BudgetTracking& row : *budgetTracking)
            rows.append(row.toJson());
        tracking = rows;
    }
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("walletId"), walletId},
        {QStringLiteral("walletIds"), wallets},
        {QStringLiteral("categoryId"), categoryId},
        {QStringLiteral("montant"), montant},
        {QStringLiteral("periode"), BudgetPeriodes::name(periode)},
        {QStringLiteral("dateDebut"), BudgetJson::dateText(dateDebut)},
        {QStringLiteral("dateFin"), BudgetJson::dateText(dateFin)},
        {QStringLiteral("status"), status},
        {QStringLiteral("alertePercentage"), Json::orNull(alertePercentage)},
        {QStringLiteral("dateCreation"), BudgetJson::dateText(dateCreation)},
        {QStringLiteral("dateModification"), Json::orNull(dateModification)},
        {QStringLiteral("wallet"), orNull(wallet ? std::optional(wallet->toJson()) : std::nullopt)},
        {QStringLiteral("category"), orNull(category ? std::optional(category->toJson()) : std::nullopt)},
        {QStringLiteral("budgetTracking"), tracking},
    };
}

QList<qint64> Budget::trackedWalletIds() const
{
    // With walletId 7 and an empty list the result is {7}. With the list {3, 9} it is {3, 9}: a
    // filled list replaces walletId and 7 is not added to it. The result therefore has at least
    // one id.
    return walletIds.isEmpty() ? QList<qint64>{walletId} : walletIds;
}
