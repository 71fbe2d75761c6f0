/*
 * Builds the request body for creating or updating a budget. Dates go out as plain days with no
 * time, and beside them goes an offset from UTC: the one set on the object, or else the device's
 * present one.
 */
#include "features/budget/models/create_budget_dto.h"

#include "core/models/json_reader.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

#include <QJsonArray>
#include <cstdlib>

namespace {
// Pads to fixed widths: 5 March 2024 gives "2024-03-05".
QString dayText(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString deviceOffset()
{
    const auto& clock = Platform::current().clock;
    if (!clock)
        return CreateBudgetDto::offsetText(QDateTime::currentDateTime().offsetFromUtc());
    // The zone is asked for its offset at this instant, since daylight saving time can change it.
    const QDateTime now = clock->now();
    return CreateBudgetDto::offsetText(clock->timeZone().offsetFromUtc(now));
}
} // namespace

QString CreateBudgetDto::offsetText(int offsetSeconds)
{
    // The sign is dropped here and written apart, so that division and remainder work on a
    // positive number: -19800 seconds are 330 minutes, 5 hours and 30, written "-05:30".
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject CreateBudgetDto::toJson() const
{
    // Ids in this list go out as numbers, unlike walletId and categoryId below.
    QJsonArray wallets;
    for (const qint64 id : walletIds)
        wallets.append(id);
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), Json::orNull(description)},
        {QStringLiteral("walletId"), QString::number(walletId)},
        {QStringLiteral("walletIds"), wallets},
        {QStringLiteral("categoryId"), QString::number(categoryId)},
        {QStringLiteral("montant"), montant},
        {QStringLiteral("periode"), BudgetPeriodes::name(periode)},
        {QStringLiteral("dateDebut"), dayText(dateDebut)},
        {QStringLiteral("dateFin"), dayText(dateFin)},
        {QStringLiteral("alertePourcentage"), alertePourcentage},
        {QStringLiteral("couleur"), Json::orNull(couleur)},
        {QStringLiteral("timezone"), timezone.value_or(deviceOffset())},
    };
}
