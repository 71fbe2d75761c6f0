/*
 * Formats an amount with its currency, or masks it. The short overload reads the setting at each
 * call, so a text already shown must be built again when the setting changes.
 */
#include "features/planning/widgets/planning_money.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"

#include <cmath>

QString planningMoney(const QString& currency, double amount, bool hidden)
{
    if (hidden)
        return QStringLiteral("•••• ") + currency;
    // NaN and infinities read as 0.
    if (!std::isfinite(amount))
        amount = 0;
    const QString sign = amount < 0 ? QStringLiteral("−") : QString();
    // std::abs(-0.0) is +0.0: a negative zero reads as 0.
    const QString digits = formatZelkAmount(currency, std::abs(amount));
    return sign + digits + u' ' + currency;
}

QString planningMoney(const QString& currency, double amount)
{
    return planningMoney(currency, amount, ProviderContainer::current().read(hideAmountsProvider));
}
