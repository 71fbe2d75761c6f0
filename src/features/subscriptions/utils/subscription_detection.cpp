/*
 * Turns a flat list of payments into a sorted list of subscriptions. analyzeSubscriptionRefs
 * gathers the payments of each tracked category, splitRefs divides a category by the words of its
 * descriptions, and buildFromRefs works out cycle, next day, amounts, status and rates for each
 * group. The public functions that take payments by value wrap the same helpers, so both routes
 * follow the same rules. Groups refer to the caller's payments by address, so those payments must
 * stay in place until the call returns.
 */
#include "features/subscriptions/utils/subscription_detection.h"

#include "core/utils/fold_french_letter.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {
// Equals two qualifying buckets of two payments each: a smaller category could never split, so
// splitRefs returns early for it. Raise it along with the next two limits.
constexpr qsizetype kSplitMinimumPayments = 4;
constexpr qsizetype kBucketMinimumPayments = 2;
constexpr qsizetype kQualifyingBucketsNeeded = 2;
constexpr double kCoveredShare = 0.8;
// Shorter gaps are left out of the cycle, so two payments a day or two apart do not pull the
// median down.
constexpr int kSmallestGapDays = 3;
constexpr qsizetype kEstimatedPayments = 3;
constexpr qsizetype kRecentAmounts = 6;
constexpr int kUpcomingHorizonDays = 30;
constexpr int kLatenessLimitDays = 15;
constexpr qint64 kDayMs = 86'400'000;
// Added to a count of days since the epoch to give the number QDate::fromJulianDay expects.
constexpr qint64 kEpochJulianDay = 2'440'588; // 1 January 1970

// Searched for inside names that went through normalizeText and compact, so an entry must be lower
// case, without accents, blanks, hyphens, underscores or dots: "Prime Video" is compared as
// "primevideo".
const std::array<QLatin1StringView, 9> kBrands = {
    QLatin1StringView("netflix"),    QLatin1StringView("spotify"),     QLatin1StringView("disney"),
    QLatin1StringView("primevideo"), QLatin1StringView("amazonprime"), QLatin1StringView("youtubepremium"),
    QLatin1StringView("applemusic"), QLatin1StringView("deezer"),      QLatin1StringView("canal+"),
};

// The words that never name a service, blank-separated.
constexpr char16_t kStopWords[] =
    u"abonnement abonnements abo abos subscription subscriptions paiement payment paye paid "
    u"mensuel mensuelle monthly annuel annuelle yearly annual mois month an annee year de du "
    u"des la le les l d un une the of a pour for frais fee fees renouvellement renewal "
    u"facture invoice carte card visa janvier fevrier mars avril mai juin juillet aout "
    u"septembre octobre novembre decembre january february march april may june july august "
    u"september october november december jan fev feb mar avr apr juil jul aou aug sep sept "
    u"oct nov dec";

// Looked up for every word of every description, by hash.
bool isStopWord(QStringView word)
{
    // Built at the first call and kept. The views point into kStopWords, whose static storage
    // keeps them valid.
    static const std::unordered_set<std::u16string_view> words = [] {
        std::unordered_set<std::u16string_view> set;
        const std::u16string_view all(kStopWords);
        for (size_t start = 0; start < all.size();) {
            // After the last word find returns npos; min turns that into the text's size, so the
            // last word is still inserted and start then passes the end, which stops the loop.
            const size_t end = std::min(all.find(u' ', start), all.size());
            set.insert(all.substr(start, end - start));
            start = end + 1;
        }
        return set;
    }();
    return words.contains(std::u16string_view(word.utf16(), size_t(word.size())));
}

bool isKeyCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+';
}

