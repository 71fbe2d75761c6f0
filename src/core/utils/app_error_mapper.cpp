/*
 * Reduces an error to one lower-cased text and picks a user sentence from its type and that text.
 * The public overloads accept an exception pointer, an exception_ptr or a JSON body, and those
 * that build a general message meet in mapNormalized. There a "too many attempts" refusal is
 * tested first, then an HttpError is mapped by kind and status, and anything else is searched for
 * known words. The caller's fallback, or a default sentence, is used when nothing matches. All
 * searched markers must be written in lower case, because the text they are compared with already
 * is.
 */
#include "core/utils/app_error_mapper.h"

#include "core/localization/text_tables.h"
#include "core/network/http_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// "fr", "FR" and "fr-CA" are French; every other code, an empty one included, means English.
bool isFrenchCode(const QString& languageCode)
{
    return languageCode.toLower().startsWith(QLatin1String("fr"));
}

QString defaultFallback(bool french)
{
    return french ? QStringLiteral("Une erreur est survenue. Veuillez réessayer.")
                  : QStringLiteral("Something went wrong. Please try again.");
}

// A sentence given only in the other language is not used: with just `en` set, a French user gets
// the French default.
QString callFallback(bool french, const ErrorFallback& fallback)
{
    const std::optional<QString>& chosen = french ? fallback.fr : fallback.en;
    return chosen.value_or(defaultFallback(french));
}

// Objects and lists become compact JSON, with no blank after a colon; the retry pattern in
// waitSeconds depends on that and on the lower case.
QString jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)).toLower();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)).toLower();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble()).toLower();
    case QJsonValue::String:
        return value.toString().toLower();
    }
    return {};
}

QString exceptionText(const std::exception& error)
{
    // An AppException keeps its QString, so its message is read directly instead of being decoded
    // again from what().
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return app->message();
    return QString::fromUtf8(error.what());
}

// For an HttpError the message, underlying cause, status and body are joined with blanks, so one
// search covers them all. A null error gives an empty text, which matches no marker.
QString normalizedErrorText(const std::exception* error)
{
    if (!error)
        return {};
    if (const auto* http = dynamic_cast<const HttpError*>(error)) {
        QStringList parts{http->message()};
        if (!http->underlying().isEmpty())
            parts << http->underlying();
        if (const auto status = http->statusCode())
            parts << QString::number(*status);
        parts << jsonText(http->body());
        return parts.join(QLatin1Char(' ')).toLower();
    }
    return exceptionText(*error).toLower();
}

