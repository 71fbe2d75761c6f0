// The screenshot tool: renders every registered screen in light and dark,
// French and English, into <build>/screenshots/, runs each screen's own
// checks, then the checks of every screen (capture, text, markup, theme, dark-stroke, layout) at
// the window's default size; switches to the other theme with the screen open
// (<screen>-switched-<theme>-<lang>.png: the theme check, and the switch check
// against the image built in that theme); switches back and runs the checks
// again at the window's minimum, 960 × 640 (<screen>-<theme>-<lang>-min.png).
// Run one screen with --gtest_filter=*<name>*.
#include "core/providers/provider_container.h"
#include "screenshots/checks/capture_check.h"
#include "screenshots/checks/layout_check.h"
#include "screenshots/checks/markup_check.h"
#include "screenshots/checks/switch_check.h"
#include "screenshots/checks/text_check.h"
#include "screenshots/checks/theme_check.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "ui/kit/desktop_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
const QSize kMinimumSize(960, 640);

std::vector<std::string> screenNames()
{
    std::vector<std::string> names;
    for (const ScreenshotCase& c : ScreenshotRegistry::cases())
        names.push_back(c.name.toStdString());
    return names;
}

QString outputFolder()
{
    const QString folder = QStringLiteral(ZELK_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

void report(const char* kind, const QString& file, const QList<ScreenFinding>& findings)
{
    for (const ScreenFinding& finding : findings)
        ADD_FAILURE() << kind << " check, " << QFileInfo(file).fileName().toStdString() << ", "
                      << finding.widget.toStdString() << ": " << finding.reason.toStdString();
}

// Grabs the screen as it stands. With `freshBackdrops`, its sheets first picture the window below them anew:
// a sheet's backdrop is the window as it was when the sheet opened, often before the screen loaded what it
// shows.
QImage grabScreen(QWidget* widget, bool freshBackdrops)
{
    if (freshBackdrops)
        for (ZelkSheet* sheet : widget->findChildren<ZelkSheet*>())
            sheet->refreshBackdrop();
    // What the screen did last may leave work to the event loop's next round (the widgets it just added to
    // a shown page show then), and a layout pass may ask for another (a row that changes direction with its
    // width): a few rounds, to settle.
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return widget->grab().toImage();
}

// The screen once it stopped changing: what it loads or lays out after it was shown (a fetch that fails, a
// logo) comes in a few frames. Grabbed until two grabs some frames apart are the same to the switch check,
// for at most half a second.
QImage settledScreen(const QString& name, QWidget* widget, bool freshBackdrops)
{
    QImage image = grabScreen(widget, freshBackdrops);
    for (int frame = 0; frame < 10; ++frame) {
        QTest::qWait(40);
        QImage next = grabScreen(widget, freshBackdrops);
        const bool same = switchFindings(image, next, widget, ScreenshotRegistry::varying(name)).isEmpty();
        image = std::move(next);
        if (same)
            break;
    }
    return image;
}

// Saves the image of the screen, runs the checks of every screen on it and gives it back.
QImage captureAndCheck(const QString& name, QWidget* widget, QSize size, const ScreenshotVariant& variant,
                       const QString& file, const QImage& image)
{
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    const RenderedScreen screen{name, widget, image, size, variant.dark, variant.french};
    const QList<QWidget*> widgets = shownWidgets(widget);
    const struct {
        const char* kind;
        QList<ScreenFinding> findings;
    } checks[] = {{"capture", captureFindings(screen, widgets)}, {"text", textFindings(screen, widgets)},
                  {"text", markupFindings(screen, widgets)},     {"theme", themeFindings(screen, widgets)},
                  {"dark-stroke", darkStrokeFindings(screen)},   {"layout", layoutFindings(screen, widgets)}};
    for (const auto& check : checks)
        report(check.kind, file, check.findings);
    return image;
}

// Switches the theme with the screen open, as the profile's setting does, and runs the theme check on what
// the screen then shows, saved as <screen>-switched-<theme>-<lang>.png after the theme switched to; gives
// the image.
QImage switchAndCheck(const QString& name, QWidget* widget, QSize size, const ScreenshotVariant& variant)
{
    const ScreenshotVariant switched{!variant.dark, variant.french};
    ScreenshotApp::switchTheme(switched.dark);
    // The switch shows in the next frames, with no help: the sheets take their backdrops again themselves.
    const QImage image = settledScreen(name, widget, false);
    const QString file = QStringLiteral("%1/%2-switched-%3.png").arg(outputFolder(), name, switched.suffix());
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    const RenderedScreen screen{name, widget, image, size, switched.dark, switched.french};
    report("theme", file, themeFindings(screen, shownWidgets(widget)));
    report("dark-stroke", file, darkStrokeFindings(screen));
    return image;
}

class Screenshots : public testing::TestWithParam<std::string> {};

TEST_P(Screenshots, RendersInBothThemesAndLanguages)
{
    const QString name = QString::fromStdString(GetParam());
    const ScreenshotCase* screen = nullptr;
    for (const ScreenshotCase& c : ScreenshotRegistry::cases())
        if (c.name == name)
            screen = &c;
    ASSERT_NE(screen, nullptr);
    // By variant, the images at the default size built in its theme and switched to it: the two are
    // compared once both exist, on the screen shown at that moment.
    QHash<QString, QImage> built;
    QHash<QString, QImage> switched;
    const auto compare = [&](const QString& suffix, QWidget* shown) {
        report("switch", QStringLiteral("%1-switched-%2.png").arg(name, suffix),
               switchFindings(built.value(suffix), switched.value(suffix), shown,
                              ScreenshotRegistry::varying(name)));
    };
    for (const bool dark : {false, true}) {
        for (const bool french : {true, false}) {
            const ScreenshotVariant variant{dark, french};
            SCOPED_TRACE(variant.suffix().toStdString());
            auto platform = TestPlatform::install();
            Motion::setReduced(true); // still frames: no shimmer band, entrances at their end
            installDesktopStyle();    // as the window does at start, whichever screen comes first
            ThemeSwitch::apply(AppTheme::theme(dark));
            ScreenshotApp::prepare(variant);
            std::unique_ptr<QWidget> widget(screen->build(variant));
            ASSERT_NE(widget, nullptr);
            widget->resize(screen->size);
            widget->show();
            // Active at once, as the app's window is: what the screen does next moves the focus for real.
            QApplication::setActiveWindow(widget.get());
            QTest::qWait(50);
            // The screen reaches the state its name says before it is captured.
            if (screen->check)
                screen->check(widget.get(), variant);
            const QString file = QStringLiteral("%1/%2-%3").arg(outputFolder(), name, variant.suffix());
            built.insert(variant.suffix(), captureAndCheck(name, widget.get(), screen->size, variant,
                                                           file + QStringLiteral(".png"),
                                                           settledScreen(name, widget.get(), true)));
            if (switched.contains(variant.suffix()))
                compare(variant.suffix(), widget.get());
            const ScreenshotVariant other{!dark, french};
            switched.insert(other.suffix(), switchAndCheck(name, widget.get(), screen->size, variant));
            if (built.contains(other.suffix()))
                compare(other.suffix(), widget.get());
            // Back in the variant's theme, at the window's minimum.
            ScreenshotApp::switchTheme(dark);
            widget->resize(kMinimumSize);
            captureAndCheck(name, widget.get(), kMinimumSize, variant, file + QStringLiteral("-min.png"),
                            settledScreen(name, widget.get(), true));
            widget.reset();
            ProviderContainer::setCurrent(nullptr);
            // What the screen left waiting ends with it, before the next one starts.
            QCoreApplication::sendPostedEvents();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshots, testing::ValuesIn(screenNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             for (char& c : id)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return id;
                         });
} // namespace