bool allDigits(QStringView word)
{
    // True for an empty word as well, but endWord passes runs of at least one character.
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

constexpr char16_t kLowerOe = u'œ';

// The key words of normalised text: runs of letters, digits and "+" that are
// neither stop words nor numbers, joined by single blanks.
QString keyOfNormalized(QStringView normalized)
{
    // Scans once, with start holding the beginning of the current run or -1 between runs. "spotify
    // family 03/2024" gives "spotify family": the two numbers are dropped, while a mixed word such
    // as "4k" would stay.
    QString key;
    qsizetype start = -1;
    const auto endWord = [&](qsizetype end) {
        const QStringView word = normalized.sliced(start, end - start);
        if (!isStopWord(word) && !allDigits(word)) {
            if (!key.isEmpty())
                key += u' ';
            key += word;
        }
        start = -1;
    };
    for (qsizetype i = 0; i < normalized.size(); ++i) {
        if (isKeyCharacter(normalized[i].unicode())) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            endWord(i);
        }
    }
    // A run that reaches the end of the text has no separator after it to close it.
    if (start >= 0)
        endWord(normalized.size());
    return key;
}

QString compact(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace() && c != u'-' && c != u'_' && c != u'.')
            out += c;
    }
    return out;
}

bool hasBrand(const QList<QString>& normalizedNames)
{
    // A brand counts anywhere in a compacted name, so "Netflix famille" matches, and so does a
    // brand written in two words.
    for (const QString& name : normalizedNames) {
        const QString compacted = compact(name);
        for (QLatin1StringView brand : kBrands) {
            if (compacted.contains(brand))
                return true;
        }
    }
    return false;
}

QList<QString> normalizedNames(const QMap<QString, QString>& names)
{
    QList<QString> result;
    result.reserve(names.size());
    for (const QString& name : names)
        result.append(normalizeText(name));
    return result;
}

// The kept words of a key: the trimmed description's words whose letters,
// digits and "+" form one of them, as they are written.
std::optional<QString> labelFrom(const QString& key, const QList<const SubscriptionPayment*>& payments)
{
    // The label is taken from the newest payment, so it follows the latest wording. At equal dates
    // the first one met is kept.
    const SubscriptionPayment* newest = nullptr;
    for (const SubscriptionPayment* payment : payments) {
        if (!newest || payment->date > newest->date)
            newest = payment;
    }
    if (!newest)
        return std::nullopt;
    const QString description = newest->description.value_or(QString()).trimmed();
    if (description.isEmpty())
        return std::nullopt;
    const QStringList keyWords = key.split(u' ');
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QStringList kept;
    // With the key "spotify family", the description "Spotify Family 03/2024" gives "Spotify
    // Family": the last word reduces to "032024", which is not a key word.
    for (const QString& word : description.split(whitespace, Qt::SkipEmptyParts)) {
        QString letters;
        for (const QChar c : normalizeText(word)) {
            if (isKeyCharacter(c.unicode()))
                letters += c;
        }
        if (keyWords.contains(letters))
            kept.append(word);
    }
    // A word joined by punctuation may match nothing: "Netflix-Premium" has the key "netflix
    // premium" but reduces here to "netflixpremium". The whole description then serves as the
    // label.
    return kept.isEmpty() ? description : kept.join(u' ');
}

int statusRank(SubscriptionStatus status)
{
    // The list order follows the numeric values of the enum, so reordering its enumerators would
    // reorder the subscriptions shown.
    return static_cast<int>(status);
}

// The cycle of the distinct payment days, given as sorted Julian day numbers.
SubscriptionCycle cycleOfDays(const std::vector<qint64>& days)
{
    // Days 0, 30, 31 and 61 give gaps of 30, 1 and 30; the 1 is dropped and the median 30 means
    // monthly. The days must be sorted and distinct, since each gap is a plain difference between
    // neighbours.
    QList<int> gaps;
    for (size_t i = 1; i < days.size(); ++i) {
        const qint64 gap = days[i] - days[i - 1];
        if (gap >= kSmallestGapDays)
            gaps.append(int(gap));
    }
    // A single payment day, or days that all lie too close together, says nothing about the
    // rhythm; monthly is the default.
    if (gaps.isEmpty())
        return SubscriptionCycle::monthly;
    // The median keeps one missed or extra payment from deciding the cycle. Up to 10 days is
    // weekly, up to 50 monthly, above 200 yearly, and what remains, such as 91, is quarterly.
    const double middle = median(gaps);
    if (middle <= 10)
        return SubscriptionCycle::weekly;
    if (middle <= 50)
        return SubscriptionCycle::monthly;
    if (middle > 200)
        return SubscriptionCycle::yearly;
    return SubscriptionCycle::quarterly;
}
} // namespace

