/*
 * Puts a spoken label in place of hidden amounts, either on the caller's flag or where the text
 * itself holds a run of bullets. Both ways take the label in the language current at the call.
 */
#include "ui/widgets/spoken_amount.h"

#include "ui/widgets/ui_language.h"

#include <QRegularExpression>

namespace {
// A lone "•" separates the parts of a line; a mask is four bullets or more.
const QRegularExpression& maskPattern()
{
    // The match is greedy, so six bullets in a row become one label, not two.
    static const QRegularExpression pattern(QStringLiteral("\u2022{4,}"));
    return pattern;
}
} // namespace

QString hiddenAmountLabel()
{
    return hiddenAmountLabel(UiLanguage::isFrench());
}

QString hiddenAmountLabel(bool french)
{
    return french ? QStringLiteral("Montant masqué") : QStringLiteral("Amount hidden");
}

QString spokenAmount(const QString& shown, bool hidden)
{
    return hidden ? hiddenAmountLabel() : shown;
}

bool holdsMask(const QString& text)
{
    return text.contains(maskPattern());
}

QString spokenText(const QString& text)
{
    if (!holdsMask(text))
        return text;
    QString spoken = text;
    return spoken.replace(maskPattern(), hiddenAmountLabel());
}
