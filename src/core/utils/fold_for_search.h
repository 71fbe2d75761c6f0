#pragma once
// A text in comparable form: lower case, French accents removed, single blanks.
#include <QString>

QString foldForSearch(const QString& text);
