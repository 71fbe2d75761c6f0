/*
 * Covers the user's subscription choices: their defaults, the copy made when one of them changes,
 * and the record text they are stored as. Reading falls back to defaults member by member, except
 * that a wrongly typed reminders flag resets everything. The reference price has its own stricter
 * reading, which decides whether a price entry is kept.
 */
#include "features/subscriptions/models/subscription_settings.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(SubscriptionSettings, DefaultsTrackNothingAndRemind)
{
    // Three ways of having no usable record: none stored, valid JSON that is not an object, and
    // text that does not parse. All three must equal a default object.
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("[]")),
          std::optional<QString>(QStringLiteral("{oops"))}) {
        const SubscriptionSettings settings = SubscriptionSettings::fromRecordText(text);
        EXPECT_EQ(settings, SubscriptionSettings());
        EXPECT_TRUE(settings.remindersEnabled);
    }
}

TEST(SubscriptionSettings, RecordIsWrittenInItsFixedOrderAndReadsBack)
{
    // The sets are given as {12, 3} but written as [3,12]. A QSet has no fixed order, so the ids
    // must be sorted for equal settings to give equal text.
    const SubscriptionSettings settings = SubscriptionSettings().copyWith(
        QSet<qint64>{12, 3}, QSet<qint64>{5}, QSet<QString>{QStringLiteral("c7:netflix")},
        QMap<QString, ReferencePrice>{{QStringLiteral("c3"), {15.99, QStringLiteral("EUR")}}},
        QMap<QString, SubscriptionCycle>{{QStringLiteral("c3"), SubscriptionCycle::yearly}}, false);
    const QString text = settings.recordText();
    EXPECT_EQ(text,
              QStringLiteral(R"({"tracked":[3,12],"ignored":[5],"ignoredKeys":["c7:netflix"],)"
                             R"("prices":{"c3":{"amount":15.99,"currency":"EUR"}},"cycles":{"c3":"yearly"},)"
                             R"("reminders":false})"));
    EXPECT_EQ(SubscriptionSettings::fromRecordText(text), settings);
}

TEST(SubscriptionSettings, CopyWithKeepsWhatItIsNotGiven)
{
    // Arguments are matched by position, and nullopt means "keep the current value". An empty set
    // is therefore the way to clear a member.
    const SubscriptionSettings base = SubscriptionSettings().copyWith(
        QSet<qint64>{1}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    const SubscriptionSettings changed = base.copyWith(std::nullopt, QSet<qint64>{2});
    EXPECT_EQ(changed.trackedCategoryIds, QSet<qint64>{1});
    EXPECT_EQ(changed.ignoredCategoryIds, QSet<qint64>{2});
    EXPECT_FALSE(changed.remindersEnabled);
    // The copy leaves the object it was made from unchanged.
    EXPECT_TRUE(base.ignoredCategoryIds.isEmpty());
}

TEST(SubscriptionSettings, MalformedMembersFallBackOnTheirOwn)
{
    // A bad "reminders" discards everything, as the record cannot be trusted.
    EXPECT_EQ(SubscriptionSettings::fromRecordText(QStringLiteral(R"({"tracked":[4],"reminders":"yes"})")),
              SubscriptionSettings());

    // Ids keep whole numbers only, so "5", 6.5 and null drop out and {4, 7} remains. Ignored keys
    // are turned into text instead: 2 becomes "2". Of the prices just c1 has a positive numeric
    // amount and a currency. Cycle names must match exactly, so "Monthly" is dropped like "daily".
    // A null reminders flag counts as absent and, unlike "yes", keeps the rest.
    const SubscriptionSettings read = SubscriptionSettings::fromRecordText(QStringLiteral(
        R"({"tracked":[4,"5",6.5,null,7],"ignored":"all","ignoredKeys":["c1",2,true],)"
        R"("prices":{"c1":{"amount":9.99,"currency":"USD"},"c2":{"amount":0,"currency":"EUR"},)"
        R"("c3":{"amount":"5","currency":"EUR"},"c4":{"amount":5},"c5":3},)"
        R"("cycles":{"c1":"weekly","c3":"daily","c4":7,"c5":"Monthly"},"reminders":null})"));
    EXPECT_EQ(read.trackedCategoryIds, (QSet<qint64>{4, 7}));
    EXPECT_TRUE(read.ignoredCategoryIds.isEmpty());
    EXPECT_EQ(read.ignoredKeys,
              (QSet<QString>{QStringLiteral("c1"), QStringLiteral("2"), QStringLiteral("true")}));
    EXPECT_EQ(read.referencePrices.keys(), QStringList{QStringLiteral("c1")});
    EXPECT_EQ(read.referencePrices.value(QStringLiteral("c1")),
              (ReferencePrice{9.99, QStringLiteral("USD")}));
    EXPECT_EQ(read.cycleOverrides.keys(), QStringList{QStringLiteral("c1")});
    EXPECT_TRUE(read.remindersEnabled);
}

TEST(ReferencePrice, ReadsOnlyAPositiveAmountWithACurrency)
{
    const ReferencePrice price{15.99, QStringLiteral("EUR")};
    EXPECT_EQ(ReferencePrice::fromJson(price.toJson()), price);
    EXPECT_FALSE(ReferencePrice::fromJson(QJsonObject{{"amount", -1}, {"currency", "EUR"}}));
    // A numeric currency is refused rather than turned into text, unlike the ignored keys above.
    EXPECT_FALSE(ReferencePrice::fromJson(QJsonObject{{"amount", 1}, {"currency", 3}}));
    EXPECT_FALSE(ReferencePrice::fromJson(QJsonValue(3)));
}