QString normalizeText(const QString& text)
{
    // Lower-casing comes first because the œ test and the folding below are written for lower-case
    // letters. œ is handled apart since it becomes two characters, while foldFrenchLetter yields
    // one.
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        if (c.unicode() == kLowerOe)
            out += QLatin1StringView("oe");
        else
            out += QChar(foldFrenchLetter(c.unicode()));
    }
    return out;
}

QString descriptionKey(const std::optional<QString>& description)
{
    // The empty key also results when every word is a stop word or a number; splitRefs never makes
    // a service of it.
    if (!description || description->isEmpty())
        return {};
    // Every payment of a watched category goes through here. Characters up to
    // U+00FF and œ lower-case to one character, so such texts are normalised
    // in place; any other text takes the general path.
    QVarLengthArray<char16_t, 128> normalized;
    normalized.reserve(description->size() + 8);
    for (const QChar c : *description) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + (u'a' - u'A'));
        } else if (u < 0x100) {
            // Lower-cased before folding, the same order as in normalizeText, so both paths give
            // one key for one text.
            u = foldFrenchLetter(QChar(u).toLower().unicode());
        } else if (u == kLowerOe || u == u'Œ') {
            normalized.append(u'o');
            u = u'e';
        } else {
            // Starts again from the whole description and drops what was gathered so far, because
            // lower-casing other characters may change the length of the text.
            return keyOfNormalized(normalizeText(*description));
        }
        normalized.append(u);
    }
    return keyOfNormalized(QStringView(normalized.data(), normalized.size()));
}

bool isSubscriptionCategory(const QMap<QString, QString>& names, const std::optional<QString>& code)
{
    // The code is searched for plain substrings, the names for whole words and then for brands.
    // One match in any language is enough.
    const QString normalizedCode = normalizeText(code.value_or(QString()));
    if (normalizedCode.contains(QLatin1StringView("subscription")) ||
        normalizedCode.contains(QLatin1StringView("streaming")))
        return true;
    // Names arrive with accents folded, so the pattern is written without them and "Hébergement"
    // matches. The word boundaries keep "cloudy" from matching "cloud".
    static const QRegularExpression subscriptionWords(QStringLiteral(
        "\\b(abonnements?|abos?|subscriptions?|streaming|vps|hebergements?|hosting|cloud)\\b"));
    const QList<QString> normalized = normalizedNames(names);
    for (const QString& name : normalized) {
        if (subscriptionWords.match(name).hasMatch())
            return true;
    }
    return hasBrand(normalized);
}

bool isTrackedCategory(qint64 categoryId, const QMap<QString, QString>& names,
                       const SubscriptionSettings& settings, const std::optional<QString>& code)
{
    // The user's choices come before the detection, and tracking wins when a category is in both
    // sets.
    if (settings.trackedCategoryIds.contains(categoryId))
        return true;
    if (settings.ignoredCategoryIds.contains(categoryId))
        return false;
    return isSubscriptionCategory(names, code);
}

bool isAutoDetected(const TransactionCategory& category)
{
    return isSubscriptionCategory(category.value, category.code);
}

QDate dateOnly(const QDateTime& value)
{
    // The day in the value's own time zone, not in UTC: a payment just after local midnight
    // belongs to the new day.
    return value.date();
}

int daysBetween(const QDate& from, const QDate& to)
{
    // Positive when the second day is later, negative when it is earlier; subscriptionStatus
    // relies on the sign.
    return int(from.daysTo(to));
}

QDate addMonths(const QDate& date, int months)
{
    // Counted on year × 12 + month so that the day is clamped to the target
    // month's last day (31 January + 1 month = 28 or 29 February).
    const int total = date.year() * 12 + (date.month() - 1) + months;
    // Three months after 30 November 2023, total is 24289: year 2024, month 2, and the day is
    // clamped to 29. A negative total is rounded down, not toward zero, so the month stays within
    // 1 to 12: -1 gives year -1, month 12.
    const int year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = total - year * 12 + 1;
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(date.day(), first.daysInMonth()));
}

