/*
 * Builds payments from expense transactions and moves lists of them to and from stored JSON text.
 * On the way in, fromTransaction filters a transaction and copies what is needed, so a payment no
 * longer depends on the transaction it came from. On the way out, recordText calls writeJson for
 * the payments of a list, and fromRecordText parses the array and hands its elements to fromJson.
 * The member names and the date form are shared by writer and reader, so a change to one side
 * needs the same change on the other.
 */
#include "features/subscriptions/models/subscription_payment.h"

#include "core/models/json_reader.h"
#include "core/utils/local_time.h"
#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {
// "2025-03-05T14:30:00.000" as the local time written by writeJson,
// microseconds ignored. A stored record holds thousands of these, and Qt's
// reading of a zone-less text asks the system for the offset of each one.
std::optional<QDateTime> readWrittenLocalDate(QStringView text)
{
    // Reads count digits starting at from; "05" gives 0 * 10 + 0, then 0 * 10 + 5 = 5. Any other
    // character ends it with -1, which digits alone can never produce. The caller must have
    // checked that the range lies within the text.
    const auto digits = [&](qsizetype from, qsizetype count) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // The length test comes first because the indexed reads after it need at least the 19
    // characters of "2025-03-05T14:30:00".
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    int msec = 0;
    if (text.size() > 19) {
        // What follows the point at index 19: a text of 23 characters leaves 3 digits, one of 26
        // leaves 6. A trailing zone letter, as in "00.000Z", counts as a fourth fraction
        // character, fails the digit test and sends the text to the general reader.
        const qsizetype fraction = text.size() - 20;
        if (text[19] != u'.' || fraction < 3 || fraction > 6 || digits(20, fraction) < 0)
            return std::nullopt;
        // Takes the first three fraction digits, so ".123456" becomes 123 ms.
        msec = digits(20, 3);
    }
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    const QTime time(digits(11, 2), digits(14, 2), digits(17, 2), msec);
    // Digits in the right places may still name no real day, such as 2025-02-30; the result is
    // then empty and fromJson turns to the general reader.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return LocalTime::fromLocalWallTime(date, time);
}

// Converts to local time before taking the parts, since the text carries no zone and is read back
// as local wall time. The milliseconds are written even when zero, which gives the 23-character
// form that readWrittenLocalDate accepts.
QString writtenLocalDate(const QDateTime& value)
{
    const QDateTime local = LocalTime::toLocal(value);
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second(), time.msec());
}
} // namespace

std::optional<SubscriptionPayment> SubscriptionPayment::fromTransaction(const Transaction& transaction)
{
    // The presence test guards the dereferences here and below.
    if (!transaction.categorie || !transaction.categorie->isExpense())
        return std::nullopt;
    // A transaction without a type is not taken for a transfer and goes on to the next test.
    if (transaction.type && transaction.type->isTransfer)
        return std::nullopt;
    if (transaction.walletReceiverId)
        return std::nullopt;
    const TransactionCategory& category = *transaction.categorie;
    SubscriptionPayment payment;
    payment.id = transaction.id;
    payment.categoryId = category.id;
    payment.categoryName = category.value;
    payment.categoryIsGlobal = category.isGlobal;
    payment.categoryCode = category.code;
    payment.categoryPhotoUrl = category.photoUrl;
    payment.date = transaction.dateTransaction;
    // An amount of 15000 with a fee of 500 gives 15500; a missing fee counts as 0.
    payment.amount = transaction.montant + transaction.fee.value_or(0);
    payment.walletId = transaction.walletId;
    // Without a wallet object the name stays empty and devise keeps the default of its field,
    // while walletId is still set.
    if (transaction.wallet) {
        payment.walletName = transaction.wallet->name;
        payment.devise = transaction.wallet->devise;
    }
    payment.description = transaction.description;
    return payment;
}

// The payment stores neither type nor status, so both are fixed here. "expense" matches what
// fromTransaction lets through.
TransactionCategory SubscriptionPayment::category() const
{
    TransactionCategory category;
    category.id = categoryId;
    category.value = categoryName;
    category.type = QStringLiteral("expense");
    category.code = categoryCode;
    category.status = QStringLiteral("active");
    category.isGlobal = categoryIsGlobal;
    category.photoUrl = categoryPhotoUrl;
    return category;
}

