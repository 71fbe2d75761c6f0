#pragma once
// The application as the screenshot tool shows it: a fresh provider container
// per variant with the variant's theme mode and language in force, and the
// root view on a location of the router.
#include "screenshots/screenshot_registry.h"

#include <QStringList>

class QWidget;

namespace ScreenshotApp {
// A fresh container with the variant's theme and language; called by the tool before each build.
void prepare(const ScreenshotVariant& variant);
// Switches to the dark or light theme as the profile's setting does, while a screen is shown, and lets
// what follows the switch settle.
void switchTheme(bool dark);
// The root view (router, frame and gates) showing `location`; pushed locations follow, each on top.
QWidget* at(const QString& location, const QStringList& pushed = {});
// `page` where the desktop frame shows a page, beside the sidebar and under the toolbar (on `path`, which
// the sidebar marks): at the window's minimum it has the width it has in the app.
QWidget* inFrame(QWidget* page, const QString& path);
} // namespace ScreenshotApp
