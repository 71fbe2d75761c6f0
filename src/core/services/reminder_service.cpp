/*
 * Sends the reminder requests through AuthedHttp and turns the answers into Reminder values. Each
 * method builds its address with url() or reminderUrl(), awaits the request, checks the status and
 * only then reads a body. Creating and updating report a refusal through refusal(), while loading
 * and deleting put the status code in the error text.
 */
#include "core/services/reminder_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "core/network/authed_http.h"
#include "core/network/url_encoding.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
// The stored token is added by the request functions, for the server of API_URL only.
HttpHeaders jsonHeaders()
{
    return {{"Content-Type", "application/json; charset=UTF-8"}};
}

QUrl reminderUrl(qint64 id)
{
    // Identifier 42 gives the path "/reminders/42".
    return ReminderService::url(QStringLiteral("/reminders/") + UrlEncoding::segment(QString::number(id)));
}

Reminder readReminder(const HttpResponse& response)
{
    const QJsonValue body = response.data();
    // Checked first because toObject() on any other JSON value returns an empty object, which
    // would hide the wrong shape.
    if (!body.isObject())
        throw JsonFormatError("the reminder answer is not an object");
    return Reminder::fromJson(body.toObject());
}

// The server's "message" in its text form, else `fallback`.
AppException refusal(const HttpResponse& response, const char* fallback)
{
    const QJsonValue body = response.data();
    if (body.isObject()) {
        const QJsonValue message = body.toObject().value(QStringLiteral("message"));
        // A missing key reads as undefined, so {} and {"message":null} both end in the fallback,
        // while {"message":"Bad time"} is reported with the server's own text.
        if (!message.isUndefined() && !message.isNull())
            return AppException(Json::toText(message));
    }
    return AppException(QString::fromLatin1(fallback));
}
} // namespace

QUrl ReminderService::url(const QString& path)
{
    // Plain concatenation: `path` must bring its own leading slash.
    return QUrl(AppConfig::current().apiUrl() + path);
}

QCoro::Task<QList<Reminder>> ReminderService::getReminders() const
{
    const HttpResponse response = co_await AuthedHttp::get(url(QStringLiteral("/reminders")), jsonHeaders());
    // Stricter than the other methods, which accept whatever isSuccess() does: here another
    // success status is a failure too.
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load reminders: ") +
                           QString::number(response.statusCode));
    co_return readJsonList<Reminder>(response.data(), "Reminder");
}

QCoro::Task<Reminder> ReminderService::createReminder(QString time, QString timezone) const
{
    // In this order: "time", "timezone", "isActive".
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("time"), time)
                                .add(QStringLiteral("timezone"), timezone)
                                .add(QStringLiteral("isActive"), true)
                                .toJson();
    const HttpResponse response =
        co_await AuthedHttp::post(url(QStringLiteral("/reminders")), jsonHeaders(), body);
    if (!response.isSuccess())
        throw refusal(response, "Failed to create reminder");
    // The result is the server's version of the reminder, including the identifier it was given,
    // rather than an echo of the arguments.
    co_return readReminder(response);
}

QCoro::Task<Reminder> ReminderService::updateReminder(qint64 id, bool isActive) const
{
    // Only the active flag is sent. QJsonObject sorts its keys, which makes no difference with a
    // single one, so OrderedJsonObject is not needed here.
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("isActive"), isActive}}).toJson(QJsonDocument::Compact);
    const HttpResponse response = co_await AuthedHttp::put(reminderUrl(id), jsonHeaders(), body);
    if (!response.isSuccess())
        throw refusal(response, "Failed to update reminder");
    co_return readReminder(response);
}

QCoro::Task<void> ReminderService::deleteReminder(qint64 id) const
{
    const HttpResponse response = co_await AuthedHttp::del(reminderUrl(id), jsonHeaders());
    // The body is read in neither case: success returns nothing, and a refusal carries only the
    // status.
    if (!response.isSuccess())
        throw AppException(QStringLiteral("Failed to delete reminder: ") +
                           QString::number(response.statusCode));
}
