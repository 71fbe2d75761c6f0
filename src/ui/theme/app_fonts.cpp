/*
 * Finds the app's text and icon families, registers the packaged files when a family is not
 * listed, and builds fonts from the outcome. The lookup runs once, on the first call that needs a
 * family, and its result stays for the rest of the process. That first call must therefore come
 * after the QGuiApplication exists; ensureLoaded() merely chooses the moment.
 */
#include "ui/theme/app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
const QString kInter = QStringLiteral("Inter");
const QString kMaterialIcons = QStringLiteral("Material Icons");

// Where the Debian packages put the files, for a fontconfig that does not list them.
const char* const kInterFolder = "/usr/share/fonts/opentype/inter";
const char* const kIconFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

struct Families {
    QString text;
    QString icons;
};

Families load()
{
    Families families;
    if (!QFontDatabase::hasFamily(kInter)) {
        const QDir folder(QString::fromLatin1(kInterFolder));
        for (const QString& file : folder.entryList({QStringLiteral("Inter-*.otf")}, QDir::Files))
            QFontDatabase::addApplicationFont(folder.filePath(file));
    }
    // Asked again after registering, because a missing folder or unusable file simply adds
    // nothing.
    families.text = QFontDatabase::hasFamily(kInter) ? kInter : QGuiApplication::font().family();
    if (!QFontDatabase::hasFamily(kMaterialIcons))
        QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFile));
    if (QFontDatabase::hasFamily(kMaterialIcons))
        families.icons = kMaterialIcons;
    return families;
}

const Families& families()
{
    static const Families loaded = load();
    return loaded;
}
} // namespace

void AppFonts::ensureLoaded()
{
    families();
}

QString AppFonts::textFamily()
{
    return families().text;
}

QString AppFonts::iconFamily()
{
    return families().icons;
}

QFont::Weight AppFonts::weightFor(int cssWeight)
{
    // Weights between the steps round down: 650 gives DemiBold, and anything under 500 gives
    // Normal.
    if (cssWeight >= 800)
        return QFont::ExtraBold;
    if (cssWeight >= 700)
        return QFont::Bold;
    if (cssWeight >= 600)
        return QFont::DemiBold;
    if (cssWeight >= 500)
        return QFont::Medium;
    return QFont::Normal;
}

QFont AppFonts::text(qreal pixelSize, int cssWeight)
{
    QFont font(textFamily());
    font.setPixelSize(qRound(pixelSize));
    // setPixelSize() takes whole pixels only, so a fractional size is set in points at 96 dpi
    // instead: 12.5 px becomes 9.375 pt, replacing the rounded pixel size.
    if (pixelSize != qRound(pixelSize))
        font.setPointSizeF(pixelSize * 0.75);
    font.setWeight(weightFor(cssWeight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
