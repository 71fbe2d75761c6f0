/*
 * Turns typed text into an amount in two steps: splitAmount decides which separator, if any, is
 * the decimal one, and parseAmountInput rebuilds a plain number with a dot for Json::parseNumber.
 * requireAmountInput turns a missing result into an exception.
 */
#include "features/transactions/utils/amount_input.h"

#include "core/models/json_reader.h"

SplitAmount splitAmount(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            compact.append(c);
    }
    const qsizetype separator = std::max(compact.lastIndexOf(u'.'), compact.lastIndexOf(u','));
    if (separator < 0)
        return {compact, std::nullopt};
    QString integerPart = compact.left(separator);
    integerPart.remove(u'.').remove(u',');
    const QString decimalPart = compact.mid(separator + 1);
    const bool onlyZeros =
        std::all_of(integerPart.begin(), integerPart.end(), [](QChar c) { return c == u'0'; });
    // "1,234.5" splits at the dot into 1234 and 5. "1.234" becomes 1234 without decimals, while
    // "0.234" and ".234" keep 234 as decimals.
    if (decimalPart.size() == 3 && !onlyZeros)
        return {integerPart + decimalPart, std::nullopt};
    return {integerPart, decimalPart};
}

std::optional<double> parseAmountInput(const QString& text)
{
    SplitAmount split = splitAmount(text);
    const bool noDecimals = !split.decimalPart || split.decimalPart->isEmpty();
    if (split.integerPart.isEmpty() && noDecimals)
        return std::nullopt;
    // ".5" is read as 0.5.
    if (split.integerPart.isEmpty())
        split.integerPart = QStringLiteral("0");
    const QString number = noDecimals ? split.integerPart : split.integerPart + u'.' + *split.decimalPart;
    return Json::parseNumber(number);
}

double requireAmountInput(const QString& text)
{
    const auto amount = parseAmountInput(text);
    if (!amount)
        throw InvalidAmountError(text);
    return *amount;
}
