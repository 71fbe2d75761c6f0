#include "ui/theme/material_icons.h"

#include "ui/theme/app_fonts.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> codePoints = [] {
        QHash<QString, char32_t> result;
        QFile file(QStringLiteral(":/assets/icons/material-icons.codepoints"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        while (!file.atEnd()) {
            const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
            bool ok = false;
            if (parts.size() == 2) {
                const uint value = parts[1].toUInt(&ok, 16);
                if (ok)
                    result.insert(QString::fromLatin1(parts[0]), value);
            }
        }
        return result;
    }();
    return codePoints;
}
} // namespace

char32_t MaterialIcons::codePoint(const QString& name)
{
    return table().value(name, 0);
}

QString MaterialIcons::glyph(const QString& name)
{
    const char32_t point = codePoint(name);
    return point ? QString::fromUcs4(&point, 1) : QString();
}

QFont MaterialIcons::font(qreal pixelSize)
{
    QFont font(AppFonts::iconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void MaterialIcons::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                          qreal pixelSize)
{
    const QString text = glyph(name);
    if (text.isEmpty() || AppFonts::iconFamily().isEmpty())
        return;
    painter.save();
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QIcon MaterialIcons::icon(const QString& name, const QColor& color, int pixelSize)
{
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter, QRectF(0, 0, pixelSize, pixelSize), name, color, pixelSize);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