double median(const QList<int>& values)
{
    if (values.isEmpty())
        return 0;
    QList<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return sorted[middle];
    // Converted before adding, so the sum cannot overflow int and halves survive: 30 and 31 give
    // 30.5.
    return (double(sorted[middle - 1]) + double(sorted[middle])) / 2.0;
}

SubscriptionCycle inferCycle(const QList<QDateTime>& dates)
{
    std::vector<qint64> days;
    days.reserve(size_t(dates.size()));
    for (const QDateTime& date : dates)
        days.push_back(dateOnly(date).toJulianDay());
    // unique removes equal neighbours and no others, so the sort must come first. Two payments on
    // one day then count as one day.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return cycleOfDays(days);
}

QDate nextExpectedDate(const QDateTime& last, SubscriptionCycle cycle)
{
    // Counts one cycle from the last payment and does not step forward to today, so the result may
    // lie in the past; that is how lateness shows.
    const QDate day = dateOnly(last);
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return day.addDays(7);
    case SubscriptionCycle::monthly:
        return addMonths(day, 1);
    case SubscriptionCycle::quarterly:
        return addMonths(day, 3);
    case SubscriptionCycle::yearly:
        return addMonths(day, 12);
    }
    return addMonths(day, 1);
}

SubscriptionStatus subscriptionStatus(SubscriptionCycle cycle, const QDate& last, const QDate& next,
                                      const QDate& today)
{
    // From 1 to 30 days ahead is upcoming, beyond that active. From 1 to 15 days past the expected
    // day is late, unless the test on the last payment below ends it sooner.
    const int d = daysBetween(today, next);
    if (d == 0)
        return SubscriptionStatus::dueToday;
    if (d > 0)
        return d <= kUpcomingHorizonDays ? SubscriptionStatus::upcoming : SubscriptionStatus::active;
    if (-d > kLatenessLimitDays)
        return SubscriptionStatus::inactive;
    // Matters for short cycles: if a weekly cycle counts 7 days, a payment made 15 days ago is 8
    // days overdue, within the general limit, yet already more than two cycles old.
    if (daysBetween(last, today) > 2 * SubscriptionCycles::days(cycle))
        return SubscriptionStatus::inactive;
    return SubscriptionStatus::late;
}

AmountEstimate estimateAmount(const QList<double>& amounts)
{
    if (amounts.isEmpty())
        return {};
    AmountEstimate result;
    // Fewer than three amounts are averaged over their own number: 10 and 14 give 12. The check
    // for an empty list above keeps the divisor from being zero.
    const qsizetype averaged = std::min(amounts.size(), kEstimatedPayments);
    double sum = 0;
    for (qsizetype i = 0; i < averaged; ++i)
        sum += amounts[i];
    result.estimate = sum / double(averaged);
    // Taken over the whole list, not just the averaged amounts: 12, 12, 9, 5 has the estimate 11
    // but the minimum 5.
    result.maxAmount = *std::max_element(amounts.cbegin(), amounts.cend());
    result.minAmount = *std::min_element(amounts.cbegin(), amounts.cend());
    return result;
}

QHash<qint64, PaymentRate> effectiveRates(const QList<SubscriptionPayment>& payments,
                                          const ReferencePrice& referencePrice)
{
    QHash<qint64, PaymentRate> rates;
    // Written as a negation so that NaN is refused along with zero and negative prices; the
    // division below needs a positive amount.
    if (!(referencePrice.amount > 0))
        return rates;
    std::optional<double> previous;
    for (const SubscriptionPayment& payment : payments) {
        // A payment in the reference currency has no exchange rate, and it leaves the previous
        // rate as it was for the next comparison.
        if (payment.devise == referencePrice.currency)
            continue;
        PaymentRate rate;
        rate.rate = payment.amount / referencePrice.amount;
        // With a reference price of 10, payments of 45000 and then 46800 give rates of 4500 and
        // 4680, a change of +4 %. The first rate has no change, nor does one that follows a zero
        // rate.
        if (previous && *previous != 0)
            rate.changePercent = (rate.rate - *previous) / *previous * 100.0;
        rates.insert(payment.id, rate);
        previous = rate.rate;
    }
    return rates;
}

