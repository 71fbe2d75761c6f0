/*
 * Covers how the app language is chosen, changed and remembered. The stored language code feeds
 * localizationProvider, whose value in turn decides the texts in localizationsProvider. State
 * lives in the current container while the preferences double outlives it, so replacing the
 * container imitates a new start of the app. The last test builds a notifier directly, to count
 * and break its reminder callback.
 */
#include "core/localization/localization_notifier.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {
class LocalizationNotifierTest : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    // Starts the app again: a new container reads the stored choice afresh.
    ProviderContainer& restart()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        return ProviderContainer::current();
    }

    // Initialised while the fixture is constructed, before SetUp runs, so the first container
    // already finds the doubles in place.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(LocalizationNotifierTest, TheStoredCodeDecidesAndAnythingElseIsFrench)
{
    const struct {
        // No stored value and an empty stored string are separate cases: nullopt leaves the key
        // out, "" writes it.
        std::optional<const char*> stored;
        AppLanguage language;
    } cases[] = {{std::nullopt, AppLanguage::french},
                 {"en", AppLanguage::english},
                 {"fr", AppLanguage::french},
                 {"de", AppLanguage::french},
                 {"", AppLanguage::french}};
    for (const auto& c : cases) {
        // Without this, the code of an earlier row could remain for a row that stores nothing.
        platform->preferences->values.clear();
        if (c.stored)
            platform->preferences->values.insert(QStringLiteral("language_code"),
                                                 QString::fromLatin1(*c.stored));
        // A container keeps the state it has read, so each row needs a new one to see its own
        // code.
        EXPECT_EQ(restart().read(localizationProvider), c.language) << c.stored.value_or("(none)");
    }
}

TEST_F(LocalizationNotifierTest, AChangeAppliesAtOnceIsStoredAndChangesTheTexts)
{
    ProviderContainer& container = ProviderContainer::current();
    // Read once before the change, so the later "Skip" proves that a text object already handed
    // out is replaced.
    EXPECT_EQ(container.read(localizationsProvider).skip(), QStringLiteral("Passer"));
    QList<AppLanguage> heard;
    // Held in a named variable to keep the listener registered until the test ends.
    const Subscription subscription =
        container.listen(localizationProvider, [&](AppLanguage, AppLanguage next) { heard.append(next); });

    runTask(container.notifier(localizationProvider)->setLanguage(AppLanguage::english));
    EXPECT_EQ(heard, QList<AppLanguage>{AppLanguage::english});
    EXPECT_EQ(container.read(localizationsProvider).skip(), QStringLiteral("Skip"));
    EXPECT_EQ(platform->preferences->values.value(QStringLiteral("language_code")), QStringLiteral("en"));

    // The new container has no state of its own, so English can come only from the stored code.
    EXPECT_EQ(restart().read(localizationProvider), AppLanguage::english);
}

TEST_F(LocalizationNotifierTest, RemindersAreRescheduledOnlyWhileSignedIn)
{
    int resyncs = 0;
    bool failing = false;
    // The callback holds references to resyncs and failing, so both are declared first and outlive
    // the notifier.
    LocalizationNotifier notifier([&]() -> QCoro::Task<void> {
        ++resyncs;
        if (failing)
            throw std::runtime_error("reminders unreachable");
        // Makes the lambda a coroutine, so the exception travels in the task instead of leaving
        // the call itself.
        co_return;
    });

    runTask(notifier.setLanguage(AppLanguage::english));
    EXPECT_EQ(resyncs, 0);
    EXPECT_EQ(platform->preferences->values.value(QStringLiteral("language_code")), QStringLiteral("en"));

    platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    runTask(notifier.setLanguage(AppLanguage::french));
    EXPECT_EQ(resyncs, 1);

    failing = true;
    EXPECT_NO_THROW(runTask(notifier.setLanguage(AppLanguage::english)));
    // The counter rises before the throw, so 2 shows the callback was tried and its error was
    // swallowed by setLanguage.
    EXPECT_EQ(resyncs, 2);
    EXPECT_EQ(notifier.state(), AppLanguage::english);
    EXPECT_EQ(platform->preferences->values.value(QStringLiteral("language_code")), QStringLiteral("en"));
}
