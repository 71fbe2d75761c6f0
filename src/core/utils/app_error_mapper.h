#pragma once
// Turns any failure a screen or service caught into one short sentence for the
// user, in French or English. Feature code tests its own error keys first and
// falls back to toUserMessage.
#include <QJsonValue>
#include <QString>
#include <exception>
#include <optional>

// The caller's own sentence for a failure nothing more specific explains.
struct ErrorFallback {
    std::optional<QString> en;
    std::optional<QString> fr;
};

class AppErrorMapper {
  public:
    AppErrorMapper() = delete;

    // `error` null means "no error object"; `languageCode` is "fr", "en", "fr-CA"…
    static QString toUserMessage(const std::exception* error, const QString& languageCode,
                                 const ErrorFallback& fallback = {});
    static QString toUserMessage(const std::exception& error, const QString& languageCode,
                                 const ErrorFallback& fallback = {})
    {
        return toUserMessage(&error, languageCode, fallback);
    }
    static QString toUserMessage(const std::exception_ptr& error, const QString& languageCode,
                                 const ErrorFallback& fallback = {});
    // A decoded response body (a map or a list) given as the error.
    static QString toUserMessage(const QJsonValue& body, const QString& languageCode,
                                 const ErrorFallback& fallback = {});

    // The message for a "too many attempts" refusal, or nothing when the error is not one.
    static std::optional<QString> tooManyAttemptsMessage(const std::exception* error,
                                                         const QString& languageCode);
    static std::optional<QString> tooManyAttemptsMessage(const std::exception& error,
                                                         const QString& languageCode)
    {
        return tooManyAttemptsMessage(&error, languageCode);
    }

    // True when the error's lower-cased text holds `key`, in any case.
    static bool containsErrorKey(const std::exception* error, const QString& key);
    static bool containsErrorKey(const std::exception& error, const QString& key)
    {
        return containsErrorKey(&error, key);
    }
    static bool containsErrorKey(const std::exception_ptr& error, const QString& key);
};
