/*
 * Decides where a wallet's logo comes from, without loading anything itself. iconPlan gives the
 * packaged files to try through loadFirst and a fallback key; serverLogoUrl turns that key into an
 * address unless it is ruled out, and genericGlyph is the last resort. Failures noted by
 * markFailed are shared by all callers and stop later requests for the same key.
 */
#include "core/utils/wallet_logos.h"

#include "core/config/app_config.h"
#include "core/network/url_encoding.h"
#include "core/utils/asset_name.h"

#include <QHash>
#include <QSet>

namespace {
// Only touched from the UI event loop.
QSet<QString>& failedKeys()
{
    static QSet<QString> keys;
    return keys;
}

const QHash<QString, QString>& genericGlyphs()
{
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("wallet"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("savings"), QStringLiteral("savings")},
        {QStringLiteral("credit_card"), QStringLiteral("credit_card")},
        {QStringLiteral("money"), QStringLiteral("attach_money")},
        {QStringLiteral("bank"), QStringLiteral("account_balance")},
        {QStringLiteral("cash"), QStringLiteral("payments")},
        {QStringLiteral("piggy_bank"), QStringLiteral("savings")},
    };
    return glyphs;
}
} // namespace

QString WalletLogos::serverKey(const QString& name)
{
    return name.section(u'.', 0, 0).trimmed().toLower();
}

bool WalletLogos::isGenericKey(const QString& key)
{
    return genericGlyphs().contains(key);
}

std::optional<QUrl> WalletLogos::serverLogoUrl(const QString& name)
{
    const QString key = serverKey(name);
    // The whole name is checked, not just the key, since serverKey drops everything after the
    // first dot.
    if (key.isEmpty() || isGenericKey(key) || hasFailed(key) || !isSafeAssetName(name.trimmed()))
        return std::nullopt;
    return QUrl(AppConfig::current().apiUrl() + QStringLiteral("/uploads/wallet-icons/") +
                UrlEncoding::segment(key) + QStringLiteral(".png"));
}

void WalletLogos::markFailed(const QString& key)
{
    // Expects the form serverKey returns: serverLogoUrl looks up the lower-case key, so another
    // spelling would not match.
    failedKeys().insert(key);
}

bool WalletLogos::hasFailed(const QString& key)
{
    return failedKeys().contains(key);
}

QString WalletLogos::genericGlyph(const QString& key)
{
    return genericGlyphs().value(key, QStringLiteral("account_balance_wallet"));
}

WalletLogos::IconPlan WalletLogos::iconPlan(const std::optional<QString>& iconKey)
{
    const QString wallet = QStringLiteral("wallet");
    // "wallet" is a generic key, so this plan tries no file and serverLogoUrl gives no address for
    // it.
    if (!iconKey || iconKey->isEmpty() || !isSafeAssetName(*iconKey))
        return {{}, wallet};
    const QString& key = *iconKey;
    // A key with a dot already names its file: "mvola.png" gives that single path and the fallback
    // key "mvola".
    if (key.contains(u'.'))
        return {{kPackagedRoot + key}, key.section(u'.', 0, 0)};
    QStringList paths;
    // The order is the order of preference, as loadFirst stops at the first image that loads.
    for (const char* extension : {".png", ".jpg", ".jpeg", ".webp"})
        paths.append(kPackagedRoot + key + QLatin1String(extension));
    return {paths, key};
}

QImage WalletLogos::loadFirst(const QStringList& paths, const std::function<QImage(const QString&)>& load)
{
    for (const QString& path : paths) {
        QImage image = load(path);
        if (!image.isNull())
            return image;
    }
    return {};
}
