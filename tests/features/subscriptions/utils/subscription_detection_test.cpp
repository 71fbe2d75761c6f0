/*
 * Checks the functions that turn a list of payments into detected subscriptions, from the smallest
 * rule up to the full analysis. The early tests fix the building blocks: cycle from gaps, next
 * date, status, watched categories and description keys. Later ones follow the data upward, as
 * payments are split into keyed groups, each group is built into a subscription, and the analysis
 * filters and sorts the results. Current time is passed in as an argument, so expected dates and
 * day counts stay fixed. A changed threshold in a small rule can therefore also move expectations
 * in the later tests.
 */
#include "core/utils/local_time.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "support/qt_printers.h"
#include "support/scoped_time_zone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Names no service itself, so the descriptions of its payments are free to split it into groups.
const QMap<QString, QString> kDivers = {{QStringLiteral("fr"), QStringLiteral("Divers")},
                                        {QStringLiteral("en"), QStringLiteral("Misc")}};
// Watched by name alone, so payments with these default names are analysed even with empty
// settings.
const QMap<QString, QString> kAbonnements = {{QStringLiteral("fr"), QStringLiteral("Abonnements")}};

// The defaults put a payment in category 7, whose group key is "c7", at 10:00 local time. Tests
// spell out only the arguments they depend on.
SubscriptionPayment payment(qint64 id, QDate day, double amount = 10, const QString& description = QString(),
                            qint64 categoryId = 7, const QMap<QString, QString>& names = kAbonnements,
                            const QString& devise = QStringLiteral("EUR"))
{
    SubscriptionPayment p;
    p.id = id;
    p.categoryId = categoryId;
    p.categoryName = names;
    p.date = QDateTime(day, QTime(10, 0));
    p.amount = amount;
    p.walletId = 1;
    p.devise = devise;
    // An empty argument leaves the optional unset, so passing {} in a call means a payment that
    // has no description at all.
    if (!description.isEmpty())
        p.description = description;
    return p;
}

// Builds one date more than there are gaps, each gap counted from the previous date. Gaps {7, 7,
// 30} from 3 January 2025 give 3, 10 and 17 January, then 16 February; a gap of 0 adds a second
// payment on the same day.
QList<QDateTime> days(QDate first, const QList<int>& gaps)
{
    // The first payment is at 9:00 and the later ones at 20:00, so the hours between the first two
    // are never a whole number of days. The expected cycles hold only if gaps are counted on
    // dates.
    QList<QDateTime> dates = {QDateTime(first, QTime(9, 0))};
    for (int gap : gaps)
        dates.append(QDateTime(dates.constLast().date().addDays(gap), QTime(20, 0)));
    return dates;
}

// Keeps the order of the groups, so comparing the result with a list checks their sequence as well
// as their content.
QStringList keysOf(const QList<PaymentGroup>& groups)
{
    QStringList keys;
    for (const PaymentGroup& group : groups)
        keys << group.key;
    return keys;
}

QStringList keysOf(const QList<DetectedSubscription>& subscriptions)
{
    QStringList keys;
    for (const DetectedSubscription& subscription : subscriptions)
        keys << subscription.key;
    return keys;
}

} // namespace

// The median keeps one odd gap from changing the cycle: for 7, 7 and 30 it is 7, hence weekly,
// while the mean of about 14.7 would fall in the monthly range.
TEST(SubscriptionDetection, CycleFollowsTheMedianGapBetweenPaymentDays)
{
    struct Case {
        QList<int> gaps;
        SubscriptionCycle cycle;
    };
    // Rows sit on both sides of each limit: 10 is weekly and 11 monthly, 50 monthly and 51
    // quarterly, 200 quarterly and 201 yearly. Gaps of 0, 1 or 2 days do not count, 3 is the
    // shortest that does here, and with no gap left the cycle falls back to monthly.
    const std::vector<Case> cases = {
        {{}, SubscriptionCycle::monthly},
        {{1, 1}, SubscriptionCycle::monthly}, // 3rd, 4th and 5th: no usable gap
        {{0, 0, 2}, SubscriptionCycle::monthly},
        {{7, 7, 30}, SubscriptionCycle::weekly},
        {{28, 31, 30, 29}, SubscriptionCycle::monthly},
        {{90, 92}, SubscriptionCycle::quarterly},
        {{201}, SubscriptionCycle::yearly},
        {{200}, SubscriptionCycle::quarterly},
        {{50}, SubscriptionCycle::monthly},
        {{51}, SubscriptionCycle::quarterly},
        {{10}, SubscriptionCycle::weekly},
        {{11}, SubscriptionCycle::monthly},
        {{3}, SubscriptionCycle::weekly},
        {{1, 7, 1, 7}, SubscriptionCycle::weekly}, // same-week extras dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.gaps.begin(), c.gaps.end())));
        QList<QDateTime> dates = days(QDate(2025, 1, 3), c.gaps);
        std::reverse(dates.begin(), dates.end()); // any order
        EXPECT_EQ(inferCycle(dates), c.cycle);
    }
    // With an even count the two middle values are averaged: sorted, 28, 29, 30, 31 give (29 + 30)
    // / 2 = 29.5.
    EXPECT_DOUBLE_EQ(median({28, 31, 30, 29}), 29.5);
    // The input is unsorted on purpose for this check: its middle element is 1, but the middle of
    // 1, 5, 9 is 5.
    EXPECT_DOUBLE_EQ(median({9, 1, 5}), 5);
}

