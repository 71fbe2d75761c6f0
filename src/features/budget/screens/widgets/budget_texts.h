#pragma once
// The current language as the budget screens read it: its code, and the
// texts by key or as a French/English pair.
#include <QString>

namespace BudgetTexts {
QString languageCode();
bool isFrench();
QString text(const QString& key);
QString pair(const QString& french, const QString& english);
} // namespace BudgetTexts
