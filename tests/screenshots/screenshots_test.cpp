// The screenshot tool: renders every registered screen in light and dark,
// French and English, into <build>/screenshots/, runs each screen's own
// checks, then the checks of every screen (capture, text, theme, layout) at
// the window's default size and again at its minimum, 960 × 640 (saved as
// <screen>-<theme>-<lang>-min.png), then once more after a switch to the
// other theme with the screen open (the theme check alone, on
// <screen>-switched-<theme>-<lang>.png). Run one screen with --gtest_filter=*<name>*.
#include "core/providers/provider_container.h"
#include "screenshots/checks/capture_check.h"
#include "screenshots/checks/layout_check.h"
#include "screenshots/checks/markup_check.h"
#include "screenshots/checks/text_check.h"
#include "screenshots/checks/theme_check.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "ui/kit/desktop_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// Grabs the screen as it stands, saves it, and runs the checks of every screen on it.
void captureAndCheck(const QString& name, QWidget* widget, QSize size, const ScreenshotVariant& variant,
                     const QString& file)
{
    // What the screen did last may leave work to the event loop's next round (the widgets it just added to
    // a shown page show then), and a layout pass may ask for another (a row that changes direction with its
    // width): a few rounds, to settle.
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    const QImage image = widget->grab().toImage();
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    const RenderedScreen screen{name, widget, image, size, variant.dark, variant.french};
    const QList<QWidget*> widgets = shownWidgets(widget);
    const struct {
        const char* kind;
        QList<ScreenFinding> findings;
    } checks[] = {{"capture", captureFindings(screen, widgets)},
                  {"text", textFindings(screen, widgets)},
                  {"text", markupFindings(screen, widgets)},
                  {"theme", themeFindings(screen, widgets)},
                  {"layout", layoutFindings(screen, widgets)}};
    for (const auto& check : checks)
        for (const ScreenFinding& finding : check.findings)
            ADD_FAILURE() << check.kind << " check, " << QFileInfo(file).fileName().toStdString() << ", "
                          << finding.widget.toStdString() << ": " << finding.reason.toStdString();
}

// Switches the theme with the screen open, as the profile's setting does, and runs the theme check on what
// the screen then shows, saved as <screen>-switched-<theme>-<lang>.png after the theme switched to.
void switchAndCheck(const QString& name, QWidget* widget, QSize size, const ScreenshotVariant& variant)
{
    const ScreenshotVariant switched{!variant.dark, variant.french};
    ScreenshotApp::switchTheme(switched.dark);
    widget->resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage image = widget->grab().toImage();
    const QString file = QStringLiteral("%1/%2-switched-%3.png").arg(outputFolder(), name, switched.suffix());
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    const RenderedScreen screen{name, widget, image, size, switched.dark, switched.french};
    for (const ScreenFinding& finding : themeFindings(screen, shownWidgets(widget)))
        ADD_FAILURE() << "theme check, " << QFileInfo(file).fileName().toStdString() << ", "
                      << finding.widget.toStdString() << ": " << finding.reason.toStdString();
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
            QTest::qWait(50);
            // The screen reaches the state its name says before it is captured.
            if (screen->check)
                screen->check(widget.get(), variant);
            const QString file = QStringLiteral("%1/%2-%3").arg(outputFolder(), name, variant.suffix());
            captureAndCheck(name, widget.get(), screen->size, variant, file + QStringLiteral(".png"));
            widget->resize(kMinimumSize);
            captureAndCheck(name, widget.get(), kMinimumSize, variant, file + QStringLiteral("-min.png"));
            switchAndCheck(name, widget.get(), screen->size, variant);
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
