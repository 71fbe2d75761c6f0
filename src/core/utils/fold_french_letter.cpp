/*
 * Maps one UTF-16 unit to exactly one, so folding keeps a text's length; capitals reach the
 * default branch unchanged and must be lower-cased beforehand.
 */
#include "core/utils/fold_french_letter.h"

char16_t foldFrenchLetter(char16_t lower)
{
    switch (lower) {
    case u'à':
    case u'â':
    case u'ä':
        return u'a';
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        return u'e';
    case u'î':
    case u'ï':
        return u'i';
    case u'ô':
    case u'ö':
        return u'o';
    case u'ù':
    case u'û':
    case u'ü':
        return u'u';
    case u'ç':
        return u'c';
    default:
        return lower;
    }
}