// Month-based cycles add 1, 3 or 12 calendar months and shorten the day when the target month
// lacks it; a weekly cycle adds 7 days.
TEST(SubscriptionDetection, NextDateKeepsTheDayOrTheMonthsLastDay)
{
    struct Case {
        QDate last;
        SubscriptionCycle cycle;
        QDate next;
    };
    // The pairs of years cover both lengths of February: 31 January leads to the 28th in 2025 and
    // the 29th in 2024. Going from 30 November to February also crosses a year end, and 29
    // February plus a year falls back to the 28th.
    const std::vector<Case> cases = {
        {QDate(2025, 1, 31), SubscriptionCycle::monthly, QDate(2025, 2, 28)},
        {QDate(2024, 1, 31), SubscriptionCycle::monthly, QDate(2024, 2, 29)},
        {QDate(2025, 11, 30), SubscriptionCycle::quarterly, QDate(2026, 2, 28)},
        {QDate(2023, 11, 30), SubscriptionCycle::quarterly, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), SubscriptionCycle::yearly, QDate(2025, 2, 28)},
        {QDate(2025, 8, 31), SubscriptionCycle::quarterly, QDate(2025, 11, 30)},
        {QDate(2025, 12, 15), SubscriptionCycle::monthly, QDate(2026, 1, 15)},
        {QDate(2025, 12, 28), SubscriptionCycle::weekly, QDate(2026, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.toString(Qt::ISODate).toStdString());
        // One minute before midnight, so the time of day must not push the result to the following
        // date.
        EXPECT_EQ(nextExpectedDate(QDateTime(c.last, QTime(23, 59)), c.cycle), c.next);
    }
    // Negative counts shorten the day too: 31 March minus one month would be 31 February, which
    // becomes the 28th.
    EXPECT_EQ(addMonths(QDate(2025, 3, 31), -1), QDate(2025, 2, 28));
    // Going back 13 months crosses two year starts: 12 months reach 15 January 2024, one more
    // reaches 15 December 2023.
    EXPECT_EQ(addMonths(QDate(2025, 1, 15), -13), QDate(2023, 12, 15));
}

// A payment due within 1 to 30 days is upcoming, and from 31 days on it is merely active. Once
// overdue it is late for a limited time, then inactive.
TEST(SubscriptionDetection, StatusFromTheDaysToTheNextPayment)
{
    const QDate today(2025, 6, 15);
    // Both counts are relative to today, and together they make up one cycle: -15 and 46 add up to
    // a 31-day month. A negative daysToNext means the expected date has passed.
    struct Case {
        SubscriptionCycle cycle;
        int daysToNext;
        int daysSinceLast;
        SubscriptionStatus status;
    };
    // The grace period depends on the cycle: a weekly subscription is late up to 7 days and
    // inactive at 8, a monthly one is late up to 15 and inactive at 16. A yearly one is still late
    // at 15.
    const std::vector<Case> cases = {
        {SubscriptionCycle::monthly, 0, 30, SubscriptionStatus::dueToday},
        {SubscriptionCycle::monthly, 1, 29, SubscriptionStatus::upcoming},
        {SubscriptionCycle::monthly, 30, 1, SubscriptionStatus::upcoming},
        {SubscriptionCycle::yearly, 31, 334, SubscriptionStatus::active},
        {SubscriptionCycle::monthly, -15, 46, SubscriptionStatus::late},
        {SubscriptionCycle::monthly, -16, 47, SubscriptionStatus::inactive},
        {SubscriptionCycle::weekly, -7, 14, SubscriptionStatus::late},
        {SubscriptionCycle::weekly, -8, 15, SubscriptionStatus::inactive},
        {SubscriptionCycle::yearly, -15, 380, SubscriptionStatus::late},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysToNext);
        EXPECT_EQ(
            subscriptionStatus(c.cycle, today.addDays(-c.daysSinceLast), today.addDays(c.daysToNext), today),
            c.status);
    }
}

