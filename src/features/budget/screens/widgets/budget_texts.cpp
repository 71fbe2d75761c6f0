/*
 * Reads the language anew on each call and keeps no copy, so texts already drawn change only when
 * their caller asks again. In pair(), languages other than French get English.
 */
#include "features/budget/screens/widgets/budget_texts.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"

QString BudgetTexts::languageCode()
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

bool BudgetTexts::isFrench()
{
    return languageCode() == u"fr";
}

QString BudgetTexts::text(const QString& key)
{
    return zelkText(isFrench(), key);
}

QString BudgetTexts::pair(const QString& french, const QString& english)
{
    return isFrench() ? french : english;
}
