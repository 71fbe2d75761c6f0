#pragma once
// How a figure (an amount, a count and its word) is laid in a width it may not
// fit: whole on one line at its font; else smaller, down to a floor; else at
// the floor on more lines, broken only at the blanks that stand outside a
// number (never inside "1 000 000"); and only then cut with an ellipsis. In
// running text an amount also keeps its currency's code on its line.
#include <QFont>
#include <QStringList>

struct FigureFit {
    QFont font;
    QStringList lines; // one at least
    bool cut = false;  // it did not fit even on `maxLines` lines at the floor: the last line is cut
};

namespace FigureLayout {
// `maxLines` 0: as many lines as the figure has pieces.
FigureFit fit(const QString& text, const QFont& font, qreal floorPixels, qreal width, int maxLines = 0);
// The width of the widest piece that no line break splits, at `font`: less than that, the figure is cut.
qreal widestPiece(const QString& text, const QFont& font);
// `text` with the blanks inside its numbers, and between a number and a currency's code, made
// non-breaking: a text that wraps never splits an amount.
QString keepAmountsWhole(const QString& text);
} // namespace FigureLayout