TEST(SubscriptionDetection, DayCountsAreCalendarDaysAcrossDaylightSaving)
{
    // Comes before any date is built, because a QDateTime made from a date and a time is read in
    // the local zone.
    const ScopedTimeZone paris("Europe/Paris");
    // Summer time starts on 30 March 2025: that local day lasts 23 hours.
    const QDateTime before = LocalTime::toLocal(QDateTime(QDate(2025, 3, 29), QTime(12, 0)));
    // Only 47 hours separate the two noons, so dividing elapsed time by 24 hours and rounding down
    // would give 1 day instead of 2.
    const QDateTime after = LocalTime::toLocal(QDateTime(QDate(2025, 3, 31), QTime(12, 0)));
    EXPECT_EQ(daysBetween(dateOnly(before), dateOnly(after)), 2);

    // A monthly payment on 28 February is due on 28 March; on 13 April the
    // subscription is 16 days late, across the switch, so no longer current.
    const SubscriptionPayment paid = payment(1, QDate(2025, 2, 28));
    // A single payment has no gap to measure, so the cycle is the monthly default and the due date
    // is 28 March.
    const DetectedSubscription due = buildSubscription({QStringLiteral("c7"), std::nullopt, {paid}}, {},
                                                       QDateTime(QDate(2025, 4, 13), QTime(8, 0)));
    // Three days remain in March after the 28th and 13 follow in April, which makes 16, one more
    // than a monthly subscription may be late.
    EXPECT_EQ(due.daysUntil, -16);
    EXPECT_EQ(due.status, SubscriptionStatus::inactive);

    // Weekly payments a week apart across the switch keep their 7-day gap.
    const QList<QDateTime> weekly = {LocalTime::toLocal(QDateTime(QDate(2025, 3, 26), QTime(0, 30))),
                                     LocalTime::toLocal(QDateTime(QDate(2025, 3, 28), QTime(0, 30))),
                                     LocalTime::toLocal(QDateTime(QDate(2025, 4, 2), QTime(0, 30)))};
    // From 26 March 00:30 to 2 April 00:30 only 167 hours pass, one short of seven full days, so
    // the gaps have to come from calendar dates.
    EXPECT_EQ(inferCycle(weekly), SubscriptionCycle::weekly);
    EXPECT_EQ(daysBetween(QDate(2025, 3, 28), QDate(2025, 3, 31)), 3);
}

// A category can be watched through any of its translated names, through its code, or through a
// brand in its name. Case, accents, hyphens and underscores do not prevent a match, but a longer
// word that merely starts with a keyword does not count.
TEST(SubscriptionDetection, WatchedCategoriesByNameCodeOrBrand)
{
    struct Case {
        QMap<QString, QString> names;
        std::optional<QString> code;
        bool watched;
    };
    // The first row matches on its French name although the English one is Food, so one language
    // is enough. "Abonnementsx" guards the whole-word rule, and the empty map checks that a
    // category with no names and no code is simply not watched.
    const std::vector<Case> cases = {
        {{{QStringLiteral("en"), QStringLiteral("Food")},
          {QStringLiteral("fr"), QStringLiteral("Abonnements")}},
         std::nullopt,
         true},
        {{{QStringLiteral("fr"), QStringLiteral("Hébergement web")}}, std::nullopt, true},
        {{{QStringLiteral("fr"), QStringLiteral("ABO")}}, std::nullopt, true},
        {{{QStringLiteral("fr"), QStringLiteral("Divers")}}, QStringLiteral("streaming_services"), true},
        {{{QStringLiteral("fr"), QStringLiteral("Divers")}},
         QStringLiteral("Mobile-DetectedSubscription"),
         true},
        {{{QStringLiteral("en"), QStringLiteral("Prime Video")}}, std::nullopt, true},
        {{{QStringLiteral("en"), QStringLiteral("Canal + Afrique")}}, std::nullopt, true},
        {{{QStringLiteral("en"), QStringLiteral("Apple-Music")}}, std::nullopt, true},
        {{{QStringLiteral("fr"), QStringLiteral("Abonnementsx")}}, std::nullopt, false},
        {{{QStringLiteral("fr"), QStringLiteral("Transport")}}, QStringLiteral("transport"), false},
        {{}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.values().join(u',').toStdString());
        EXPECT_EQ(isSubscriptionCategory(c.names, c.code), c.watched);
    }

    // This name is not watched, so a true result below can come only from the user's settings or
    // from a code.
    const QMap<QString, QString> food = {{QStringLiteral("en"), QStringLiteral("Food")}};
    // The first set holds the categories the user tracks, the second those the user ignores. Id 2
    // is in both to show which one wins, and id 4 is in neither.
    const SubscriptionSettings settings =
        SubscriptionSettings().copyWith(QSet<qint64>{1, 2}, QSet<qint64>{2, 3});
    EXPECT_TRUE(isTrackedCategory(1, food, settings));
    EXPECT_TRUE(isTrackedCategory(2, food, settings)); // tracked wins over ignored
    // An explicit ignore beats a name that would otherwise be watched.
    EXPECT_FALSE(isTrackedCategory(3, kAbonnements, settings));
    // With no setting for the id, the name decides: watched here, not watched for Food in the next
    // check.
    EXPECT_TRUE(isTrackedCategory(4, kAbonnements, settings));
    EXPECT_FALSE(isTrackedCategory(4, food, settings));

    TransactionCategory category;
    category.value = food;
    // The name is Food, so the match has to come from a word inside the code.
    category.code = QStringLiteral("video_streaming");
    EXPECT_TRUE(isAutoDetected(category));
}