bool looksLikeNetworkIssue(const QString& text)
{
    static const char* const kMarkers[] = {
        "socketexception", "failed host lookup", "network is unreachable", "connection refused",
        "timed out",       "connection timeout", "connection error",
    };
    for (const char* marker : kMarkers) {
        if (text.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

QString text(bool french, const char* key)
{
    return zelkText(french, QString::fromLatin1(key));
}

// Reads the wait from the key form first, then from the body: "too_many_attempts:60" gives 60, and
// a body holding "retryAfter":90, lower-cased by then, gives 90. The body form needs a bare
// number, not a quoted one.
std::optional<qint64> waitSeconds(const QString& normalized)
{
    static const QRegularExpression keyWait(QStringLiteral("too_many_attempts:(\\d+)"));
    static const QRegularExpression bodyWait(QStringLiteral("\"retryafter\":(\\d+)"));
    QRegularExpressionMatch match = keyWait.match(normalized);
    if (!match.hasMatch())
        match = bodyWait.match(normalized);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = match.captured(1).toLongLong(&ok);
    // A run of digits too large for qint64 fails to convert and counts as no wait given.
    return ok ? std::optional<qint64>(seconds) : std::nullopt;
}

// Returns nothing when the error is not a refusal, which lets mapNormalized go on to its other
// tests.
std::optional<QString> tooManyAttempts(const std::exception* error, const QString& normalized, bool french)
{
    const auto* http = dynamic_cast<const HttpError*>(error);
    // Either sign is enough: the key anywhere in the text, or status 429 on an HttpError even when
    // the body lacks the key.
    const bool refused = normalized.contains(QLatin1String("too_many_attempts")) ||
                         (http && http->statusCode() == std::optional<int>(429));
    if (!refused)
        return std::nullopt;
    const std::optional<qint64> seconds = waitSeconds(normalized);
    // Without a positive wait there is no time to announce, so the general sentence is used.
    if (!seconds || *seconds <= 0)
        return text(french, "too_many_attempts_please_try_again_in_a_few");
    // Rounded up so that the user is not told to retry too early: 61 seconds become 2 minutes.
    const auto minutes = static_cast<qint64>(std::ceil(static_cast<double>(*seconds) / 60.0));
    if (minutes < 60) {
        return french ? QStringLiteral("Trop de tentatives. Réessayez dans %1 min.").arg(minutes)
                      : QStringLiteral("Too many attempts. Please try again in %1 min.").arg(minutes);
    }
    // Hours are rounded up from the rounded minutes: 3541 seconds give 60 minutes and so 1 h,
    // while 5400 seconds give 90 minutes and so 2 h.
    const auto hours = static_cast<qint64>(std::ceil(static_cast<double>(minutes) / 60.0));
    return french ? QStringLiteral("Trop de tentatives. Réessayez dans %1 h.").arg(hours)
                  : QStringLiteral("Too many attempts. Please try again in %1 h.").arg(hours);
}

// `fallback` is already resolved to the user's language by callFallback. Status 429 does not get
// here from mapNormalized, which answers it earlier.
QString mapHttpError(const HttpError& error, bool french, const QString& fallback)
{
    const QString connection = text(french, "connection_issue_check_your_internet_and_try");
    switch (error.kind()) {
    case HttpError::Kind::ConnectionTimeout:
    case HttpError::Kind::SendTimeout:
    case HttpError::Kind::ReceiveTimeout:
        return text(french, "request_timed_out_please_try_again");
    case HttpError::Kind::BadCertificate:
        return text(french, "invalid_secure_connection");
    case HttpError::Kind::BadResponse: {
        // A missing status becomes 0, which matches none of the tests below and leaves the
        // decision to the body.
        const int status = error.statusCode().value_or(0);
        if (status == 401)
            return text(french, "session_expired_please_sign_in_again");
        if (status == 403)
            return text(french, "action_not_allowed");
        if (status == 404)
            return text(french, "resource_not_found");
        if (status >= 500)
            return text(french, "server_unavailable_please_try_again_later");
        // Other statuses, such as 400, give the caller's sentence unless the body itself reports a
        // network problem.
        return looksLikeNetworkIssue(jsonText(error.body())) ? connection : fallback;
    }
    case HttpError::Kind::Cancelled:
        return text(french, "request_cancelled");
    case HttpError::Kind::Connection:
        return connection;
    case HttpError::Kind::Other: {
        // The underlying cause is preferred; when it is empty, the whole normalized text of the
        // error is searched instead.
        const QString cause =
            error.underlying().isEmpty() ? normalizedErrorText(&error) : error.underlying().toLower();
        return looksLikeNetworkIssue(cause) ? connection : fallback;
    }
    }
    return fallback;
}

// The order of the tests decides the sentence when several would match. `error` may be null, as it
// is for a JSON body; the dynamic_casts then give null and only the text is examined.
QString mapNormalized(const std::exception* error, const QString& normalized, bool french,
                      const ErrorFallback& callerFallback)
{
    const QString fallback = callFallback(french, callerFallback);
    // This must come before mapHttpError, which has no case for 429 and would normally answer it
    // with the fallback.
    if (const std::optional<QString> refusal = tooManyAttempts(error, normalized, french))
        return *refusal;
    if (const auto* http = dynamic_cast<const HttpError*>(error))
        return mapHttpError(*http, french, fallback);
    if (looksLikeNetworkIssue(normalized))
        return text(french, "connection_issue_check_your_internet_and_try");
    // These are plain substring tests and the first group that matches wins: a text holding both
    // "not found" and "500" is reported as not found.
    const auto holdsAny = [&normalized](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (normalized.contains(QLatin1String(word)))
                return true;
        }
        return false;
    };
    if (holdsAny({"unauthorized", "401"}))
        return text(french, "session_expired_please_sign_in_again");
    if (holdsAny({"forbidden", "403"}))
        return text(french, "action_not_allowed");
    if (holdsAny({"not found", "404"}))
        return text(french, "resource_not_found");
    if (holdsAny({"500", "502", "503", "internal server"}))
        return text(french, "server_unavailable_please_try_again_later");
    return fallback;
}

// Calls `use` with the exception held by `error` (null when there is none).
template <typename Use> auto withException(const std::exception_ptr& error, Use use)
{
    if (!error)
        return use(static_cast<const std::exception*>(nullptr));
    // Rethrowing is the way to reach the object inside an exception_ptr. `use` runs within the
    // handler, while `caught` is certain to be alive, so it must not keep the pointer.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return use(&caught);
    } catch (...) {
        // Not an exception type of ours or the library's: nothing in it to read.
        return use(static_cast<const std::exception*>(nullptr));
    }
}

} // namespace

QString AppErrorMapper::toUserMessage(const std::exception* error, const QString& languageCode,
                                      const ErrorFallback& fallback)
{
    return mapNormalized(error, normalizedErrorText(error), isFrenchCode(languageCode), fallback);
}

QString AppErrorMapper::toUserMessage(const std::exception_ptr& error, const QString& languageCode,
                                      const ErrorFallback& fallback)
{
    return withException(
        error, [&](const std::exception* caught) { return toUserMessage(caught, languageCode, fallback); });
}

QString AppErrorMapper::toUserMessage(const QJsonValue& body, const QString& languageCode,
                                      const ErrorFallback& fallback)
{
    // No exception exists here, so a refusal is recognised only by its key in the body, not by a
    // status.
    return mapNormalized(nullptr, jsonText(body), isFrenchCode(languageCode), fallback);
}

std::optional<QString> AppErrorMapper::tooManyAttemptsMessage(const std::exception* error,
                                                              const QString& languageCode)
{
    return tooManyAttempts(error, normalizedErrorText(error), isFrenchCode(languageCode));
}

bool AppErrorMapper::containsErrorKey(const std::exception* error, const QString& key)
{
    // The key is lower-cased to match the normalized text, so "TOO_MANY_ATTEMPTS" is found in any
    // spelling of case.
    return normalizedErrorText(error).contains(key.toLower());
}

bool AppErrorMapper::containsErrorKey(const std::exception_ptr& error, const QString& key)
{
    return withException(error, [&](const std::exception* caught) { return containsErrorKey(caught, key); });
}
