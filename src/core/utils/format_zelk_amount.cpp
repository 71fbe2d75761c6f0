/*
 * Scales the absolute amount to whole units, rounds once, then splits the integer into its whole
 * and fraction digits. Usual amounts are written from the last digit backwards into a stack
 * buffer, while huge ones go through groupedDigits, which builds the text forwards. Infinities and
 * NaN skip both and take the C locale's text.
 */
#include "core/utils/format_zelk_amount.h"

#include <QLocale>
#include <cmath>

namespace {
// Writes |amount| rounded half away from zero to `decimals` places, grouped.
QString groupedDigits(double magnitude, int decimals, bool dropTrailingZeros)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(magnitude * scale);
    QString integer;
    QString fraction;
    // Converting a double beyond the integer's range is undefined, so the cast is made only below
    // this limit.
    if (scaled < 9.0e18) {
        const auto units = static_cast<quint64>(scaled);
        const auto divisor = static_cast<quint64>(scale);
        integer = QString::number(units / divisor);
        if (decimals > 0)
            fraction = QStringLiteral("%1").arg(units % divisor, decimals, 10, QLatin1Char('0'));
    } else {
        // At this size a double has no fractional part left, so zeros are the exact decimals.
        integer = QString::number(magnitude, 'f', 0);
        if (decimals > 0)
            fraction = QString(decimals, u'0');
    }
    if (dropTrailingZeros) {
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    QString text;
    text.reserve(integer.size() + integer.size() / 3 + fraction.size() + 1);
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text.append(u' ');
        text.append(integer.at(i));
    }
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}
} // namespace

QString formatZelkAmount(const std::optional<QString>& currency, double amount)
{
    if (!std::isfinite(amount))
        return QLocale::c().toString(amount);
    const bool smallUsdt = currency && currency->compare(QLatin1String("USDT"), Qt::CaseInsensitive) == 0 &&
                           amount != 0 && std::abs(amount) < 1;
    // Judged before rounding: 4.999 is not whole, scales to 500 units and shows as "5.00", not
    // "5".
    const bool whole = std::trunc(amount) == amount;
    const int decimals = smallUsdt ? 3 : (whole ? 0 : 2);
    const double scale = decimals == 3 ? 1000.0 : decimals == 2 ? 100.0 : 1.0;
    const double scaled = std::round(std::abs(amount) * scale);
    if (scaled >= 9.0e18) {
        // An amount this large is whole, so `decimals` is 0 here.
        const QString digits = groupedDigits(std::abs(amount), decimals, smallUsdt);
        return amount < 0 ? u'-' + digits : digits;
    }
    // Every row of a long list goes through here: the text is written
    // backwards into a buffer and allocated once.
    const auto units = static_cast<quint64>(scaled);
    const auto divisor = static_cast<quint64>(scale);
    quint64 integer = units / divisor;
    quint64 fraction = units % divisor;
    int fractionDigits = decimals;
    if (smallUsdt) {
        // USDT 0.25 gives 250 thousandths; dropping one zero leaves 25 with two digits, "0.25". At
        // 0.9996 the fraction rounds away and "1" remains.
        while (fractionDigits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --fractionDigits;
        }
    }
    // The longest text takes 26 places: 19 digits, six blanks and a sign.
    char16_t buffer[40];
    int pos = 40;
    if (fractionDigits > 0) {
        for (int i = 0; i < fractionDigits; ++i) {
            buffer[--pos] = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        buffer[--pos] = u'.';
    }
    int written = 0;
    // Runs at least once, so that 0.5 keeps the zero before its point.
    do {
        if (written > 0 && written % 3 == 0)
            buffer[--pos] = u' ';
        buffer[--pos] = char16_t(u'0' + integer % 10);
        integer /= 10;
        ++written;
    } while (integer > 0);
    if (amount < 0)
        buffer[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buffer + pos), 40 - pos);
}
