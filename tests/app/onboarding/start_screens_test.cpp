#include "app/onboarding/language_selection_screen.h"
#include "app/onboarding/onboarding_screen.h"
#include "app/router/router.h"
#include "core/localization/localization_notifier.h"
#include "support/platform_doubles.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
RouteDefinition route(const QString& path)
{
    RouteDefinition definition;
    definition.path = path;
    definition.name = path;
    definition.builder = [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; };
    return definition;
}

class StartScreens : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    Router router{{route("/splash"), route("/auth"), route("/onboarding"), route("/language-selection")},
                  QStringLiteral("/language-selection")};
};
} // namespace

TEST_F(StartScreens, TheLanguageChoiceTakesEffectOnlyOnContinue)
{
    LanguageSelectionScreen screen(router);
    EXPECT_FALSE(screen.continueButton()->isEnabled());
    QTest::mouseClick(screen.card(AppLanguage::english), Qt::LeftButton);
    EXPECT_TRUE(screen.continueButton()->isEnabled());
    EXPECT_EQ(screen.continueButton()->text(), QStringLiteral("Continuer"));
    EXPECT_EQ(ProviderContainer::current().read(localizationProvider), AppLanguage::french);

    QTest::mouseClick(screen.continueButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router.location() == Router::kSplashLocation; }, 2000));
    EXPECT_EQ(ProviderContainer::current().read(localizationProvider), AppLanguage::english);
    EXPECT_EQ(platform->preferences->values.value(LocalizationNotifier::kLanguageKey).toString(), "en");
}

TEST_F(StartScreens, OnboardingLeadsToSignIn)
{
    {
        OnboardingScreen screen(router);
        EXPECT_EQ(screen.nextButton()->text(), QStringLiteral("Suivant"));
        QTest::mouseClick(screen.nextButton(), Qt::LeftButton);
        EXPECT_EQ(screen.currentIndex(), 1);
        screen.setCurrentIndex(2); // as a swipe
        EXPECT_EQ(screen.nextButton()->text(), QStringLiteral("Commencer"));
        EXPECT_EQ(router.location(), QStringLiteral("/language-selection"));
        QTest::mouseClick(screen.nextButton(), Qt::LeftButton);
        EXPECT_EQ(router.location(), QStringLiteral("/auth"));
    }
    router.go(QStringLiteral("/onboarding"));
    OnboardingScreen screen(router);
    QTest::mouseClick(screen.skipButton(), Qt::LeftButton);
    EXPECT_EQ(router.location(), QStringLiteral("/auth"));
}
