// The subscription display kit, built from values.
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The optional custom name decides what is built: without it a whole category, with it a group
// split out by its description.
DetectedSubscription subscription(SubscriptionStatus status, const QString& categoryName,
                                  std::optional<QString> customName = std::nullopt)
{
    DetectedSubscription s;
    s.key = customName ? QStringLiteral("c7:netflix") : QStringLiteral("c7");
    s.category.id = 7;
    // One name for both languages, so the name shown does not depend on the language a test picks.
    s.category.value = {{QStringLiteral("fr"), categoryName}, {QStringLiteral("en"), categoryName}};
    s.category.type = QStringLiteral("expense");
    s.category.isGlobal = false;
    s.customName = customName;
    SubscriptionPayment payment;
    payment.id = 1;
    payment.categoryId = 7;
    payment.date = QDateTime(QDate(2026, 11, 20), QTime(10, 0));
    payment.amount = 15000;
    payment.description = customName;
    s.payments = {payment};
    s.status = status;
    // These values give the pill texts expected below, such as "3 d late" and "Dans 12 j".
    s.daysUntil = status == SubscriptionStatus::late ? -3 : 12;
    s.nextDate = QDate(2026, 12, 20);
    s.estimate = 15000;
    s.devise = QStringLiteral("MGA");
    // Several amounts, because a card with just one shows no bars.
    s.recentAmounts = {12000, 12500, 15000};
    return s;
}