// The order of the calls is the order of the members in the stored text.
void SubscriptionPayment::writeJson(OrderedJsonWriter& writer) const
{
    writer.beginObject();
    writer.key(u"id");
    writer.integer(id);
    writer.key(u"categoryId");
    writer.integer(categoryId);
    writer.key(u"categoryName");
    writer.beginObject();
    // QMap iterates in key order, so equal names give the same text whatever order they were
    // inserted in.
    for (auto it = categoryName.cbegin(); it != categoryName.cend(); ++it) {
        writer.key(it.key());
        writer.text(it.value());
    }
    writer.endObject();
    writer.key(u"categoryIsGlobal");
    writer.boolean(categoryIsGlobal);
    writer.key(u"categoryCode");
    writer.optionalText(categoryCode);
    writer.key(u"categoryPhotoUrl");
    writer.optionalText(categoryPhotoUrl);
    writer.key(u"date");
    writer.text(writtenLocalDate(date));
    writer.key(u"amount");
    writer.real(amount);
    writer.key(u"walletId");
    writer.integer(walletId);
    writer.key(u"walletName");
    writer.optionalText(walletName);
    writer.key(u"devise");
    writer.text(devise);
    writer.key(u"description");
    writer.optionalText(description);
    writer.endObject();
}

SubscriptionPayment SubscriptionPayment::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "SubscriptionPayment");
    SubscriptionPayment payment;
    payment.id = reader.requireInt({"id"});
    payment.categoryId = reader.requireInt({"categoryId"});
    const QJsonValue names = json.value(QLatin1String("categoryName"));
    // A missing or malformed name object leaves the map empty and does not reject the payment,
    // unlike a bad id or amount.
    if (names.isObject()) {
        const QJsonObject object = names.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            payment.categoryName.insert(it.key(), it.value().isNull() ? QString() : Json::toText(it.value()));
    }
    payment.categoryIsGlobal = reader.optionalBool({"categoryIsGlobal"}).value_or(true);
    payment.categoryCode = reader.optionalString({"categoryCode"});
    payment.categoryPhotoUrl = reader.optionalString({"categoryPhotoUrl"});
    const QString date = reader.requireString({"date"});
    // Tries the cheap fixed form first. Text in another form, for instance with a zone, goes
    // through requireDateTime and is then brought to local time.
    if (const auto written = readWrittenLocalDate(date))
        payment.date = *written;
    else
        payment.date = LocalTime::toLocal(reader.requireDateTime({"date"}));
    const QJsonValue amount = json.value(QLatin1String("amount"));
    if (!amount.isDouble())
        reader.fail({"amount"}, "is not a number");
    payment.amount = amount.toDouble();
    payment.walletId = reader.requireInt({"walletId"});
    payment.walletName = reader.optionalString({"walletName"});
    payment.devise = reader.optionalString({"devise"}).value_or(QStringLiteral("MGA"));
    payment.description = reader.optionalString({"description"});
    return payment;
}

QString SubscriptionPayment::recordText(const QList<SubscriptionPayment>& payments)
{
    OrderedJsonWriter writer;
    writer.beginArray();
    for (const SubscriptionPayment& payment : payments) {
        if (std::isfinite(payment.amount))
            payment.writeJson(writer);
    }
    writer.endArray();
    return writer.result();
}

QList<SubscriptionPayment> SubscriptionPayment::fromRecordText(const std::optional<QString>& text)
{
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Text that does not parse gives a null document, which is no array either, so both cases end
    // here.
    if (!document.isArray())
        return {};
    const QJsonArray array = document.array();
    QList<SubscriptionPayment> payments;
    payments.reserve(array.size());
    // A single bad element discards the payments already read. Just JsonFormatError is caught; any
    // other exception goes on to the caller.
    try {
        for (const QJsonValue& element : array) {
            if (!element.isObject())
                return {};
            payments.append(fromJson(element.toObject()));
        }
    } catch (const JsonFormatError&) {
        return {};
    }
    return payments;
}
