// The screenshot tool: renders every registered screen in light and dark,
// French and English, into <build>/screenshots/, and runs each screen's
// checks. Run one screen with --gtest_filter=*<name>*.
#include "core/providers/provider_container.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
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
            ThemeSwitch::apply(AppTheme::theme(dark));
            ScreenshotApp::prepare(variant);
            std::unique_ptr<QWidget> widget(screen->build(variant));
            ASSERT_NE(widget, nullptr);
            widget->resize(screen->size);
            widget->show();
            QTest::qWait(50);
            const QImage image = widget->grab().toImage();
            ASSERT_EQ(image.size(), screen->size);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(outputFolder(), name, variant.suffix());
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            if (screen->check)
                screen->check(widget.get(), variant);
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
