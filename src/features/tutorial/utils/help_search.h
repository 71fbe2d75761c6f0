#pragma once
// The help center's search: a guide matches when every word of the query
// occurs, after normalisation, in its titles, summaries, keywords and section
// titles and bodies (tips are not searched).
#include "features/tutorial/models/help_guide.h"

namespace HelpSearch {
// Lower case, and the French accented vowels and ç to their plain letter.
QString normalize(const QString& text);
// A query of white space only matches every guide.
bool matches(const HelpGuide& guide, const QString& query);
} // namespace HelpSearch
