#include "features/subscriptions/utils/subscription_detection.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {
constexpr qsizetype kSplitMinimumPayments = 4;
constexpr qsizetype kBucketMinimumPayments = 2;
constexpr qsizetype kQualifyingBucketsNeeded = 2;
constexpr double kCoveredShare = 0.8;
constexpr int kSmallestGapDays = 3;
constexpr qsizetype kEstimatedPayments = 3;
constexpr qsizetype kRecentAmounts = 6;
constexpr int kUpcomingHorizonDays = 30;
constexpr int kLatenessLimitDays = 15;

const std::array<QLatin1StringView, 9> kBrands = {
    QLatin1StringView("netflix"),    QLatin1StringView("spotify"),     QLatin1StringView("disney"),
    QLatin1StringView("primevideo"), QLatin1StringView("amazonprime"), QLatin1StringView("youtubepremium"),
    QLatin1StringView("applemusic"), QLatin1StringView("deezer"),      QLatin1StringView("canal+"),
};

// Sorted, for a binary search on the words of every description.
const std::array<QLatin1StringView, 86>& stopWords()
{
    static const std::array<QLatin1StringView, 86> words = [] {
        std::array<QLatin1StringView, 86> list = {
            QLatin1StringView("abonnement"),
            QLatin1StringView("abonnements"),
            QLatin1StringView("abo"),
            QLatin1StringView("abos"),
            QLatin1StringView("subscription"),
            QLatin1StringView("subscriptions"),
            QLatin1StringView("paiement"),
            QLatin1StringView("payment"),
            QLatin1StringView("paye"),
            QLatin1StringView("paid"),
            QLatin1StringView("mensuel"),
            QLatin1StringView("mensuelle"),
            QLatin1StringView("monthly"),
            QLatin1StringView("annuel"),
            QLatin1StringView("annuelle"),
            QLatin1StringView("yearly"),
            QLatin1StringView("annual"),
            QLatin1StringView("mois"),
            QLatin1StringView("month"),
            QLatin1StringView("an"),
            QLatin1StringView("annee"),
            QLatin1StringView("year"),
            QLatin1StringView("de"),
            QLatin1StringView("du"),
            QLatin1StringView("des"),
            QLatin1StringView("la"),
            QLatin1StringView("le"),
            QLatin1StringView("les"),
            QLatin1StringView("l"),
            QLatin1StringView("d"),
            QLatin1StringView("un"),
            QLatin1StringView("une"),
            QLatin1StringView("the"),
            QLatin1StringView("of"),
            QLatin1StringView("a"),
            QLatin1StringView("pour"),
            QLatin1StringView("for"),
            QLatin1StringView("frais"),
            QLatin1StringView("fee"),
            QLatin1StringView("fees"),
            QLatin1StringView("renouvellement"),
            QLatin1StringView("renewal"),
            QLatin1StringView("facture"),
            QLatin1StringView("invoice"),
            QLatin1StringView("carte"),
            QLatin1StringView("card"),
            QLatin1StringView("visa"),
            QLatin1StringView("janvier"),
            QLatin1StringView("fevrier"),
            QLatin1StringView("mars"),
            QLatin1StringView("avril"),
            QLatin1StringView("mai"),
            QLatin1StringView("juin"),
            QLatin1StringView("juillet"),
            QLatin1StringView("aout"),
            QLatin1StringView("septembre"),
            QLatin1StringView("octobre"),
            QLatin1StringView("novembre"),
            QLatin1StringView("decembre"),
            QLatin1StringView("january"),
            QLatin1StringView("february"),
            QLatin1StringView("march"),
            QLatin1StringView("april"),
            QLatin1StringView("may"),
            QLatin1StringView("june"),
            QLatin1StringView("july"),
            QLatin1StringView("august"),
            QLatin1StringView("september"),
            QLatin1StringView("october"),
            QLatin1StringView("november"),
            QLatin1StringView("december"),
            QLatin1StringView("jan"),
            QLatin1StringView("fev"),
            QLatin1StringView("feb"),
            QLatin1StringView("mar"),
            QLatin1StringView("avr"),
            QLatin1StringView("apr"),
            QLatin1StringView("juil"),
            QLatin1StringView("jul"),
            QLatin1StringView("aou"),
            QLatin1StringView("aug"),
            QLatin1StringView("sep"),
            QLatin1StringView("sept"),
            QLatin1StringView("oct"),
            QLatin1StringView("nov"),
            QLatin1StringView("dec"),
        };
        std::sort(list.begin(), list.end(), [](QLatin1StringView a, QLatin1StringView b) {
            return std::string_view(a.data(), size_t(a.size())) <
                   std::string_view(b.data(), size_t(b.size()));
        });
        return list;
    }();
    return words;
}