QList<CurrencyTotal> monthlyTotals(const QList<DetectedSubscription>& subscriptions)
{
    QList<CurrencyTotal> totals;
    for (const DetectedSubscription& subscription : subscriptions) {
        if (subscription.status == SubscriptionStatus::inactive)
            continue;
        // Brought to a monthly figure before adding, so that weekly and yearly services can share
        // one total.
        const double monthly = subscription.estimate * SubscriptionCycles::monthlyFactor(subscription.cycle);
        const auto it = std::find_if(totals.begin(), totals.end(), [&](const CurrencyTotal& total) {
            // Currencies are compared exactly, so codes that differ in case get separate totals.
            return total.currency == subscription.devise;
        });
        if (it != totals.end())
            it->amount += monthly;
        else
            totals.append({subscription.devise, monthly});
    }
    return totals;
}

namespace {
// The detection works on pointers into the caller's payments, so that a
// payment is copied once, into the subscription that holds it.
using PaymentRefs = QList<const SubscriptionPayment*>;

// One future subscription. The key is what settings use to find its cycle override, reference
// price and ignored state; the label is set for services split out of a category and empty for a
// whole category or a remainder.
struct GroupRefs {
    QString key;
    std::optional<QString> label;
    PaymentRefs payments;
};

PaymentRefs refsOf(const QList<SubscriptionPayment>& payments)
{
    // The addresses hold as long as the list is neither changed nor destroyed.
    PaymentRefs refs;
    refs.reserve(payments.size());
    for (const SubscriptionPayment& payment : payments)
        refs.append(&payment);
    return refs;
}

QList<GroupRefs> splitRefs(qint64 categoryId, const QMap<QString, QString>& names,
                           const PaymentRefs& payments)
{
    // Category 12 has the key "c12" and a service split from it "c12:spotify". Settings are looked
    // up by this text, so changing its form would detach the overrides, prices and ignored keys
    // stored under it.
    const QString wholeKey = u'c' + QString::number(categoryId);
    const QList<GroupRefs> whole = {GroupRefs{wholeKey, std::nullopt, payments}};
    if (payments.size() < kSplitMinimumPayments)
        return whole;
    // A category named after a brand is already one service, whatever its descriptions say.
    if (hasBrand(normalizedNames(names)))
        return whole;

    // Buckets in the order their key is first met; each payment's bucket kept
    // so that the remainder keeps the payments' own order.
    QHash<QString, qsizetype> bucketOf;
    QList<QString> bucketKeys;
    QList<PaymentRefs> bucketPayments;
    std::vector<qsizetype> paymentBucket(size_t(payments.size()));
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const QString key = descriptionKey(payments[i]->description);
        auto it = bucketOf.constFind(key);
        if (it == bucketOf.cend()) {
            // The new bucket's index is the current size, so it must be read before the key is
            // appended.
            it = bucketOf.insert(key, bucketKeys.size());
            bucketKeys.append(key);
            bucketPayments.emplaceBack();
        }
        bucketPayments[*it].append(payments[i]);
        paymentBucket[size_t(i)] = *it;
    }

    std::vector<bool> qualifies(size_t(bucketKeys.size()), false);
    qsizetype qualifyingBuckets = 0;
    qsizetype covered = 0;
    for (qsizetype b = 0; b < bucketKeys.size(); ++b) {
        // Payments without a usable word share the empty key; they never form a service, however
        // many they are.
        if (!bucketKeys[b].isEmpty() && bucketPayments[b].size() >= kBucketMinimumPayments) {
            qualifies[size_t(b)] = true;
            ++qualifyingBuckets;
            covered += bucketPayments[b].size();
        }
    }
    // Of 10 payments, buckets of 5 and 3 cover 8, which is enough to split and leaves a remainder
    // of 2. Buckets of 4 and 3 cover 7, and the category stays whole.
    if (qualifyingBuckets < kQualifyingBucketsNeeded ||
        double(covered) < kCoveredShare * double(payments.size()))
        return whole;