// The key is what groups payments of one service, so it must not vary with case, accents, month
// names, years or filler words such as "Abonnement", "Paiement" or "pour". An empty key means the
// description names no service.
TEST(SubscriptionDetection, DescriptionKeysKeepTheWordsThatNameAService)
{
    // "Canal+  (décembre) n°12" loses its month, brackets and number but keeps the plus sign, and
    // the letter of "n°" remains, giving "canal+ n". A description made only of filler, such as
    // "Abonnement 2024", gives the same empty key as a missing one.
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {QStringLiteral("Netflix janvier"), QStringLiteral("netflix")},
        {QStringLiteral("Netflix Février"), QStringLiteral("netflix")},
        {QStringLiteral("Spotify premium"), QStringLiteral("spotify premium")},
        {QStringLiteral("Abonnement 2024"), QString()},
        {QStringLiteral("  Canal+  (décembre) n°12"), QStringLiteral("canal+ n")},
        {QStringLiteral("Paiement de l'hébergement OVH"), QStringLiteral("hebergement ovh")},
        {QStringLiteral("Cœur"), QStringLiteral("coeur")},
        {QStringLiteral("ABONNEMENT MENSUEL de Netflix pour JANVIER 2025"), QStringLiteral("netflix")},
        {QStringLiteral("Ÿoga Œuvre"), QStringLiteral("oga oeuvre")},
        {QStringLiteral(""), QString()},
        {std::nullopt, QString()},
    };
    for (const auto& [description, key] : cases) {
        SCOPED_TRACE(description.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(descriptionKey(description), key);
    }
    // Normalizing alone lowers case, replaces the accented vowels shown and expands the ligature.
    // Punctuation stays, and so does ñ; removing words is left to descriptionKey.
    EXPECT_EQ(normalizeText(QStringLiteral("ÉTÉ À Noël, Œuvre ñ")), QStringLiteral("ete a noel, oeuvre ñ"));
}

