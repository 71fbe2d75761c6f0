/*
 * Reduces names and queries to the same bare form, then filters by substring and sorts on that
 * form. The filter looks at a type's names in all languages and its icon key, while the order uses
 * a single name. Tile names and initials come from the original names, so they keep their accents
 * and blanks.
 */
#include "features/wallets/utils/wallet_type_search.h"

#include <QRegularExpression>
#include <algorithm>

QString normalizeWalletTypeText(const QString& text)
{
    static const QList<std::pair<QString, QChar>> folds = {
        {QStringLiteral("àâä"), u'a'}, {QStringLiteral("éèêë"), u'e'}, {QStringLiteral("îï"), u'i'},
        {QStringLiteral("ôö"), u'o'},  {QStringLiteral("ùûü"), u'u'},  {QStringLiteral("ç"), u'c'},
    };
    QString out;
    out.reserve(text.size());
    // Characters that are neither folded nor plain are dropped, not replaced: "Crédit-Été 2"
    // becomes "creditete2", and "ñ" vanishes.
    for (QChar c : text.toLower()) {
        for (const auto& [accented, plain] : folds) {
            if (accented.contains(c)) {
                c = plain;
                break;
            }
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out.append(c);
    }
    return out;
}

namespace {
QString searchableText(const WalletCategory& type)
{
    QStringList parts;
    for (auto it = type.value.cbegin(); it != type.value.cend(); ++it)
        parts.append(it.value());
    parts.append(type.icon.value_or(QString()));
    return normalizeWalletTypeText(parts.join(u' '));
}

QString sortName(const WalletCategory& type, const QString& languageCode)
{
    return normalizeWalletTypeText(type.value.value(languageCode, type.value.value(QStringLiteral("en"))));
}
} // namespace

QList<WalletCategory> matchingWalletTypes(const QList<WalletCategory>& types, const QString& search,
                                          const QString& languageCode)
{
    const QString query = normalizeWalletTypeText(search);
    QList<WalletCategory> matches;
    for (const WalletCategory& type : types) {
        // The test is on the normalised query, so a search of signs alone, such as "!!", also
        // keeps every type.
        if (query.isEmpty() || searchableText(type).contains(query))
            matches.append(type);
    }
    // Types with equal sort names keep the order of the incoming list.
    std::stable_sort(matches.begin(), matches.end(), [&](const WalletCategory& a, const WalletCategory& b) {
        return sortName(a, languageCode) < sortName(b, languageCode);
    });
    return matches;
}

QString walletTypeTileName(const WalletCategory& type, const QString& languageCode)
{
    if (type.value.contains(languageCode))
        return type.value.value(languageCode);
    if (type.value.contains(QStringLiteral("en")))
        return type.value.value(QStringLiteral("en"));
    return QStringLiteral("Unknown");
}

QString walletTypeInitials(const WalletCategory& type)
{
    const QString name =
        type.value.value(QStringLiteral("fr"), type.value.value(QStringLiteral("en"))).trimmed();
    // Skipping empty parts means each piece has at least one character, even after double blanks.
    // "Big Red Card" gives "BR", "Cash" gives "CA", and a type with neither name gives an empty
    // text.
    const QStringList pieces = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return name.left(2).toUpper();
    return (pieces[0].left(1) + pieces[1].left(1)).toUpper();
}
