// The home dashboard's app-lock invitation over the real lock service, an
// in-memory secure store and preferences, and a fake clock.
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_service.h"
#include "features/security/widgets/app_lock_promo_banner.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"

#include <QCoro/QCoroTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Reads of the lock's digest take a while, to see the banner while the lock state is unknown.
class SlowLockStorage : public MemorySecureStorage {
  public:
    // The 300 ms keep the lock state unknown long enough for a test to look at the banner in
    // between. Other keys are read at once.
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        if (key == QStringLiteral("applock_hash"))
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        co_return co_await MemorySecureStorage::read(key);
    }
};

class AppLockPromoBannerTest : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    // The banner has both a parent and a unique_ptr. That works because the pointer is local to
    // the test and goes first, which takes the banner out of the window's children before the host
    // is destroyed.
    std::unique_ptr<AppLockPromoBanner> make()
    {
        auto banner = std::make_unique<AppLockPromoBanner>(&host.window);
        banner->resize(700, 80);
        banner->show();
        return banner;
    }
    // Waits until the lock state is known, then gives the banner a few turns of the event loop to
    // follow it. A failed assertion leaves only this helper, not the test.
    void settle()
    {
        auto& container = ProviderContainer::current();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !container.read(appLockEnabledProvider).isLoading(); }, 5000));
        QTest::qWait(10);
    }

    LayerHost host;
};
} // namespace

TEST_F(AppLockPromoBannerTest, ShowsOnlyOnceTheLockIsKnownToBeOff)
{
    auto storage = std::make_shared<SlowLockStorage>();
    // The store is replaced after the host was built, so the registry is installed again, and
    // before the banner first asks for the lock state.
    host.platform->secureStorage = storage;
    Platform::install(host.platform->registry());
    auto banner = make();
    // Never while the lock state is read: no flash for a user who has a lock.
    EXPECT_FALSE(banner->isCardShown());
    // A hidden card must also take no room, or the dashboard would show a gap.
    EXPECT_EQ(banner->sizeHint().height(), 0);
    settle();
    EXPECT_TRUE(banner->isCardShown());
    EXPECT_EQ(banner->titleLabel()->text(), QStringLiteral("Protégez Zelk avec un code"));
    EXPECT_EQ(banner->enableButton()->text(), QStringLiteral("Activer"));

    // A lock set anywhere hides it.
    runTask(AppLockService::instance().setPasscode(QStringLiteral("482913"), AppLockMethod::Pin));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->isCardShown(); }, 5000));

    // A banner built while the lock is on starts hidden, unlike the first one, which had to react
    // to a change.
    auto another = make();
    settle();
    EXPECT_FALSE(another->isCardShown());

    // And switching it off brings it back.
    runTask(AppLockService::instance().disable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return another->isCardShown(); }, 5000));
}

TEST_F(AppLockPromoBannerTest, OffersABiometricOnlyWhereTheComputerHasOne)
{
    const struct {
        bool available;
        const char* text;
    } cases[] = {{false, "Verrouillez l'app avec un code"},
                 {true, "Verrouillez l'app avec un code ou Face ID"}};
    for (const auto& c : cases) {
        // A new container on each pass keeps answers cached for the previous row's biometrics out
        // of this one.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        auto biometrics = std::make_shared<FakeBiometrics>();
        biometrics->available = c.available;
        // Both rows list a face reader, so availability alone decides whether the text mentions
        // it.
        biometrics->kinds = {BiometricKind::Face};
        host.platform->biometrics = biometrics;
        Platform::install(host.platform->registry());
        auto banner = make();
        settle();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return banner->textLabel()->text() == QString::fromUtf8(c.text); }, 5000))
            << banner->textLabel()->text().toStdString();
    }
}

TEST_F(AppLockPromoBannerTest, LaterHidesItForFourteenDaysWhateverBannerIsBuilt)
{
    auto banner = make();
    settle();
    ASSERT_TRUE(banner->isCardShown());
    // The fake clock stands still between this line and the click, so the stored end can be
    // compared to the millisecond.
    const QDateTime dismissedAt = host.platform->clock->now();
    QTest::mouseClick(banner->laterButton(), Qt::LeftButton);
    EXPECT_FALSE(banner->isCardShown());
    EXPECT_EQ(host.platform->preferences->getInt(AppLockPromoBanner::kSnoozedUntilKey),
              dismissedAt.toMSecsSinceEpoch() + qint64(14) * 24 * 3600 * 1000);

    // A new dashboard, a new session, a restart: the same preference decides.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // One millisecond before the end the banner is still away; at the exact end, after the advance
    // by 1 below, it is back.
    host.platform->clock->advance(qint64(14) * 24 * 3600 * 1000 - 1);
    auto stillSnoozed = make();
    settle();
    EXPECT_FALSE(stillSnoozed->isCardShown());
    // Tells apart the two reasons for a hidden card: this one is snoozed, not hidden by a lock.
    EXPECT_TRUE(stillSnoozed->isSnoozed());

    host.platform->clock->advance(1);
    auto back = make();
    settle();
    EXPECT_TRUE(back->isCardShown());
}

TEST_F(AppLockPromoBannerTest, EnableOpensTheCodeSetUpAsAFullPage)
{
    auto banner = make();
    settle();
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    // Compared as a difference, since the router may already hold pages.
    const qsizetype pages = router->pages().size();
    banner->enableButton()->click();
    // A double click must open one page only. The short wait further down gives a second page time
    // to arrive before the count is checked again.
    banner->enableButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router->pages().size() == pages + 1; }, 5000));
    EXPECT_EQ(router->topRouteName(), QStringLiteral("settings-page"));
    QTest::qWait(20);
    EXPECT_EQ(router->pages().size(), pages + 1);
}
