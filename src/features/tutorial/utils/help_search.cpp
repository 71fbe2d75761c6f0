/*
 * Searches a guide by folding both the query and the guide's French and English texts to the same
 * plain form, then testing each query word as a substring.
 */
#include "features/tutorial/utils/help_search.h"

#include <QRegularExpression>

namespace HelpSearch {

// Lower case comes first because the switch lists only small letters: "É" becomes "é", then "e".
// Only single-character accents are folded; a letter followed by a combining accent keeps it.
QString normalize(const QString& text)
{
    QString folded = text.toLower();
    for (QChar& c : folded) {
        switch (c.unicode()) {
        case u'à':
        case u'â':
        case u'ä':
            c = u'a';
            break;
        case u'é':
        case u'è':
        case u'ê':
        case u'ë':
            c = u'e';
            break;
        case u'î':
        case u'ï':
            c = u'i';
            break;
        case u'ô':
        case u'ö':
            c = u'o';
            break;
        case u'ù':
        case u'û':
        case u'ü':
            c = u'u';
            break;
        case u'ç':
            c = u'c';
            break;
        default:
            break;
        }
    }
    return folded;
}

bool matches(const HelpGuide& guide, const QString& query)
{
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    const QStringList words = normalize(query.trimmed()).split(kSpaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    QStringList parts{guide.title.fr, guide.title.en, guide.summary.fr, guide.summary.en};
    parts += guide.keywords;
    for (const HelpSection& section : guide.sections)
        parts << section.title.fr << section.title.en << section.body.fr << section.body.en;
    // The space between parts keeps a word from matching across the end of one text and the start
    // of the next.
    const QString haystack = normalize(parts.join(QLatin1Char(' ')));
    for (const QString& word : words) {
        // Substrings count, so "port" finds "transport".
        if (!haystack.contains(word))
            return false;
    }
    return true;
}

} // namespace HelpSearch
