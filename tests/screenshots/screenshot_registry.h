#pragma once
// The screenshot tool's list of screens. A feature adds its screens by adding
// a file under tests/screenshots/screens/ with ZELK_SCREENSHOT blocks: each
// builds the screen for one variant (theme and language already in force) and
// may check what it shows. The tool renders every screen at 1280 × 820 in
// light and dark, French and English, into <build>/screenshots/<name>-<theme>-<lang>.png.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

struct ScreenshotVariant {
    bool dark = false;
    bool french = true;
    QString suffix() const;
};

struct ScreenshotCase {
    QString name;
    // Builds the widget to capture; the tool owns it and sizes it to the window.
    std::function<QWidget*(const ScreenshotVariant&)> build;
    // Optional: asserts on what the built widget shows (gtest assertions).
    std::function<void(QWidget*, const ScreenshotVariant&)> check;
    QSize size{1280, 820};
};

class ScreenshotRegistry {
  public:
    static std::vector<ScreenshotCase>& cases();
    static bool add(const QString& name, std::function<QWidget*(const ScreenshotVariant&)> build,
                    std::function<void(QWidget*, const ScreenshotVariant&)> check = {});
    // Declares widgets (by object name) of the screen `name` that show new data at each build: the switch
    // check lets them differ.
    static bool varies(const QString& name, const QStringList& widgets);
    static QStringList varying(const QString& name);
};

#define ZELK_SCREENSHOT_CONCAT2(a, b) a##b
#define ZELK_SCREENSHOT_CONCAT(a, b) ZELK_SCREENSHOT_CONCAT2(a, b)
// ZELK_SCREENSHOT("name", build) or ZELK_SCREENSHOT("name", build, check), at file scope.
#define ZELK_SCREENSHOT(...)                                                                                 \
    static const bool ZELK_SCREENSHOT_CONCAT(zelkScreenshot, __LINE__) = ScreenshotRegistry::add(__VA_ARGS__)
