#pragma once
// The kind of code that opens the app lock, and its stored text.
#include <QString>
#include <optional>

enum class AppLockMethod { Pin, Password };

namespace AppLockMethods {
inline QString toStored(AppLockMethod method)
{
    return method == AppLockMethod::Password ? QStringLiteral("password") : QStringLiteral("pin");
}

// Anything but the two known texts is no method.
inline std::optional<AppLockMethod> fromStored(const std::optional<QString>& text)
{
    if (text == QStringLiteral("password"))
        return AppLockMethod::Password;
    if (text == QStringLiteral("pin"))
        return AppLockMethod::Pin;
    return std::nullopt;
}
} // namespace AppLockMethods
