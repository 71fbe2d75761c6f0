#pragma once
// The rules that choose a wallet type's logo: the packaged images under
// "assets/wallet-icons/", the server's images under "/uploads/wallet-icons/",
// and a generic glyph. Icon keys come from the server, so only plain asset
// names are used; any other name gets the generic glyph and asks nothing.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace WalletLogos {
// The resources of the packaged logos.
inline const QString kPackagedRoot = QStringLiteral(":/assets/wallet-icons/");

// The server's key of a name: up to its first ".", without surrounding blanks,
// in lower case ("MVola.png" gives "mvola").
QString serverKey(const QString& name);
// Keys of generic glyphs, never asked of the server ("wallet", "bank", ...).
bool isGenericKey(const QString& key);
// The address of the server's logo for a name; nothing when the logo is not to
// be asked: an empty or generic key, a key that failed in this run, or a name
// that is not a plain asset name.
std::optional<QUrl> serverLogoUrl(const QString& name);

// The keys whose server logo failed to load; kept for the whole run so that a
// missing logo costs one request.
void markFailed(const QString& key);
bool hasFailed(const QString& key);

// The Material glyph of a generic key; any other key gets the wallet glyph.
// The rounded and outlined styles map to the one packaged glyph of each name.
QString genericGlyph(const QString& key);

// How a wallet's icon key is drawn: the packaged files to try in turn, then
// the server's logo for `fallbackKey` and finally its generic glyph.
struct IconPlan {
    QStringList packaged;
    QString fallbackKey;
};
IconPlan iconPlan(const std::optional<QString>& iconKey);

// The first of `paths` that `load` reads into an image; a null image when none does.
QImage loadFirst(const QStringList& paths, const std::function<QImage(const QString&)>& load);
} // namespace WalletLogos
