#include "screenshots/screenshot_registry.h"

QString ScreenshotVariant::suffix() const
{
    return QStringLiteral("%1-%2").arg(dark ? u"dark" : u"light", french ? u"fr" : u"en");
}

std::vector<ScreenshotCase>& ScreenshotRegistry::cases()
{
    static std::vector<ScreenshotCase> all;
    return all;
}

bool ScreenshotRegistry::add(const QString& name, std::function<QWidget*(const ScreenshotVariant&)> build,
                             std::function<void(QWidget*, const ScreenshotVariant&)> check)
{
    cases().push_back({name, std::move(build), std::move(check)});
    return true;
}
