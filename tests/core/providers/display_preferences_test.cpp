/*
 * Checks that the theme and the hidden amounts are read from the stored preferences at creation
 * and written back on change. A restart is played by swapping the current provider container while
 * the platform double with its stored values stays in place. The expected values therefore come
 * from storage and not from a notifier still in memory.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/theme_mode_notifier.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {
class DisplayPreferencesTest : public testing::Test {
  protected:
    void SetUp() override { restart(); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    // Providers are created anew in the fresh container and must read their stored values again. A
    // reference taken from current() before the call may dangle afterwards.
    ProviderContainer& restart()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        return ProviderContainer::current();
    }
    QVariant pref(const char* key) const
    {
        return platform->preferences->values.value(QString::fromLatin1(key));
    }

    // Initialised before SetUp runs, so the first container already finds the test preferences.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(DisplayPreferencesTest, FirstStartIsDarkWithAmountsShown)
{
    EXPECT_EQ(ProviderContainer::current().read(themeModeProvider), ThemeMode::dark);
    EXPECT_FALSE(ProviderContainer::current().read(hideAmountsProvider));
}

TEST_F(DisplayPreferencesTest, StoredThemeNamesAndAnythingElseIsDark)
{
    // Names are matched exactly, case included: "Light" falls back to dark just as "sepia" does.
    const struct {
        const char* stored;
        ThemeMode mode;
    } cases[] = {{"light", ThemeMode::light},
                 {"system", ThemeMode::system},
                 {"dark", ThemeMode::dark},
                 {"Light", ThemeMode::dark},
                 {"sepia", ThemeMode::dark}};
    for (const auto& c : cases) {
        // Written straight into the store, past the notifier, so it takes a restart to be seen.
        platform->preferences->values.insert(QStringLiteral("theme_mode"), QString::fromLatin1(c.stored));
        EXPECT_EQ(restart().read(themeModeProvider), c.mode) << c.stored;
    }
}

TEST_F(DisplayPreferencesTest, ToggleGoesToDarkExceptFromDarkAndIsStored)
{
    auto notifier = ProviderContainer::current().notifier(themeModeProvider);
    const struct {
        ThemeMode from;
        ThemeMode to;
        const char* stored;
    } cases[] = {{ThemeMode::system, ThemeMode::dark, "dark"},
                 {ThemeMode::dark, ThemeMode::light, "light"},
                 {ThemeMode::light, ThemeMode::dark, "dark"}};
    for (const auto& c : cases) {
        // runTask completes the coroutine, so the stored value can be checked right after it.
        runTask(notifier->setTheme(c.from));
        runTask(notifier->toggle());
        EXPECT_EQ(notifier->state(), c.to);
        EXPECT_EQ(pref("theme_mode").toString(), QString::fromLatin1(c.stored));
    }
    // Toggling leads to dark or light, so system has to be set directly.
    runTask(notifier->setTheme(ThemeMode::system));
    EXPECT_EQ(pref("theme_mode").toString(), QStringLiteral("system"));
    EXPECT_EQ(restart().read(themeModeProvider), ThemeMode::system);
}

TEST_F(DisplayPreferencesTest, HiddenAmountsStayHiddenAfterARestart)
{
    auto notifier = ProviderContainer::current().notifier(hideAmountsProvider);
    runTask(notifier->toggle());
    EXPECT_TRUE(notifier->state());
    EXPECT_TRUE(restart().read(hideAmountsProvider));

    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(false));
    EXPECT_FALSE(restart().read(hideAmountsProvider));

    // A plain QVariant conversion would turn the text "yes" into true. The expected false shows
    // that such a value does not count as a stored flag.
    platform->preferences->values.insert(QStringLiteral("home_hide_balances"), QStringLiteral("yes"));
    EXPECT_FALSE(restart().read(hideAmountsProvider));
}

TEST(MaskAmount, SixBulletsWhateverTheAmount)
{
    // A fixed width keeps the mask from telling how long the amount is, and even an empty text is
    // masked.
    for (const char* amount : {"0", "1 250 000", "-3,50", ""}) {
        EXPECT_EQ(maskAmount(QString::fromUtf8(amount), true), QStringLiteral("••••••")) << amount;
        EXPECT_EQ(maskAmount(QString::fromUtf8(amount), false), QString::fromUtf8(amount)) << amount;
    }
}