bool isStopWord(QStringView word)
{
    const auto& words = stopWords();
    const auto it = std::lower_bound(words.begin(), words.end(), word,
                                     [](QLatin1StringView a, QStringView b) { return b.compare(a) > 0; });
    return it != words.end() && word.compare(*it) == 0;
}

bool isKeyCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+';
}

bool allDigits(QStringView word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Appends the folded form of an already lower-cased character.
void appendFolded(QString& out, QChar c)
{
    switch (c.unicode()) {
    case u'à':
    case u'â':
    case u'ä':
        out += u'a';
        return;
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        out += u'e';
        return;
    case u'î':
    case u'ï':
        out += u'i';
        return;
    case u'ô':
    case u'ö':
        out += u'o';
        return;
    case u'ù':
    case u'û':
    case u'ü':
        out += u'u';
        return;
    case u'ç':
        out += u'c';
        return;
    case u'œ':
        out += QLatin1StringView("oe");
        return;
    default:
        out += c;
    }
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
std::optional<QString> labelFrom(const QString& key, const QList<SubscriptionPayment>& payments)
{
    const SubscriptionPayment* newest = nullptr;
    for (const SubscriptionPayment& payment : payments) {
        if (!newest || payment.date > newest->date)
            newest = &payment;
    }
    if (!newest)
        return std::nullopt;
    const QString description = newest->description.value_or(QString()).trimmed();
    if (description.isEmpty())
        return std::nullopt;
    const QStringList keyWords = key.split(u' ');
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QStringList kept;
    for (const QString& word : description.split(whitespace, Qt::SkipEmptyParts)) {
        QString letters;
        for (const QChar c : normalizeText(word)) {
            if (isKeyCharacter(c.unicode()))
                letters += c;
        }
        if (keyWords.contains(letters))
            kept.append(word);
    }
    return kept.isEmpty() ? description : kept.join(u' ');
}

int statusRank(SubscriptionStatus status)
{
    return static_cast<int>(status);
}

// The cycle of the distinct payment days, given as sorted Julian day numbers.
SubscriptionCycle cycleOfDays(const std::vector<qint64>& days)
{
    QList<int> gaps;
    for (size_t i = 1; i < days.size(); ++i) {
        const qint64 gap = days[i] - days[i - 1];
        if (gap >= kSmallestGapDays)
            gaps.append(int(gap));
    }
    if (gaps.isEmpty())
        return SubscriptionCycle::monthly;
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
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower)
        appendFolded(out, c);
    return out;
}

QString descriptionKey(const std::optional<QString>& description)
{
    if (!description || description->isEmpty())
        return {};
    const QString normalized = normalizeText(*description);
    QString key;
    qsizetype start = -1;
    const auto endWord = [&](qsizetype end) {
        const QStringView word = QStringView(normalized).sliced(start, end - start);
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
    if (start >= 0)
        endWord(normalized.size());
    return key;
}

bool isSubscriptionCategory(const QMap<QString, QString>& names, const std::optional<QString>& code)
{
    const QString normalizedCode = normalizeText(code.value_or(QString()));
    if (normalizedCode.contains(QLatin1StringView("subscription")) ||
        normalizedCode.contains(QLatin1StringView("streaming")))
        return true;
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
    return value.date();
}

int daysBetween(const QDate& from, const QDate& to)
{
    return int(from.daysTo(to));
}

QDate addMonths(const QDate& date, int months)
{
    // Counted on year × 12 + month so that the day is clamped to the target
    // month's last day (31 January + 1 month = 28 or 29 February).
    const int total = date.year() * 12 + (date.month() - 1) + months;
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
    return (double(sorted[middle - 1]) + double(sorted[middle])) / 2.0;
}

SubscriptionCycle inferCycle(const QList<QDateTime>& dates)
{
    std::vector<qint64> days;
    days.reserve(size_t(dates.size()));
    for (const QDateTime& date : dates)
        days.push_back(dateOnly(date).toJulianDay());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return cycleOfDays(days);
}

QDate nextExpectedDate(const QDateTime& last, SubscriptionCycle cycle)
{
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
    const int d = daysBetween(today, next);
    if (d == 0)
        return SubscriptionStatus::dueToday;
    if (d > 0)
        return d <= kUpcomingHorizonDays ? SubscriptionStatus::upcoming : SubscriptionStatus::active;
    if (-d > kLatenessLimitDays)
        return SubscriptionStatus::inactive;
    if (daysBetween(last, today) > 2 * SubscriptionCycles::days(cycle))
        return SubscriptionStatus::inactive;
    return SubscriptionStatus::late;
}

AmountEstimate estimateAmount(const QList<double>& amounts)
{
    if (amounts.isEmpty())
        return {};
    AmountEstimate result;
    const qsizetype averaged = std::min(amounts.size(), kEstimatedPayments);
    double sum = 0;
    for (qsizetype i = 0; i < averaged; ++i)
        sum += amounts[i];
    result.estimate = sum / double(averaged);
    result.maxAmount = *std::max_element(amounts.cbegin(), amounts.cend());
    result.minAmount = *std::min_element(amounts.cbegin(), amounts.cend());
    return result;
}

QHash<qint64, PaymentRate> effectiveRates(const QList<SubscriptionPayment>& payments,
                                          const ReferencePrice& referencePrice)
{
    QHash<qint64, PaymentRate> rates;
    if (!(referencePrice.amount > 0))
        return rates;
    std::optional<double> previous;
    for (const SubscriptionPayment& payment : payments) {
        if (payment.devise == referencePrice.currency)
            continue;
        PaymentRate rate;
        rate.rate = payment.amount / referencePrice.amount;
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
        const double monthly = subscription.estimate * SubscriptionCycles::monthlyFactor(subscription.cycle);
        const auto it = std::find_if(totals.begin(), totals.end(), [&](const CurrencyTotal& total) {
            return total.currency == subscription.devise;
        });
        if (it != totals.end())
            it->amount += monthly;
        else
            totals.append({subscription.devise, monthly});
    }
    return totals;
}

QList<PaymentGroup> splitCategoryPayments(qint64 categoryId, const QMap<QString, QString>& names,
                                          const QList<SubscriptionPayment>& payments)
{
    const QString wholeKey = u'c' + QString::number(categoryId);
    const QList<PaymentGroup> whole = {PaymentGroup{wholeKey, std::nullopt, payments}};
    if (payments.size() < kSplitMinimumPayments)
        return whole;
    if (hasBrand(normalizedNames(names)))
        return whole;

    // Buckets in the order their key is first met; each payment's bucket kept
    // so that the remainder keeps the payments' own order.
    QHash<QString, qsizetype> bucketOf;
    QList<QString> bucketKeys;
    QList<QList<qsizetype>> bucketPayments;
    std::vector<qsizetype> paymentBucket(size_t(payments.size()));
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const QString key = descriptionKey(payments[i].description);
        auto it = bucketOf.constFind(key);
        if (it == bucketOf.cend()) {
            it = bucketOf.insert(key, bucketKeys.size());
            bucketKeys.append(key);
            bucketPayments.emplaceBack();
        }
        bucketPayments[*it].append(i);
        paymentBucket[size_t(i)] = *it;
    }

    std::vector<bool> qualifies(size_t(bucketKeys.size()), false);
    qsizetype qualifyingBuckets = 0;
    qsizetype covered = 0;
    for (qsizetype b = 0; b < bucketKeys.size(); ++b) {
        if (!bucketKeys[b].isEmpty() && bucketPayments[b].size() >= kBucketMinimumPayments) {
            qualifies[size_t(b)] = true;
            ++qualifyingBuckets;
            covered += bucketPayments[b].size();
        }
    }
    if (qualifyingBuckets < kQualifyingBucketsNeeded ||
        double(covered) < kCoveredShare * double(payments.size()))
        return whole;

    QList<PaymentGroup> groups;
    for (qsizetype b = 0; b < bucketKeys.size(); ++b) {
        if (!qualifies[size_t(b)])
            continue;
        PaymentGroup group;
        group.key = wholeKey + u':' + bucketKeys[b];
        group.payments.reserve(bucketPayments[b].size());
        for (qsizetype i : std::as_const(bucketPayments[b]))
            group.payments.append(payments[i]);
        group.label = labelFrom(bucketKeys[b], group.payments);
        groups.append(std::move(group));
    }
    if (covered < payments.size()) {
        PaymentGroup rest{wholeKey, std::nullopt, {}};
        rest.payments.reserve(payments.size() - covered);
        for (qsizetype i = 0; i < payments.size(); ++i) {
            if (!qualifies[size_t(paymentBucket[size_t(i)])])
                rest.payments.append(payments[i]);
        }
        groups.append(std::move(rest));
    }
    return groups;
}

DetectedSubscription buildSubscription(const PaymentGroup& group, const SubscriptionSettings& settings,
                                       const QDateTime& now)
{
    DetectedSubscription subscription;
    subscription.key = group.key;
    subscription.customName = group.label;

    // Newest first; the instants are read once rather than at every comparison.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(group.payments.size()));
    for (qsizetype i = 0; i < group.payments.size(); ++i)
        order.emplace_back(group.payments[i].date.toMSecsSinceEpoch(), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    subscription.payments.reserve(group.payments.size());
    for (const auto& entry : order)
        subscription.payments.append(group.payments[entry.second]);
    if (subscription.payments.isEmpty())
        return subscription;

    const SubscriptionPayment& newest = subscription.payments.constFirst();
    subscription.devise = newest.devise;
    subscription.category = newest.category();

    QList<double> amounts;
    std::vector<qint64> days;
    days.reserve(size_t(subscription.payments.size()));
    const int thisYear = now.date().year();
    for (const SubscriptionPayment& payment : std::as_const(subscription.payments)) {
        const QDate day = dateOnly(payment.date);
        days.push_back(day.toJulianDay());
        if (payment.devise != subscription.devise)
            continue;
        amounts.append(payment.amount);
        subscription.totalSpent += payment.amount;
        if (day.year() == thisYear)
            subscription.spentThisYear += payment.amount;
    }

    if (const auto it = settings.cycleOverrides.constFind(group.key); it != settings.cycleOverrides.cend()) {
        subscription.cycle = *it;
        subscription.cycleOverridden = true;
    } else {
        // Newest first, so reversed they are ascending.
        std::reverse(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        subscription.cycle = cycleOfDays(days);
    }

    const QDate today = dateOnly(now);
    const QDate last = dateOnly(newest.date);
    subscription.nextDate = nextExpectedDate(newest.date, subscription.cycle);
    const AmountEstimate estimate = estimateAmount(amounts);
    subscription.estimate = estimate.estimate;
    subscription.maxAmount = estimate.maxAmount;
    subscription.minAmount = estimate.minAmount;
    if (const auto it = settings.referencePrices.constFind(group.key); it != settings.referencePrices.cend())
        subscription.referencePrice = *it;
    subscription.status = subscriptionStatus(subscription.cycle, last, subscription.nextDate, today);
    subscription.daysUntil = daysBetween(today, subscription.nextDate);

    const qsizetype recent = std::min(amounts.size(), kRecentAmounts);
    subscription.recentAmounts.reserve(recent);
    for (qsizetype i = recent - 1; i >= 0; --i)
        subscription.recentAmounts.append(amounts[i]);

    if (subscription.referencePrice) {
        QList<SubscriptionPayment> sameCurrencyOldestFirst;
        for (auto it = subscription.payments.crbegin(); it != subscription.payments.crend(); ++it) {
            if (it->devise == subscription.devise)
                sameCurrencyOldestFirst.append(*it);
        }
        subscription.rates = effectiveRates(sameCurrencyOldestFirst, *subscription.referencePrice);
    }
    return subscription;
}

QList<DetectedSubscription> analyzeSubscriptions(const QList<SubscriptionPayment>& payments,
                                                 const SubscriptionSettings& settings, const QDateTime& now)
{
    // One decision per category and call, from the first payment met; -1 marks
    // an untracked category, any other value its place among the tracked ones.
    QHash<qint64, qsizetype> categorySlot;
    QList<const SubscriptionPayment*> firstPayments;
    QList<QList<SubscriptionPayment>> categoryPayments;
    for (const SubscriptionPayment& payment : payments) {
        auto it = categorySlot.constFind(payment.categoryId);
        if (it == categorySlot.cend()) {
            const bool tracked =
                isTrackedCategory(payment.categoryId, payment.categoryName, settings, payment.categoryCode);
            it = categorySlot.insert(payment.categoryId, tracked ? firstPayments.size() : -1);
            if (tracked) {
                firstPayments.append(&payment);
                categoryPayments.emplaceBack();
            }
        }
        if (*it >= 0)
            categoryPayments[*it].append(payment);
    }

    QList<DetectedSubscription> subscriptions;
    for (qsizetype c = 0; c < firstPayments.size(); ++c) {
        const SubscriptionPayment& first = *firstPayments[c];
        for (const PaymentGroup& group :
             splitCategoryPayments(first.categoryId, first.categoryName, categoryPayments[c])) {
            if (!settings.ignoredKeys.contains(group.key))
                subscriptions.append(buildSubscription(group, settings, now));
        }
    }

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