// A split needs at least two services that each appear more than once, and together they must
// cover 80 % of the payments. Otherwise the category stays one group under its plain key.
TEST(SubscriptionDetection, ACategorySplitsWhenItsDescriptionsNameSeveralServices)
{
    // The keys are netflix twice, spotify twice and "spotify premium" once. The repeated ones
    // cover 4 of 5 payments, exactly the 80 % needed.
    const QList<SubscriptionPayment> five = {
        payment(1, QDate(2025, 1, 5), 15, QStringLiteral("Netflix janvier"), 7, kDivers),
        payment(2, QDate(2025, 1, 9), 10, QStringLiteral("Spotify"), 7, kDivers),
        payment(3, QDate(2025, 2, 5), 15, QStringLiteral("Netflix février"), 7, kDivers),
        payment(4, QDate(2025, 2, 9), 12, QStringLiteral("Spotify premium"), 7, kDivers),
        payment(5, QDate(2025, 3, 9), 10, QStringLiteral("Spotify"), 7, kDivers),
    };
    const QList<PaymentGroup> groups = splitCategoryPayments(7, kDivers, five);
    // Named groups add the description key to the category key. The payments that fit none of them
    // come last, under the bare category key.
    EXPECT_EQ(keysOf(groups), (QStringList{QStringLiteral("c7:netflix"), QStringLiteral("c7:spotify"),
                                           QStringLiteral("c7")}));
    EXPECT_EQ(groups[0].label, QStringLiteral("Netflix"));
    EXPECT_EQ(groups[0].payments.size(), 2);
    EXPECT_EQ(groups[1].payments.size(), 2);
    // The leftover group has no label, since it stands for no single service.
    EXPECT_FALSE(groups[2].label);
    // Stops the test here on a wrong size, because the next line reads the first element.
    ASSERT_EQ(groups[2].payments.size(), 1);
    // "Spotify premium" is a different key from "spotify" and occurs once, so it does not join the
    // Spotify group.
    EXPECT_EQ(groups[2].payments[0].id, 4);

    const QList<SubscriptionPayment> oneService = {
        payment(1, QDate(2025, 1, 5), 15, QStringLiteral("Netflix"), 7, kDivers),
        payment(2, QDate(2025, 2, 5), 15, QStringLiteral("Netflix"), 7, kDivers),
        payment(3, QDate(2025, 1, 9), 10, QStringLiteral("Spotify"), 7, kDivers),
        payment(4, QDate(2025, 1, 1), 400, QStringLiteral("Loyer"), 7, kDivers),
    };
    // Netflix is the only repeated service and covers just 2 of 4 payments, so nothing is split.
    EXPECT_EQ(keysOf(splitCategoryPayments(7, kDivers, oneService)), QStringList{QStringLiteral("c7")});
    // The first three payments hold Netflix twice and Spotify once, which again leaves a single
    // repeated service.
    EXPECT_EQ(keysOf(splitCategoryPayments(7, kDivers, five.mid(0, 3))), QStringList{QStringLiteral("c7")});

    // A category that itself names a brand is one subscription.
    const QMap<QString, QString> prime = {{QStringLiteral("en"), QStringLiteral("Prime Video")}};
    // Same descriptions as the list that did split, so the category name is the only difference.
    QList<SubscriptionPayment> primePayments = five;
    for (SubscriptionPayment& p : primePayments)
        p.categoryName = prime;
    EXPECT_EQ(keysOf(splitCategoryPayments(7, prime, primePayments)), QStringList{QStringLiteral("c7")});

    // Below 80 % coverage: no split.
    QList<SubscriptionPayment> six = five;
    // The one-off payment lowers the coverage to 4 of 6, about 67 %, though both services still
    // repeat.
    six.append(payment(6, QDate(2025, 3, 1), 3, QStringLiteral("Cadeau"), 7, kDivers));
    EXPECT_EQ(keysOf(splitCategoryPayments(7, kDivers, six)), QStringList{QStringLiteral("c7")});
}

// The label comes from the newest payment of the group, with its own capitals but without filler
// words and months.
TEST(SubscriptionDetection, LabelsKeepTheServiceWordsAsWritten)
{
    // Payments 1 to 3 share the key "netflix" and the newest, from March, sits in the middle, so
    // taking the first or last entry would give another spelling.
    const QList<SubscriptionPayment> payments = {
        payment(1, QDate(2025, 1, 5), 15, QStringLiteral("netflix"), 7, kDivers),
        payment(2, QDate(2025, 3, 5), 15, QStringLiteral("  Abonnement Netflix Mars "), 7, kDivers),
        payment(3, QDate(2025, 2, 5), 15, QStringLiteral("NETFLIX"), 7, kDivers),
        payment(4, QDate(2025, 1, 9), 10, QStringLiteral("Disney+ Hotstar"), 7, kDivers),
        payment(5, QDate(2025, 2, 9), 10, QStringLiteral("disney+ hotstar"), 7, kDivers),
    };
    const QList<PaymentGroup> groups = splitCategoryPayments(7, kDivers, payments);
    // Both services repeat and cover every payment, so there is no leftover group. The assertion
    // also protects the indexing below.
    ASSERT_EQ(keysOf(groups),
              (QStringList{QStringLiteral("c7:netflix"), QStringLiteral("c7:disney+ hotstar")}));
    // From "  Abonnement Netflix Mars " the filler word, the month and the outer blanks are
    // dropped, leaving "Netflix".
    EXPECT_EQ(groups[0].label, QStringLiteral("Netflix"));
    // The February payment is written in lower case and wins over the capitals of January.
    EXPECT_EQ(groups[1].label, QStringLiteral("disney+ hotstar"));
}

