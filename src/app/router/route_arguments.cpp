/*
 * Turns the untyped extra value of a navigation into the argument structs of two routes, refusing
 * wrong data with RouteArgumentError. Each fromExtra() makes sure it has a map, reads the required
 * keys and then the optional one, and throws at the first that does not fit, so a caller never
 * gets a half-filled struct.
 */
#include "app/router/route_arguments.h"

#include <QVariantMap>

namespace {
QVariantMap mapOf(const QVariant& extra)
{
    if (extra.metaType() != QMetaType::fromType<QVariantMap>())
        throw RouteArgumentError("route arguments must be a map");
    return extra.toMap();
}

QString requiredText(const QVariantMap& map, const QString& key)
{
    // A missing key gives an invalid variant, which fails the type test too, so absence and a
    // wrong type end in the same error. An empty text passes.
    const QVariant value = map.value(key);
    if (value.metaType() != QMetaType::fromType<QString>())
        throw RouteArgumentError(qPrintable(QStringLiteral("route argument %1 must be a text").arg(key)));
    return value.toString();
}

int requiredInt(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    const int type = value.metaType().id();
    bool ok = false;
    const int result = value.toInt(&ok);
    // toInt() would also convert a text or a double; the type test turns these away, so 12 is
    // accepted and "12" is not.
    if ((type != QMetaType::Int && type != QMetaType::LongLong) || !ok)
        throw RouteArgumentError(qPrintable(QStringLiteral("route argument %1 must be an integer").arg(key)));
    return result;
}

std::optional<QVariant> present(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    // Absent and null count alike as not given, so an optional key may be sent with a null value.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value;
}
} // namespace

WelcomeRouteArguments WelcomeRouteArguments::fromExtra(const QVariant& extra)
{
    const QVariantMap map = mapOf(extra);
    WelcomeRouteArguments arguments;
    arguments.firstName = requiredText(map, QStringLiteral("firstName"));
    arguments.userId = requiredInt(map, QStringLiteral("userId"));
    arguments.email = requiredText(map, QStringLiteral("email"));
    // Without the key the struct keeps its initial value; a value of another type, such as 1,
    // throws instead of being converted.
    if (const auto isNewUser = present(map, QStringLiteral("isNewUser"))) {
        if (isNewUser->metaType() != QMetaType::fromType<bool>())
            throw RouteArgumentError("route argument isNewUser must be a flag");
        arguments.isNewUser = isNewUser->toBool();
    }
    return arguments;
}

CompleteProfileRouteArguments CompleteProfileRouteArguments::fromExtra(const QVariant& extra)
{
    const QVariantMap map = mapOf(extra);
    CompleteProfileRouteArguments arguments;
    arguments.userId = requiredInt(map, QStringLiteral("userId"));
    arguments.email = requiredText(map, QStringLiteral("email"));
    arguments.firstName = requiredText(map, QStringLiteral("firstName"));
    if (const auto lastName = present(map, QStringLiteral("lastName"))) {
        if (lastName->metaType() != QMetaType::fromType<QString>())
            throw RouteArgumentError("route argument lastName must be a text");
        arguments.lastName = lastName->toString();
    }
    return arguments;
}
