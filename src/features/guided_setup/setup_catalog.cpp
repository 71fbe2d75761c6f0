/*
 * Sorts wallet types into cash, Mobile Money, banks and the rest by comparing a key derived from
 * the icon with fixed lists, and provides the naming and search that go with it. `pick` builds a
 * page from a key list, while `others` takes what the group tests reject, so a key added to a
 * Mobile Money or bank list leaves the online page by itself. `normalize` serves both the sorting
 * and the search, so a change to it alters the two together.
 */
#include "features/guided_setup/setup_catalog.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// The keys in these lists must be lower case and without a dot, as `iconKey` returns them; any
// other spelling would match no type.
const QStringList SetupCatalog::kMobileMoneyKeys = {QStringLiteral("mvola"), QStringLiteral("orange"),
                                                    QStringLiteral("airtel")};
const QStringList SetupCatalog::kMadagascarBankKeys = {
    QStringLiteral("boa"), QStringLiteral("bni"),    QStringLiteral("bfv"),  QStringLiteral("bred"),
    QStringLiteral("mcb"), QStringLiteral("baobab"), QStringLiteral("bmoi"), QStringLiteral("accesbanque"),
    QStringLiteral("sbm"), QStringLiteral("bgfi")};
const QStringList SetupCatalog::kFrenchBankKeys = {QStringLiteral("bnp"),
                                                   QStringLiteral("sg"),
                                                   QStringLiteral("creditagricole"),
                                                   QStringLiteral("labanquepostale"),
                                                   QStringLiteral("caisseepargne"),
                                                   QStringLiteral("banquepopulaire"),
                                                   QStringLiteral("lcl"),
                                                   QStringLiteral("creditmutuel"),
                                                   QStringLiteral("cic"),
                                                   QStringLiteral("boursobank"),
                                                   QStringLiteral("fortuneo"),
                                                   QStringLiteral("hellobank")};
// These keys only move types to the front of `others`; a type whose key is missing here is still
// listed there, among the ones sorted by name.
const QStringList SetupCatalog::kFeaturedOnlineKeys = {
    QStringLiteral("revolut"),       QStringLiteral("wise"),   QStringLiteral("paypal"),
    QStringLiteral("n26"),           QStringLiteral("nickel"), QStringLiteral("vanillapay"),
    QStringLiteral("redotpay"),      QStringLiteral("qonto"),  QStringLiteral("shine"),
    QStringLiteral("traderepublic"), QStringLiteral("bunq"),   QStringLiteral("skrill")};

QString SetupCatalog::iconKey(const WalletCategory& category)
{
    const QString icon = category.icon.value_or(QString());
    // "Cash.v2.png" gives "cash": the cut is at the first dot, and a name without a dot is kept
    // whole.
    return icon.section(u'.', 0, 0).trimmed().toLower();
}

QList<WalletCategory> SetupCatalog::pick(const QList<WalletCategory>& categories, const QStringList& keys)
{
    // Holds positions in `categories`, so the types are copied only when picked. The `contains`
    // test keeps the first position, since `insert` would replace it with a later one.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QString key = iconKey(categories[i]);
        if (!byKey.contains(key))
            byKey.insert(key, i);
    }
    QList<WalletCategory> picked;
    for (const QString& key : keys) {
        const auto found = byKey.constFind(key);
        // A key the server has no type for is skipped, so the result can be shorter than `keys`.
        if (found != byKey.constEnd())
            picked.append(categories[*found]);
    }
    return picked;
}

std::optional<WalletCategory> SetupCatalog::cashCategory(const QList<WalletCategory>& categories)
{
    for (const WalletCategory& category : categories) {
        if (isCash(category))
            return category;
    }
    return std::nullopt;
}

bool SetupCatalog::inList(const WalletCategory& category, const QStringList& keys)
{
    return keys.contains(iconKey(category));
}

bool SetupCatalog::isCash(const WalletCategory& category)
{
    return iconKey(category) == u"cash";
}

bool SetupCatalog::isMobileMoney(const WalletCategory& category)
{
    return inList(category, kMobileMoneyKeys);
}

