#include "features/transactions/utils/amount_input_formatter.h"

#include "features/transactions/utils/amount_input.h"

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

TextEditingValue AmountInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                        const TextEditingValue& newValue) const
{
    if (newValue.text.trimmed().isEmpty())
        return newValue;
    const SplitAmount split = splitAmount(newValue.text);
    const QString& digits = split.integerPart;
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + (split.decimalPart ? split.decimalPart->size() + 1 : 0));
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.append(u' ');
        text.append(digits.at(i));
    }
    if (split.decimalPart)
        text += u'.' + *split.decimalPart;

    const int end = newValue.selectionEnd;
    if (end < 0 || end >= newValue.text.size())
        return TextEditingValue::withCaret(text, static_cast<int>(text.size()));
    int digitsBefore = 0;
    for (int i = 0; i < end; ++i) {
        if (isAsciiDigit(newValue.text.at(i)))
            ++digitsBefore;
    }
    int offset = 0;
    for (int seen = 0; offset < text.size() && seen < digitsBefore; ++offset) {
        if (isAsciiDigit(text.at(offset)))
            ++seen;
    }
    return TextEditingValue::withCaret(text, offset);
}