    QList<GroupRefs> groups;
    for (qsizetype b = 0; b < bucketKeys.size(); ++b) {
        if (qualifies[size_t(b)])
            groups.append({wholeKey + u':' + bucketKeys[b], labelFrom(bucketKeys[b], bucketPayments[b]),
                           bucketPayments[b]});
    }
    if (covered < payments.size()) {
        // The remainder takes the key of the whole category, so settings made before a split go on
        // applying to it.
        GroupRefs rest{wholeKey, std::nullopt, {}};
        rest.payments.reserve(payments.size() - covered);
        for (qsizetype i = 0; i < payments.size(); ++i) {
            if (!qualifies[size_t(paymentBucket[size_t(i)])])
                rest.payments.append(payments[i]);
        }
        groups.append(std::move(rest));
    }
    return groups;
}

DetectedSubscription buildFromRefs(const GroupRefs& group, const SubscriptionSettings& settings,
                                   const QDateTime& now)
{
    DetectedSubscription subscription;
    subscription.key = group.key;
    subscription.customName = group.label;
    // Everything below reads the front entry, so an empty group returns with its key and name
    // alone.
    if (group.payments.isEmpty())
        return subscription;

    // Newest first. Instants and days are read once per payment, not at every
    // comparison.
    struct Entry {
        qint64 msecs;
        qint64 day;
        const SubscriptionPayment* payment;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(group.payments.size()));
    for (const SubscriptionPayment* payment : group.payments) {
        // The local day from the instant and its offset: the same as date(),
        // for a fraction of its cost.
        const qint64 msecs = payment->date.toMSecsSinceEpoch();
        const qint64 local = msecs + qint64(payment->date.offsetFromUtc()) * 1000;
        // Rounds down for instants before 1970: -1 ms gives day -1, 31 December 1969, where plain
        // division would give day 0.
        const qint64 day = (local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs) + kEpochJulianDay;
        entries.push_back({msecs, day, payment});
    }
    // Stable, so payments with the same instant keep the order they came in, and the first of them
    // counts as the newest.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.msecs > b.msecs; });
    subscription.payments.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        subscription.payments.append(*entry.payment);

    // The newest payment sets the currency and category of the whole subscription, so a switch of
    // currency takes effect at once.
    const SubscriptionPayment& newest = *entries.front().payment;
    subscription.devise = newest.devise;
    subscription.category = newest.category();

    QList<double> amounts;
    const int thisYear = now.date().year();
    for (const Entry& entry : entries) {
        // Payments in another currency stay in the payment list and count for the cycle, but their
        // amounts cannot be added to these totals.
        if (entry.payment->devise != subscription.devise)
            continue;
        const double amount = entry.payment->amount;
        amounts.append(amount);
        subscription.totalSpent += amount;
        if (QDate::fromJulianDay(entry.day).year() == thisYear)
            subscription.spentThisYear += amount;
    }

    // An override replaces the inferred cycle entirely, and the next day and status below follow
    // from it.
    if (const auto it = settings.cycleOverrides.constFind(group.key); it != settings.cycleOverrides.cend()) {
        subscription.cycle = *it;
        subscription.cycleOverridden = true;
    } else {
        std::vector<qint64> days;
        days.reserve(entries.size());
        for (const Entry& entry : entries)
            days.push_back(entry.day);
        // Payments are newest first: their days sorted ascending, once each.
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        subscription.cycle = cycleOfDays(days);
    }

    const QDate today = dateOnly(now);
    const QDate last = QDate::fromJulianDay(entries.front().day);
    subscription.nextDate = nextExpectedDate(newest.date, subscription.cycle);
    const AmountEstimate estimate = estimateAmount(amounts);
    subscription.estimate = estimate.estimate;
    subscription.maxAmount = estimate.maxAmount;
    subscription.minAmount = estimate.minAmount;
    if (const auto it = settings.referencePrices.constFind(group.key); it != settings.referencePrices.cend())
        subscription.referencePrice = *it;
    // Needs the cycle and next day set above; the status is derived from both.
    subscription.status = subscriptionStatus(subscription.cycle, last, subscription.nextDate, today);
    // Negative once the expected day has passed; dueLabel turns it into the number of days late.
    subscription.daysUntil = daysBetween(today, subscription.nextDate);

    const qsizetype recent = std::min(amounts.size(), kRecentAmounts);
    subscription.recentAmounts.reserve(recent);
    // Amounts are newest first, so walking back from the oldest of the recent ones gives time
    // order: 9, 8, 7 becomes 7, 8, 9.
    for (qsizetype i = recent - 1; i >= 0; --i)
        subscription.recentAmounts.append(amounts[i]);

    if (subscription.referencePrice) {
        QList<SubscriptionPayment> sameCurrencyOldestFirst;
        // Walked in reverse because effectiveRates compares each payment with the one before it in
        // time.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            if (it->payment->devise == subscription.devise)
                sameCurrencyOldestFirst.append(*it->payment);
        }
        subscription.rates = effectiveRates(sameCurrencyOldestFirst, *subscription.referencePrice);
    }
    return subscription;
}
} // namespace

