/*
 * Runs a look at once, then ties it to a shared object's signal until its owner is destroyed.
 */
#include "ui/theme/theme_follow.h"

#include "ui/theme/app_theme.h"

ThemeFollow& ThemeFollow::instance()
{
    static ThemeFollow follow;
    return follow;
}

void ThemeFollow::track(QObject* owner, std::function<void(bool dark)> look)
{
    // Must come before the connection, which moves the function away.
    look(AppTheme::isDark());
    connect(&instance(), &ThemeFollow::switched, owner, std::move(look));
}
