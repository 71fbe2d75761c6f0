/*
 * Checks that the language and theme held by the provider container reach the whole running
 * application. Each test makes a MainApp on a new container, changes a setting through its
 * notifier with runTask, and reads state that belongs to the process: the default QLocale, the
 * application palette and Qt's translations. The container and the platform must be in place
 * before MainApp is built.
 */
#include "app/main_app.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/desktop_appearance.h"
#include "core/platform/platform_registry.h"
#include "core/providers/theme_mode_notifier.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// A label that reads its text from the tables, as every screen does.
class SkipLabel : public QLabel {
  public:
    explicit SkipLabel(QWidget* parent) : QLabel(parent) { retranslate(); }

  protected:
    // Qt sends LanguageChange to widgets when the installed translators change. Without this
    // handler the label would keep the text its constructor set.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QLabel::changeEvent(event);
    }

  private:
    void retranslate() { setText(ProviderContainer::current().read(localizationsProvider).skip()); }
};

// The platform double is a member, so it is installed before SetUp makes the container; a MainApp
// local to a test is destroyed before TearDown clears it.
class RootPreferencesTest : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(RootPreferencesTest, ALanguageSwitchRedrawsTheAppInTheNewLanguage)
{
    MainApp app;
    auto* label = new SkipLabel(&app);
    app.show();
    EXPECT_EQ(label->text(), QStringLiteral("Passer"));
    EXPECT_EQ(QLocale().language(), QLocale::French);

    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    // The change event for the widgets may still be queued, so the queue is run before the label
    // is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("Skip"));
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(platform->preferences->values.value(QStringLiteral("language_code")), QStringLiteral("en"));
}

TEST_F(RootPreferencesTest, TheThemeModeSetsTheAppsPalette)
{
    MainApp app;
    // No theme has been set yet, so dark is the starting state. Setting light first gives toggle()
    // a known state to turn back to dark.
    EXPECT_TRUE(AppTheme::isDark(QApplication::palette()));
    auto notifier = ProviderContainer::current().notifier(themeModeProvider);
    runTask(notifier->setTheme(ThemeMode::light));
    EXPECT_FALSE(AppTheme::isDark(QApplication::palette()));
    runTask(notifier->toggle());
    EXPECT_TRUE(AppTheme::isDark(QApplication::palette()));
}

namespace {
// A desktop whose light or dark choice the test sets.
class SwitchedAppearance : public DesktopAppearance {
  public:
    std::optional<bool> prefersDark() const override { return dark; }
    // The value is stored before the notification, so a listener that calls prefersDark() while
    // being notified gets the new one.
    void set(std::optional<bool> next)
    {
        dark = next;
        notifyChanged();
    }
    std::optional<bool> dark = false;
};
} // namespace

TEST_F(RootPreferencesTest, FollowingTheSystemFollowsTheDesktopWhileTheAppRuns)
{
    auto appearance = std::make_shared<SwitchedAppearance>();
    // Takes the test platform's registry and swaps in just the appearance. It is installed before
    // MainApp is built, and the test keeps the shared pointer to switch the desktop later.
    PlatformRegistry registry = platform->registry();
    registry.appearance = appearance;
    Platform::install(registry);
    MainApp app;
    auto notifier = ProviderContainer::current().notifier(themeModeProvider);
    runTask(notifier->setTheme(ThemeMode::system));
    // The desktop starts as light while the app itself starts dark, so a light palette shows that
    // the system mode took effect.
    EXPECT_FALSE(AppTheme::isDark(QApplication::palette()));

    appearance->set(true);
    EXPECT_TRUE(AppTheme::isDark(QApplication::palette()));
    appearance->set(false);
    EXPECT_FALSE(AppTheme::isDark(QApplication::palette()));

    // A theme the user chose stays whatever the desktop does.
    runTask(notifier->setTheme(ThemeMode::light));
    // The desktop was last set to light, so this is a real change that a mode still following it
    // would act on.
    appearance->set(true);
    EXPECT_FALSE(AppTheme::isDark(QApplication::palette()));
}

TEST_F(RootPreferencesTest, QtsOwnTextsFollowTheLanguage)
{
    // A new box for each call takes its text from the translators installed at that moment, with
    // no event needed to refresh an older widget.
    const auto cancel = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    MainApp app;
    EXPECT_EQ(cancel(), QStringLiteral("Annuler"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));

    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    // translate() returns the source text when no translator has an entry, so getting the English
    // string back shows that the French one no longer applies.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}
