#include "features/goals/models/goal_fields.h"

#include "core/utils/local_time.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace GoalFields {

qint64 toInt(const QJsonValue& value)
{
    if (value.isDouble()) {
        // Drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
        const double number = std::trunc(value.toDouble());
        // Outside the range of an integer there is nothing sensible to keep.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return 0;
        // The bound above lies just inside the range of qint64, so this cast cannot overflow,
        // which would be undefined behaviour.
        return static_cast<qint64>(number);
    }
    if (value.isString()) {
        bool ok = false;
        // Only whole numbers parse here: the text "12.5" gives 0, although the number 12.5 gives
        // 12.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    return 0;
}

double toDouble(const QJsonValue& value)
{
    return toDoubleOrNull(value).value_or(0.0);
}

std::optional<double> toDoubleOrNull(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return Json::parseNumber(value.toString());
    return std::nullopt;
}

QString toText(const QJsonValue& value, const QString& fallback)
{
    if (value.isNull() || value.isUndefined())
        return fallback;
    return Json::toText(value);
}

std::optional<QString> toStringOrNull(const QJsonValue& value)
{
    const QString text = toText(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QDateTime> toDate(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> parsed = Json::parseDateTime(value.toString());
    if (!parsed)
        return std::nullopt;
    return LocalTime::toLocal(*parsed);
}

std::optional<QDate> toDay(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 10)
        return std::nullopt;
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace GoalFields

namespace GoalFields {
QString doubleText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // A whole value such as 12 prints as "12" and becomes "12.0"; texts with an exponent,
    // infinities and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}
} // namespace GoalFields
