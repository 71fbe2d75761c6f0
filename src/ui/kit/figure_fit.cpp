#include "ui/kit/figure_fit.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>

namespace {
qreal pixelSize(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
}

QFont sized(QFont font, qreal pixels)
{
    font.setPixelSize(qMax(1, int(std::floor(pixels))));
    return font;
}

// The blanks between the groups of a number's digits.
const QRegularExpression& groupBlank()
{
    static const QRegularExpression blank(QStringLiteral("(?<=\\d) (?=\\d)"));
    return blank;
}

// The pieces that a line break never splits: a figure in its own column may put its currency's code
// under its number, never break the number.
QStringList pieces(const QString& text)
{
    QString kept = text;
    kept.replace(groupBlank(), QStringLiteral("\u00A0"));
    return kept.split(u' ', Qt::SkipEmptyParts);
}

// `words` laid greedily on lines of `width` at `metrics`.
QStringList lay(const QStringList& words, const QFontMetricsF& metrics, qreal width)
{
    QStringList lines;
    for (const QString& word : words) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines;
}
} // namespace

QString FigureLayout::keepAmountsWhole(const QString& text)
{
    static const QRegularExpression blank(
        QStringLiteral("(?<=\\d) (?=\\d)|(?<=\\d) (?=(?:MGA|EUR|USDT|USD|Ar)\\b)"));
    QString out = text;
    out.replace(blank, QStringLiteral("\u00A0"));
    return out;
}

qreal FigureLayout::widestPiece(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& piece : pieces(text))
        widest = qMax(widest, metrics.horizontalAdvance(piece));
    return widest;
}

FigureFit FigureLayout::fit(const QString& text, const QFont& font, qreal floorPixels, qreal width,
                            int maxLines)
{
    const qreal whole = QFontMetricsF(font).horizontalAdvance(text);
    if (whole <= width || width <= 0)
        return {font, {text}, width <= 0 && !text.isEmpty()};
    // Smaller, in whole pixels, down to the floor.
    const qreal size = pixelSize(font);
    for (qreal pixels = std::floor(size * width / whole); pixels >= floorPixels && pixels < size; --pixels) {
        const QFont smaller = sized(font, pixels);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width)
            return {smaller, {text}, false};
    }
    // At the floor, on lines broken between its pieces.
    const QFont floor = sized(font, qMin(size, floorPixels));
    const QFontMetricsF metrics(floor);
    QStringList lines = lay(pieces(text), metrics, width);
    if (maxLines > 0 && lines.size() > maxLines)
        lines = lines.mid(0, maxLines - 1) << lines.mid(maxLines - 1).join(u' ');
    bool cut = false;
    for (QString& line : lines) {
        line.replace(QChar(0x00A0), u' ');
        const QString shown = metrics.elidedText(line, Qt::ElideRight, width);
        cut = cut || shown != line;
        line = shown;
    }
    return {floor, lines, cut};
}