// The newest payment, in EUR on 5 March, sets the currency. Amounts in other currencies stay in
// the history but must not enter sums or averages.
TEST(SubscriptionDetection, SubscriptionCountsItsNewestCurrencyOnly)
{
    const QList<SubscriptionPayment> payments = {
        payment(1, QDate(2024, 12, 5), 80000, {}, 7, kAbonnements, QStringLiteral("MGA")),
        payment(2, QDate(2025, 1, 5), 82000, {}, 7, kAbonnements, QStringLiteral("MGA")),
        payment(3, QDate(2025, 3, 5), 16.5, {}, 7, kAbonnements, QStringLiteral("EUR")),
        payment(4, QDate(2025, 2, 5), 15.5, {}, 7, kAbonnements, QStringLiteral("EUR")),
        payment(5, QDate(2024, 11, 5), 14.0, {}, 7, kAbonnements, QStringLiteral("EUR")),
    };
    const QDateTime now(QDate(2025, 3, 20), QTime(9, 0));
    const DetectedSubscription s = buildSubscription({QStringLiteral("c7"), std::nullopt, payments}, {}, now);
    QList<qint64> ids;
    for (const SubscriptionPayment& p : s.payments)
        ids << p.id;
    // Newest first, whatever the input order, and with both currencies included.
    EXPECT_EQ(ids, (QList<qint64>{3, 4, 2, 1, 5}));
    EXPECT_EQ(s.devise, QStringLiteral("EUR"));
    // The cycle uses the dates of all payments: the gaps 30, 31, 31 and 28 are monthly. The EUR
    // payments alone have gaps of 92 and 28, whose median of 60 would be quarterly.
    EXPECT_EQ(s.cycle, SubscriptionCycle::monthly);
    EXPECT_FALSE(s.cycleOverridden);
    EXPECT_EQ(s.nextDate, QDate(2025, 4, 5));
    EXPECT_EQ(s.status, SubscriptionStatus::upcoming);
    // From 20 March, 11 days remain in the month and 5 follow in April.
    EXPECT_EQ(s.daysUntil, 16);
    EXPECT_DOUBLE_EQ(s.estimate, (16.5 + 15.5 + 14.0) / 3);
    EXPECT_DOUBLE_EQ(s.maxAmount, 16.5);
    EXPECT_DOUBLE_EQ(s.minAmount, 14.0);
    // Only the 2025 payments in EUR count, 16.5 + 15.5; the 14.0 belongs to 2024 and the 82000 is
    // in MGA.
    EXPECT_DOUBLE_EQ(s.spentThisYear, 32);
    EXPECT_DOUBLE_EQ(s.totalSpent, 46);
    // Oldest first, the reverse of the payment list.
    EXPECT_EQ(s.recentAmounts, (QList<double>{14.0, 15.5, 16.5}));
    // Rates need a reference price, and the empty settings have none.
    EXPECT_TRUE(s.rates.isEmpty());
    EXPECT_EQ(s.category.getName(QStringLiteral("fr")), QStringLiteral("Abonnements"));
    // Without a custom name the subscription goes by the name of its category.
    EXPECT_EQ(s.name(QStringLiteral("fr")), QStringLiteral("Abonnements"));

    // An empty list gives zeros rather than a division by zero.
    const AmountEstimate none = estimateAmount({});
    EXPECT_EQ(none.estimate, 0);
    EXPECT_EQ(none.maxAmount, 0);
}

TEST(SubscriptionDetection, OverridesAndReferencePricesComeFromTheSettings)
{
    QList<SubscriptionPayment> payments;
    // Eight monthly payments from 1 January to 1 August, with amounts 1000 to 1007 so each can be
    // recognised in the results.
    for (int i = 0; i < 8; ++i)
        payments << payment(i + 1, QDate(2025, 1, 1).addMonths(i), 1000 + i);
    // The three skipped arguments are the tracked ids, the ignored ids and the ignored group keys.
    // Reference prices and cycles are looked up by group key, so "c7" must match the key of the
    // group built below.
    const SubscriptionSettings settings = SubscriptionSettings().copyWith(
        std::nullopt, std::nullopt, std::nullopt,
        QMap<QString, ReferencePrice>{{QStringLiteral("c7"), {10, QStringLiteral("USD")}}},
        QMap<QString, SubscriptionCycle>{{QStringLiteral("c7"), SubscriptionCycle::yearly}});
    const DetectedSubscription s = buildSubscription({QStringLiteral("c7"), std::nullopt, payments}, settings,
                                                     QDateTime(QDate(2025, 9, 1), {}));
    // The dates alone would give a monthly cycle; the user's choice replaces it and the flag
    // records that.
    EXPECT_EQ(s.cycle, SubscriptionCycle::yearly);
    EXPECT_TRUE(s.cycleOverridden);
    // One year after the last payment, 1 August 2025, because the next date follows the chosen
    // cycle.
    EXPECT_EQ(s.nextDate, QDate(2026, 8, 1));
    // Only the last six of the eight amounts are kept.
    EXPECT_EQ(s.recentAmounts, (QList<double>{1002, 1003, 1004, 1005, 1006, 1007}));
    ASSERT_TRUE(s.referencePrice);
    EXPECT_EQ(s.rates.size(), 8);
    ASSERT_TRUE(s.lastRate());
    // The newest amount over the reference price: 1007 EUR / 10 USD = 100.7.
    EXPECT_DOUBLE_EQ(s.lastRate()->rate, 100.7);
    // Payment 1 is the oldest, so there is no earlier rate to compare it with.
    EXPECT_FALSE(s.rates.value(1).changePercent);
}

