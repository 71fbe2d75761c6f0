/*
 * Looks a name up in a table read once from the resources, turns the code point into text and
 * draws that text with the icon font. Icons come in two kinds: a fixed colour is drawn at once
 * into pixmaps, while a colour given as a function goes to an icon engine that asks for it at each
 * paint. Both kinds end in the same paint function, which swaps the brand blue for the theme's
 * accent text colour, so a fixed icon in that blue is sent to the engine too.
 */
#include "ui/theme/material_icons.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {
// Filled by the first lookup and kept for the life of the process. If the resource cannot be
// opened the table stays empty, and every name is then unknown.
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
            // Takes lines of exactly two fields whose second is hexadecimal, so e900 is stored as
            // 59648; other lines are skipped. A repeated name keeps its last value.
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

// Draws the glyph in the colour of the theme in force, at the size asked.
class ThemedGlyphEngine : public QIconEngine {
  public:
    ThemedGlyphEngine(QString name, std::function<QColor(bool)> color, int pixelSize)
        : m_name(std::move(name)), m_color(std::move(color)), m_pixelSize(pixelSize)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Asked at each paint, so a cached colour never outlives a theme switch.
        QColor color = m_color(AppTheme::isDark());
        // A disabled control's icon fades as the style fades its text.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        // The rectangle's height caps the glyph: an icon of 24 px in a row 16 px high is drawn at
        // 16.
        MaterialIcons::paint(*painter, rect, m_name, color, std::min<qreal>(m_pixelSize, rect.height()));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap holds undefined pixels, and paint covers no more than the glyph's own
        // shape.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return size.boundedTo(QSize(m_pixelSize, m_pixelSize));
    }
    QIconEngine* clone() const override { return new ThemedGlyphEngine(m_name, m_color, m_pixelSize); }

  private:
    QString m_name;
    std::function<QColor(bool)> m_color;
    int m_pixelSize;
};
} // namespace

char32_t MaterialIcons::codePoint(const QString& name)
{
    return table().value(name, 0);
}

QString MaterialIcons::glyph(const QString& name)
{
    const char32_t point = codePoint(name);
    // fromUcs4 also handles code points above U+FFFF, which take two UTF-16 units and would not
    // fit one QChar.
    return point ? QString::fromUcs4(&point, 1) : QString();
}

QFont MaterialIcons::font(qreal pixelSize)
{
    QFont font(AppFonts::iconFamily());
    // Qt rejects a pixel size of zero or less, so 0.3 becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, a glyph absent from the icon font is not borrowed from another font.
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
    // The brand blue reads under 3:1 on the dark surfaces: a glyph in it takes the accent's text tone.
    QColor pen = color;
    // rgb() leaves alpha out, so a faded brand blue matches as well; its alpha is put back below,
    // which keeps the fade of a disabled icon.
    if (color.rgb() == AppTheme::brand().rgb()) {
        pen = AppTheme::accentText(AppTheme::isDark());
        pen.setAlpha(color.alpha());
    }
    painter.setPen(pen);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QIcon MaterialIcons::icon(const QString& name, const QColor& color, int pixelSize)
{
    // A glyph in the brand blue changes colour with the theme (see paint): drawn when shown, not now.
    if (color.rgb() == AppTheme::brand().rgb())
        return icon(
            name, [color](bool) { return color; }, pixelSize);
    QIcon result;
    // One pixmap for each pixel density: an icon of 24 px gets 24 and 48 device pixels, and the
    // ratio set on the pixmap lets both be painted in the same 24 px coordinates.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter, QRectF(0, 0, pixelSize, pixelSize), name, color, pixelSize);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

QIcon MaterialIcons::icon(const QString& name, std::function<QColor(bool dark)> color, int pixelSize)
{
    // The icon takes ownership of the engine.
    return QIcon(new ThemedGlyphEngine(name, std::move(color), pixelSize));
}
