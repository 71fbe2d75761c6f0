/*
 * Keeps the list of screens and, by screen name, the widgets allowed to differ between builds.
 * Registration runs from static initialisers, whose order across files is not fixed, so each list
 * is a function-local static that exists from its first use.
 */
#include "screenshots/screenshot_registry.h"

#include <QHash>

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
    // The value only gives the macro's static something to be initialised with.
    return true;
}

namespace {
QHash<QString, QStringList>& varyingWidgets()
{
    static QHash<QString, QStringList> all;
    return all;
}
} // namespace

bool ScreenshotRegistry::varies(const QString& name, const QStringList& widgets)
{
    // Repeated calls for one screen add up.
    varyingWidgets()[name] += widgets;
    return true;
}

QStringList ScreenshotRegistry::varying(const QString& name)
{
    return varyingWidgets().value(name);
}
