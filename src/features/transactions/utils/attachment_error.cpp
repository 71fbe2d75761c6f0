/*
 * Maps a failure to one of the known attachment errors, or to nothing, and gives each error its
 * name and text key. The exception_ptr overload rethrows to reach the exception and hands it to
 * the other overload, which chooses the text to search by dynamic type: the server's message, the
 * application's message or what(). That text goes to codeIn, which looks for the machine codes.
 */
#include "features/transactions/utils/attachment_error.h"

#include "core/network/http_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace {
// Tested in this order: a body may name several.
const std::array<std::pair<const char*, AttachmentError>, 4> kCodes{{
    {"FILE_TOO_LARGE", AttachmentError::tooLarge},
    {"FILE_TYPE_NOT_ALLOWED", AttachmentError::typeNotAllowed},
    {"TOO_MANY_FILES", AttachmentError::tooMany},
    {"FILE_QUOTA_EXCEEDED", AttachmentError::quotaExceeded},
}};

// A substring search in upper-cased text, so a code is found inside a longer sentence and in any
// letter case; the codes in kCodes must therefore be upper case. With two codes present, the
// earlier table entry wins, not the earlier position.
std::optional<AttachmentError> codeIn(const QString& text)
{
    const QString upper = text.toUpper();
    for (const auto& [code, error] : kCodes) {
        if (upper.contains(QLatin1String(code)))
            return error;
    }
    return std::nullopt;
}

QString jsonText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// The body's "message" member when the body is an object (a list joined with
// blanks), else the whole body.
QString messageOf(const HttpError& error)
{
    // Without a response there is no body to search, and the decision falls to the status alone.
    if (!error.response())
        return {};
    QJsonValue body = error.body();
    if (body.isObject())
        body = body.toObject().value(QStringLiteral("message"));
    // Covers a "message" list as well as a body that is itself a list. Nested objects become
    // compact JSON, so a code inside them is still found.
    if (body.isArray()) {
        QStringList items;
        for (const QJsonValue& item : body.toArray())
            items.append(jsonText(item));
        return items.join(u' ');
    }
    return jsonText(body);
}
} // namespace

std::optional<AttachmentError> attachmentErrorOf(const std::exception& error)
{
    if (const auto* http = dynamic_cast<const HttpError*>(&error)) {
        // Decided before the body is looked at, so 413 means too large whatever code the message
        // holds.
        if (http->statusCode() == 413)
            return AttachmentError::tooLarge;
        if (const auto code = codeIn(messageOf(*http)))
            return code;
        // Only a fallback, since a code in the body says more than the status.
        if (http->statusCode() == 404)
            return AttachmentError::notFound;
        return std::nullopt;
    }
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return codeIn(app->message());
    return codeIn(QString::fromUtf8(error.what()));
}

std::optional<AttachmentError> attachmentErrorOf(const std::exception_ptr& error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, hence the test first.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return attachmentErrorOf(e);
    } catch (...) {
        // A thrown value that is no std::exception has no text to search.
        return std::nullopt;
    }
}

QString attachmentErrorName(AttachmentError error)
{
    switch (error) {
    case AttachmentError::tooLarge:
        return QStringLiteral("AttachmentError.tooLarge");
    case AttachmentError::typeNotAllowed:
        return QStringLiteral("AttachmentError.typeNotAllowed");
    case AttachmentError::tooMany:
        return QStringLiteral("AttachmentError.tooMany");
    case AttachmentError::quotaExceeded:
        return QStringLiteral("AttachmentError.quotaExceeded");
    case AttachmentError::notFound:
        return QStringLiteral("AttachmentError.notFound");
    }
    // Reached only by a value outside the enumeration. With no default case, the compiler can warn
    // when a new enumerator is not handled.
    return {};
}

QString attachmentErrorKey(AttachmentError error)
{
    switch (error) {
    case AttachmentError::tooLarge:
        return QStringLiteral("attachments_error_too_large");
    case AttachmentError::typeNotAllowed:
        return QStringLiteral("attachments_error_type");
    case AttachmentError::tooMany:
        return QStringLiteral("attachments_error_too_many");
    case AttachmentError::quotaExceeded:
        return QStringLiteral("attachments_error_quota");
    case AttachmentError::notFound:
        return QStringLiteral("attachments_error_not_found");
    }
    return {};
}