// A rate is the amount paid divided by the reference price: 80000 / 15.99 is about 5003.1 and
// 82000 / 15.99 about 5128.2. Results are keyed by payment id.
TEST(SubscriptionDetection, RatesAgainstAReferencePriceInAnotherCurrency)
{
    const QList<SubscriptionPayment> mga = {
        payment(1, QDate(2025, 1, 5), 80000, {}, 7, kAbonnements, QStringLiteral("MGA")),
        payment(2, QDate(2025, 2, 5), 82000, {}, 7, kAbonnements, QStringLiteral("MGA")),
    };
    const QHash<qint64, PaymentRate> rates = effectiveRates(mga, {15.99, QStringLiteral("EUR")});
    ASSERT_EQ(rates.size(), 2);
    EXPECT_NEAR(rates.value(1).rate, 5003.1, 0.05);
    EXPECT_FALSE(rates.value(1).changePercent);
    EXPECT_NEAR(rates.value(2).rate, 5128.2, 0.05);
    ASSERT_TRUE(rates.value(2).changePercent);
    // The change is relative to the previous payment's rate: 2000 more on 80000 is 2.5 %.
    EXPECT_NEAR(*rates.value(2).changePercent, 2.5, 0.01);

    // No conversion takes place when both prices are in the same currency, so no rate is given.
    EXPECT_TRUE(effectiveRates(mga, {15000, QStringLiteral("MGA")}).isEmpty());
    // A zero price cannot be divided by, so it too yields no rates.
    EXPECT_TRUE(effectiveRates(mga, {0, QStringLiteral("EUR")}).isEmpty());
}

TEST(SubscriptionDetection, MonthlyTotalsPerCurrencyLeaveInactiveOnesOut)
{
    // Sets just the fields that matter here: currency, estimate, cycle and status.
    const auto make = [](const char* currency, double estimate, SubscriptionCycle cycle,
                         SubscriptionStatus status) {
        DetectedSubscription s;
        s.devise = QString::fromLatin1(currency);
        s.estimate = estimate;
        s.cycle = cycle;
        s.status = status;
        return s;
    };
    const QList<CurrencyTotal> totals = monthlyTotals({
        make("EUR", 10, SubscriptionCycle::weekly, SubscriptionStatus::active),
        make("MGA", 30000, SubscriptionCycle::quarterly, SubscriptionStatus::late),
        make("EUR", 120, SubscriptionCycle::yearly, SubscriptionStatus::upcoming),
        make("EUR", 50, SubscriptionCycle::monthly, SubscriptionStatus::inactive),
        make("USD", 5, SubscriptionCycle::monthly, SubscriptionStatus::inactive),
    });
    // USD has only an inactive subscription, so it gets no entry at all rather than a total of
    // zero.
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].currency, QStringLiteral("EUR"));
    // The weekly 10 counts as 10 * 52 / 12 = 43.333 a month and the yearly 120 as 10; the inactive
    // 50 is left out.
    EXPECT_NEAR(totals[0].amount, 53.333, 0.001);
    EXPECT_EQ(totals[1].currency, QStringLiteral("MGA"));
    // A quarterly amount is spread over three months: 30000 / 3.
    EXPECT_NEAR(totals[1].amount, 10000, 1e-9);
}

