/*
 * Brings a text to one comparable form: lower-cased and trimmed first, then walked once while runs
 * of blanks shrink and foldOf swaps accented letters for plain ones. Two texts compare properly
 * only when both have gone through it.
 */
#include "core/utils/fold_for_search.h"

namespace {
// Only these letters fold; å, ø, ß and the like stay as they are.
QStringView foldOf(QChar c)
{
    switch (c.unicode()) {
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE4:
    case 0xE3:
        return u"a";
    case 0xE9:
    case 0xE8:
    case 0xEA:
    case 0xEB:
        return u"e";
    case 0xEE:
    case 0xEF:
    case 0xED:
    case 0xEC:
        return u"i";
    case 0xF4:
    case 0xF6:
    case 0xF3:
    case 0xF2:
    case 0xF5:
        return u"o";
    case 0xF9:
    case 0xFB:
    case 0xFC:
    case 0xFA:
        return u"u";
    case 0xE7:
        return u"c";
    case 0xF1:
        return u"n";
    case 0xFF:
        return u"y";
    case 0x153:
        return u"oe";
    case 0xE6:
        return u"ae";
    default:
        // The empty view tells foldForSearch to keep the character itself.
        return {};
    }
}
} // namespace

QString foldForSearch(const QString& text)
{
    // Lower-casing comes first because foldOf lists small letters only.
    const QString lower = text.toLower().trimmed();
    QString folded;
    folded.reserve(lower.size());
    bool inBlank = false;
    for (const QChar c : lower) {
        // A run of blanks only sets the flag; one space is written when the next visible character
        // arrives.
        if (c.isSpace()) {
            inBlank = true;
            continue;
        }
        if (inBlank) {
            folded.append(u' ');
            inBlank = false;
        }
        const QStringView replacement = foldOf(c);
        if (replacement.isEmpty())
            folded.append(c);
        else
            folded.append(replacement);
    }
    return folded;
}
