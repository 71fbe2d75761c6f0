/*
 * Copies the settings with chosen fields replaced, and converts them to and from the JSON object
 * kept as their record. Writing gives equal settings equal text, because the unordered sets are
 * sorted first and the maps are ordered already. Reading is lenient for the sets and maps, where
 * unusable entries are dropped one at a time, but a wrong "reminders" rejects the whole record.
 * Member names must stay the same in recordText and fromRecordText.
 */
#include "features/subscriptions/models/subscription_settings.h"

#include "core/models/json_reader.h"
#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {
// A missing member or one that is not an array gives an empty set. Elements without an integer
// value are skipped, and repeated ids collapse, so [7, 7, 9] gives {7, 9}.
QSet<qint64> integerSet(const QJsonValue& value)
{
    QSet<qint64> ids;
    if (!value.isArray())
        return ids;
    for (const QJsonValue& element : value.toArray()) {
        if (const auto id = Json::integer(element))
            ids.insert(*id);
    }
    return ids;
}

void writeIds(OrderedJsonWriter& writer, const QSet<qint64>& ids)
{
    // QSet has no stable order; sorting a copy keeps the text the same for the same ids.
    QList<qint64> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    writer.beginArray();
    for (qint64 id : sorted)
        writer.integer(id);
    writer.endArray();
}
} // namespace

SubscriptionSettings SubscriptionSettings::copyWith(
    std::optional<QSet<qint64>> trackedCategoryIds, std::optional<QSet<qint64>> ignoredCategoryIds,
    std::optional<QSet<QString>> ignoredKeys, std::optional<QMap<QString, ReferencePrice>> referencePrices,
    std::optional<QMap<QString, SubscriptionCycle>> cycleOverrides,
    std::optional<bool> remindersEnabled) const
{
    // An absent argument keeps the current value, while an empty set or map that is passed in
    // clears the field. The parameters hide the fields of the same name, hence the writes through
    // copy.
    SubscriptionSettings copy = *this;
    if (trackedCategoryIds)
        copy.trackedCategoryIds = std::move(*trackedCategoryIds);
    if (ignoredCategoryIds)
        copy.ignoredCategoryIds = std::move(*ignoredCategoryIds);
    if (ignoredKeys)
        copy.ignoredKeys = std::move(*ignoredKeys);
    if (referencePrices)
        copy.referencePrices = std::move(*referencePrices);
    if (cycleOverrides)
        copy.cycleOverrides = std::move(*cycleOverrides);
    if (remindersEnabled)
        copy.remindersEnabled = *remindersEnabled;
    return copy;
}

QString SubscriptionSettings::recordText() const
{
    OrderedJsonWriter writer;
    writer.beginObject();
    writer.key(u"tracked");
    writeIds(writer, trackedCategoryIds);
    writer.key(u"ignored");
    writeIds(writer, ignoredCategoryIds);
    writer.key(u"ignoredKeys");
    // Sorted for the same reason as the ids.
    QStringList keys(ignoredKeys.cbegin(), ignoredKeys.cend());
    keys.sort();
    writer.beginArray();
    for (const QString& key : std::as_const(keys))
        writer.text(key);
    writer.endArray();
    writer.key(u"prices");
    writer.beginObject();
    for (auto it = referencePrices.cbegin(); it != referencePrices.cend(); ++it) {
        writer.key(it.key());
        writer.beginObject();
        writer.key(u"amount");
        writer.real(it->amount);
        writer.key(u"currency");
        writer.text(it->currency);
        writer.endObject();
    }
    writer.endObject();
    writer.key(u"cycles");
    writer.beginObject();
    for (auto it = cycleOverrides.cbegin(); it != cycleOverrides.cend(); ++it) {
        writer.key(it.key());
        // Stored as the cycle's text id and not its enum number, as fromId expects when the record
        // is read.
        writer.text(SubscriptionCycles::id(it.value()));
    }
    writer.endObject();
    writer.key(u"reminders");
    writer.boolean(remindersEnabled);
    writer.endObject();
    return writer.result();
}

SubscriptionSettings SubscriptionSettings::fromRecordText(const std::optional<QString>& text)
{
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return {};
    const QJsonObject json = document.object();
    const QJsonValue reminders = json.value(QLatin1String("reminders"));
    // Checked before anything else is read, because this one member decides whether the record is
    // used at all.
    if (!reminders.isUndefined() && !reminders.isNull() && !reminders.isBool())
        return {};

    SubscriptionSettings settings;
    // A missing or null flag means reminders are on, as in a fresh settings object.
    settings.remindersEnabled = reminders.isBool() ? reminders.toBool() : true;
    settings.trackedCategoryIds = integerSet(json.value(QLatin1String("tracked")));
    settings.ignoredCategoryIds = integerSet(json.value(QLatin1String("ignored")));
    const QJsonValue ignoredKeys = json.value(QLatin1String("ignoredKeys"));
    if (ignoredKeys.isArray()) {
        for (const QJsonValue& element : ignoredKeys.toArray())
            settings.ignoredKeys.insert(Json::toText(element));
    }
    const QJsonValue prices = json.value(QLatin1String("prices"));
    if (prices.isObject()) {
        const QJsonObject object = prices.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // An entry that yields no price is left out, and the other prices are still read.
            if (const auto price = ReferencePrice::fromJson(it.value()))
                settings.referencePrices.insert(it.key(), *price);
        }
    }
    const QJsonValue cycles = json.value(QLatin1String("cycles"));
    if (cycles.isObject()) {
        const QJsonObject object = cycles.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Text that fromId does not recognise leaves that key without an override.
            if (const auto cycle = SubscriptionCycles::fromId(Json::toText(it.value())))
                settings.cycleOverrides.insert(it.key(), *cycle);
        }
    }
    return settings;
}