// Runs the whole chain: group by category, keep the tracked ones, split them, drop ignored groups,
// then sort. The order is due today, late, upcoming, inactive.
TEST(SubscriptionDetection, AnalysisListsTrackedGroupsByStatusThenDay)
{
    const QDateTime now(QDate(2025, 6, 15), QTime(18, 0));
    const QMap<QString, QString> food = {{QStringLiteral("en"), QStringLiteral("Food")}};
    const QMap<QString, QString> cloud = {{QStringLiteral("en"), QStringLiteral("Cloud")}};
    const QMap<QString, QString> music = {{QStringLiteral("en"), QStringLiteral("Deezer")}};
    const QList<SubscriptionPayment> payments = {
        // c7 (Divers, tracked by the user) splits; its netflix group is ignored.
        payment(1, QDate(2025, 6, 1), 15, QStringLiteral("Netflix"), 7, kDivers),
        payment(2, QDate(2025, 5, 1), 15, QStringLiteral("Netflix"), 7, kDivers),
        payment(3, QDate(2025, 5, 15), 10, QStringLiteral("Spotify"), 7, kDivers),
        payment(4, QDate(2025, 4, 15), 10, QStringLiteral("Spotify"), 7, kDivers),
        // Food is not watched.
        payment(5, QDate(2025, 6, 10), 4, QStringLiteral("Pain"), 2, food),
        // Cloud: due 3 June, 12 days late.
        payment(6, QDate(2025, 5, 3), 5, {}, 3, cloud),
        // Deezer: last paid in January, inactive.
        payment(7, QDate(2025, 1, 20), 9, {}, 4, music),
        // Abonnements (c8): due in 10 days; c9 ignored although watched by name.
        payment(8, QDate(2025, 5, 25), 20, {}, 8, kAbonnements),
        payment(9, QDate(2025, 5, 25), 20, {}, 9, kAbonnements),
        // An older inactive one.
        payment(10, QDate(2024, 12, 1), 9, {}, 10, cloud),
    };
    // Tracking category 7 lets its groups in, and the third set then removes one group by key
    // while its sibling stays. Category 9 is dropped whole.
    const SubscriptionSettings settings = SubscriptionSettings().copyWith(
        QSet<qint64>{7}, QSet<qint64>{9}, QSet<QString>{QStringLiteral("c7:netflix")});
    const QList<DetectedSubscription> subscriptions = analyzeSubscriptions(payments, settings, now);
    // Spotify was paid on 15 May, so it is due today and comes first. Of the two inactive ones, c4
    // precedes c10 because its dates are more recent.
    EXPECT_EQ(keysOf(subscriptions),
              (QStringList{QStringLiteral("c7:spotify"), QStringLiteral("c3"), QStringLiteral("c8"),
                           QStringLiteral("c4"), QStringLiteral("c10")}));
    ASSERT_EQ(subscriptions.size(), 5);
    EXPECT_EQ(subscriptions[0].status, SubscriptionStatus::dueToday);
    EXPECT_EQ(subscriptions[1].status, SubscriptionStatus::late);
    EXPECT_EQ(subscriptions[1].daysUntil, -12);
    EXPECT_EQ(subscriptions[2].status, SubscriptionStatus::upcoming);
    EXPECT_EQ(subscriptions[3].status, SubscriptionStatus::inactive);
    // The label found by the split becomes the custom name.
    EXPECT_EQ(subscriptions[0].customName, QStringLiteral("Spotify"));

    // The same from payments held in a map by id.
    QMap<qint64, SubscriptionPayment> byId;
    for (const SubscriptionPayment& p : payments)
        byId.insert(p.id, p);
    // The map iterates by ascending id, which is also the order of the list, so both inputs must
    // give the same keys in the same order.
    EXPECT_EQ(keysOf(analyzeSubscriptions(byId, settings, now)), keysOf(subscriptions));

    // A single payment: monthly, due one month later.
    const QList<DetectedSubscription> single = analyzeSubscriptions(
        {payment(1, QDate(2025, 6, 1), 10)}, {}, QDateTime(QDate(2025, 6, 2), QTime(0, 0)));
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].cycle, SubscriptionCycle::monthly);
    EXPECT_EQ(single[0].nextDate, QDate(2025, 7, 1));
    // No payments means an empty list, not an error.
    EXPECT_TRUE(analyzeSubscriptions({}, {}, now).isEmpty());
}

// Whether a category is watched depends on the first payment in input order, not on the newest by
// date, so the caller's ordering matters when payments carry different names for one category.
TEST(SubscriptionDetection, TheFirstPaymentOfACategoryDecidesWhetherItIsWatched)
{
    const QMap<QString, QString> renamed = {{QStringLiteral("en"), QStringLiteral("Food")}};
    const QList<SubscriptionPayment> payments = {payment(1, QDate(2025, 6, 1), 10, {}, 7, renamed),
                                                 payment(2, QDate(2025, 5, 1), 10, {}, 7, kAbonnements)};
    const QDateTime now(QDate(2025, 6, 2), QTime(0, 0));
    // The first payment says Food, so the whole category is left out, including the older payment
    // with a watched name.
    EXPECT_TRUE(analyzeSubscriptions(payments, {}, now).isEmpty());
    // Same payments, with the watched name now first although it is the older one.
    const QList<SubscriptionPayment> reversed = {payments[1], payments[0]};
    const QList<DetectedSubscription> watched = analyzeSubscriptions(reversed, {}, now);
    ASSERT_EQ(watched.size(), 1);
    // Once the category is in, the payment named Food counts as well.
    EXPECT_EQ(watched[0].payments.size(), 2);
    EXPECT_EQ(watched[0].category.getName(QStringLiteral("en")), QStringLiteral("Food")); // from the newest
}