// Motion and the current container are process-wide, so each test sets them up and puts them back.
// The platform double is a member with an initializer and is therefore installed before SetUp
// runs.
class SubscriptionWidgets : public testing::Test {
  protected:
    void SetUp() override
    {
        Motion::setReduced(true);
        pointAt(QStringLiteral("http://127.0.0.1:9"));
        // A fresh container for each test, so a hidden-amounts setting changed in one cannot leak
        // into the next.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override
    {
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

// Heights are fractions of the tallest bar, but not in plain proportion: 90 beside 100 is drawn at
// about 0.66 instead of 0.9, which makes small differences visible. Equal amounts are all full
// height.
TEST_F(SubscriptionWidgets, BarHeightsKeepTheLargestFullAndTheSmallestVisible)
{
    const struct {
        QList<double> values;
        QList<double> ratios;
    } cases[] = {
        {{10, 10, 10}, {1, 1, 1}},
        {{90, 100}, {0.6596, 1}},
        {{12000, 12500, 15000}, {0.5, 0.5833, 1}},
        {{0, 0}, {0.15, 0.15}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.size());
        const QList<double> ratios = AmountBars::ratios(c.values);
        // Sizes must agree before the loop reads both lists by the same index.
        ASSERT_EQ(ratios.size(), c.ratios.size());
        for (qsizetype i = 0; i < ratios.size(); ++i)
            EXPECT_NEAR(ratios[i], c.ratios[i], 0.001);
    }
    // With nothing to draw, the widget still keeps its full height.
    AmountBars empty({.values = {}, .maxHeight = 72});
    EXPECT_EQ(empty.height(), 72);
    // One label for two bars cannot be matched up, so no labels are shown.
    AmountBars unlabelled({.values = {1, 2}, .labels = {QStringLiteral("janv")}});
    EXPECT_FALSE(unlabelled.hasLabels());
}

TEST_F(SubscriptionWidgets, CardShowsNameAmountPillAndBarsOnlyWithSeveralAmounts)
{
    SubscriptionCard card(
        {.subscription = subscription(SubscriptionStatus::upcoming, QStringLiteral("Spotify")),
         .languageCode = QStringLiteral("fr")});
    EXPECT_EQ(card.nameText(), QStringLiteral("Spotify"));
    EXPECT_EQ(card.amountText(), QStringLiteral("≈ 15 000 MGA"));
    EXPECT_EQ(card.pill()->text(), QStringLiteral("Dans 12 j"));
    EXPECT_EQ(card.pill()->color(), QColor(0xFF0A66C2));
    // Three recent amounts and bars left on by default, so the bars exist.
    ASSERT_NE(card.bars(), nullptr);
    EXPECT_FALSE(card.isDimmed());

    DetectedSubscription single = subscription(SubscriptionStatus::upcoming, QStringLiteral("Spotify"));
    // A lone amount has nothing to be compared with, so the card creates no bars.
    single.recentAmounts = {15000};
    EXPECT_EQ(SubscriptionCard({.subscription = single}).bars(), nullptr);
    // The caller's choice wins even though this subscription has three amounts.
    EXPECT_EQ(
        SubscriptionCard({.subscription = subscription(SubscriptionStatus::upcoming, QStringLiteral("S")),
                          .showBars = false})
            .bars(),
        nullptr);
}

TEST_F(SubscriptionWidgets, ALongNameIsCutToTheCardWithItsWholeTextUnderThePointer)
{
    // Home's cards are 148 px wide and their name keeps to one line.
    const QString whole = QStringLiteral("Abonnement Spotify Famille");
    SubscriptionCard card({.subscription = subscription(SubscriptionStatus::late, whole),
                           .languageCode = QStringLiteral("fr"),
                           .width = 148,
                           .showBars = false});
    card.resize(148, 150);
    // The cut depends on the real width of the label, so the card is shown and its events are
    // processed before the text is read.
    card.show();
    QApplication::processEvents();
    auto* name = card.findChild<DeskLabel*>(QStringLiteral("subscriptionName"));
    ASSERT_NE(name, nullptr);
    // The label shows a shortened text while both tooltips keep the whole name.
    EXPECT_NE(name->shownText(), whole);
    EXPECT_EQ(name->toolTip(), whole);
    EXPECT_EQ(card.toolTip(), whole);
}

// There are two separate ways to hide amounts: the app-wide setting and the caller's option.
// Either one is enough, and the pill tells only days, so it stays readable.
TEST_F(SubscriptionWidgets, AmountsAreMaskedByTheSettingOrTheCallerButNotThePill)
{
    SubscriptionCard card({.subscription = subscription(SubscriptionStatus::late, QStringLiteral("VPS")),
                           .languageCode = QStringLiteral("en")});
    SubscriptionCard masked({.subscription = subscription(SubscriptionStatus::late, QStringLiteral("VPS")),
                             .languageCode = QStringLiteral("en"),
                             .maskAmounts = true});
    EXPECT_EQ(masked.amountText(), kAmountMask);
    // Changes the setting after both cards are built, so the existing card has to follow it. The
    // notifier's work is run through runTask before the checks.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    EXPECT_EQ(card.amountText(), kAmountMask);
    EXPECT_EQ(card.pill()->text(), QStringLiteral("3 d late"));
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(false));
    EXPECT_EQ(card.amountText(), QStringLiteral("≈ 15 000 MGA"));
    // Turning the setting off does not lift the mask the caller asked for.
    EXPECT_EQ(masked.amountText(), kAmountMask);
}

TEST_F(SubscriptionWidgets, InactiveCardsAreDimmedWithAGreyPill)
{
    // The status alone dims the card and turns the pill grey.
    SubscriptionCard card(
        {.subscription = subscription(SubscriptionStatus::inactive, QStringLiteral("VPS"))});
    EXPECT_TRUE(card.isDimmed());
    EXPECT_EQ(card.pill()->color(), QColor(0xFF8E8E93));
}

TEST_F(SubscriptionWidgets, AGroupNamedAfterABrandShowsItsMarkUntilTheCategoryHasAPhoto)
{
    // The category is the neutral "Divers", so the brand can only be recognised from the custom
    // name.
    const DetectedSubscription group =
        subscription(SubscriptionStatus::upcoming, QStringLiteral("Divers"), QStringLiteral("Netflix"));
    const CategoryVisual brand = subscriptionVisual(group);
    EXPECT_TRUE(brand.logoAsset.has_value());
    // The visual still carries the category's id, although its mark comes from the brand.
    EXPECT_EQ(brand.categoryId, std::optional<qint64>(7));

    DetectedSubscription withPhoto = group;
    withPhoto.category.photoUrl = QStringLiteral("/uploads/categories/7.png");
    const CategoryVisual photo = subscriptionVisual(withPhoto);
    // The tile draws the photo over anything else.
    EXPECT_TRUE(photo.photoUrl.has_value());

    // A whole category keeps its own visual.
    const DetectedSubscription whole = subscription(SubscriptionStatus::upcoming, QStringLiteral("Divers"));
    // Without a custom name only "Divers" is left, which matches no brand, so there is no logo.
    EXPECT_FALSE(subscriptionVisual(whole).logoAsset.has_value());
    SubscriptionLogo logo(group, 28);
    // The second argument is the side of a square, in pixels.
    EXPECT_EQ(logo.size(), QSize(28, 28));
}