bool SetupCatalog::isBank(const WalletCategory& category)
{
    // Both regions count as banks whatever the user's currency, which keeps them all out of
    // `others`.
    return inList(category, kMadagascarBankKeys) || inList(category, kFrenchBankKeys);
}

QList<WalletCategory> SetupCatalog::others(const QList<WalletCategory>& categories, const QString& lang)
{
    QList<WalletCategory> kept;
    for (const WalletCategory& category : categories) {
        if (!isCash(category) && !isMobileMoney(category) && !isBank(category))
            kept.append(category);
    }
    // The featured types by position in `kept`: the first type of each featured key.
    QHash<QString, qsizetype> firstByKey;
    // `value` returns the position already stored, or `i` for a new key, so inserting again leaves
    // the first position in place.
    for (qsizetype i = 0; i < kept.size(); ++i)
        firstByKey.insert(iconKey(kept[i]), firstByKey.value(iconKey(kept[i]), i));
    QList<WalletCategory> result;
    QSet<qsizetype> featured;
    for (const QString& key : kFeaturedOnlineKeys) {
        const auto found = firstByKey.constFind(key);
        if (found != firstByKey.constEnd()) {
            // Positions are remembered rather than keys, so a second type with the same featured
            // key is not lost. If positions 0 and 3 share one, 0 goes to the front and 3 is sorted
            // into the rest.
            featured.insert(*found);
            result.append(kept[*found]);
        }
    }
    QList<std::pair<QString, WalletCategory>> rest;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!featured.contains(i))
            rest.append({normalize(nameOf(kept[i], lang)), kept[i]});
    }
    // Stable, so types whose normalised names are equal stay in catalogue order. The normalised
    // name is computed once per type beforehand instead of in each comparison.
    std::stable_sort(rest.begin(), rest.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, category] : rest)
        result.append(category);
    return result;
}

QString SetupCatalog::nameOf(const WalletCategory& category, const QString& lang)
{
    // English falls back to French; any other language falls back to English.
    const QString other = lang == u"en" ? QStringLiteral("fr") : QStringLiteral("en");
    const auto found = category.value.constFind(lang);
    const std::optional<QString> text =
        found != category.value.constEnd()
            ? std::optional<QString>(*found)
            : (category.value.contains(other) ? std::optional<QString>(category.value.value(other))
                                              : std::nullopt);
    // The other language is used only when `lang` has no entry at all. An entry that is present
    // but blank goes straight to the first value below.
    if (text && !text->trimmed().isEmpty())
        return text->trimmed();
    // The emptiness test must come first, because `first()` needs a map with at least one value.
    return category.value.isEmpty() ? QString() : category.value.first();
}

QString SetupCatalog::normalize(const QString& text)
{
    // Lower-case letters are enough here because the text is lower-cased before the lookup.
    // "Société 2" becomes "societe2".
    static const QHash<QChar, QChar> kFolding = {{u'à', u'a'}, {u'â', u'a'}, {u'ä', u'a'}, {u'é', u'e'},
                                                 {u'è', u'e'}, {u'ê', u'e'}, {u'ë', u'e'}, {u'î', u'i'},
                                                 {u'ï', u'i'}, {u'ô', u'o'}, {u'ö', u'o'}, {u'ù', u'u'},
                                                 {u'û', u'u'}, {u'ü', u'u'}, {u'ç', u'c'}};
    QString normalized;
    for (QChar c : text.toLower()) {
        // A character outside the table maps to itself, and the next test then drops it unless it
        // is a plain letter or digit.
        c = kFolding.value(c, c);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            normalized.append(c);
    }
    return normalized;
}

bool SetupCatalog::matches(const WalletCategory& category, const QString& query)
{
    const QString q = normalize(query);
    // A query of spaces or punctuation alone also normalises to nothing and so matches every type.
    if (q.isEmpty())
        return true;
    QStringList parts = category.value.values();
    parts.append(category.icon.value_or(QString()));
    // Both sides go through `normalize`, so "CAFE" finds "Café".
    return normalize(parts.join(u' ')).contains(q);
}
