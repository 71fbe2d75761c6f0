/*
 * Counts money in whole minor units by scaling with a power of ten and rounding; MinorUnitSum adds
 * those integers and divides only when its value is read.
 */
#include "core/utils/minor_units.h"

#include <cmath>

namespace {
double scaleFor(int decimals)
{
    return std::pow(10.0, decimals);
}
} // namespace

int minorUnitDecimals(const QString& currency)
{
    return currency.compare(QLatin1String("USDT"), Qt::CaseInsensitive) == 0 ? 3 : 2;
}

double roundToMinorUnit(double amount, const QString& currency)
{
    if (!std::isfinite(amount))
        return amount;
    const double scale = scaleFor(minorUnitDecimals(currency));
    return std::round(amount * scale) / scale;
}

MinorUnitSum::MinorUnitSum(int decimals) : m_scale(scaleFor(decimals)) {}

void MinorUnitSum::add(double amount)
{
    // A non-finite or absurd amount from the server would overflow the count.
    const double scaled = std::round(amount * m_scale);
    // Amounts that fail this test are left out of the total. Below the limit a double still holds
    // each whole number exactly.
    if (std::isfinite(scaled) && std::abs(scaled) < 9.0e15)
        m_units += static_cast<qint64>(scaled);
}

double MinorUnitSum::value() const
{
    return double(m_units) / m_scale;
}