QList<PaymentGroup> splitCategoryPayments(qint64 categoryId, const QMap<QString, QString>& names,
                                          const QList<SubscriptionPayment>& payments)
{
    QList<PaymentGroup> groups;
    for (const GroupRefs& refs : splitRefs(categoryId, names, refsOf(payments))) {
        PaymentGroup group{refs.key, refs.label, {}};
        group.payments.reserve(refs.payments.size());
        for (const SubscriptionPayment* payment : refs.payments)
            group.payments.append(*payment);
        groups.append(std::move(group));
    }
    return groups;
}

DetectedSubscription buildSubscription(const PaymentGroup& group, const SubscriptionSettings& settings,
                                       const QDateTime& now)
{
    // The temporary group points into the argument's payments, which outlive the call.
    return buildFromRefs({group.key, group.label, refsOf(group.payments)}, settings, now);
}

QList<DetectedSubscription> analyzeSubscriptions(const QList<SubscriptionPayment>& payments,
                                                 const SubscriptionSettings& settings, const QDateTime& now)
{
    return analyzeSubscriptionRefs(refsOf(payments), settings, now);
}

QList<DetectedSubscription> analyzeSubscriptionRefs(const QList<const SubscriptionPayment*>& payments,
                                                    const SubscriptionSettings& settings,
                                                    const QDateTime& now)
{
    // One decision per category and call, from the first payment met; -1 marks
    // an untracked category, any other value its place among the tracked ones.
    QHash<qint64, qsizetype> categorySlot;
    QList<PaymentRefs> categoryPayments;
    for (const SubscriptionPayment* ref : payments) {
        const SubscriptionPayment& payment = *ref;
        auto it = categorySlot.constFind(payment.categoryId);
        if (it == categorySlot.cend()) {
            const bool tracked =
                isTrackedCategory(payment.categoryId, payment.categoryName, settings, payment.categoryCode);
            // The size is read before the list for this category is added, so it is that list's
            // index.
            it = categorySlot.insert(payment.categoryId, tracked ? categoryPayments.size() : -1);
            if (tracked)
                categoryPayments.emplaceBack();
        }
        if (*it >= 0)
            categoryPayments[*it].append(ref);
    }

    QList<DetectedSubscription> subscriptions;
    // The const view keeps the loop from detaching the list, which would copy it if it were
    // shared.
    for (const PaymentRefs& category : std::as_const(categoryPayments)) {
        // No list here is empty: each was created for a payment that was appended right after.
        const SubscriptionPayment& first = *category.constFirst();
        for (const GroupRefs& group : splitRefs(first.categoryId, first.categoryName, category)) {
            // Tested after the split, so ignoring "c12:spotify" hides that service and leaves the
            // others of category 12 listed.
            if (!settings.ignoredKeys.contains(group.key))
                subscriptions.append(buildFromRefs(group, settings, now));
        }
    }

    // Equal entries keep the order in which their categories and groups were met. Each
    // subscription here comes from a group with payments, so lastPayment has one to return.
    std::stable_sort(subscriptions.begin(), subscriptions.end(),
                     [](const DetectedSubscription& a, const DetectedSubscription& b) {
                         if (a.status != b.status)
                             return statusRank(a.status) < statusRank(b.status);
                         if (a.status == SubscriptionStatus::inactive)
                             return a.lastPayment().date > b.lastPayment().date;
                         return a.nextDate < b.nextDate;
                     });
    return subscriptions;
}
