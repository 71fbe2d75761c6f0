/*
 * Regroups the amount after an edit and puts the caret back by counting digits, since added or
 * removed blanks shift the character positions.
 */
#include "features/transactions/utils/amount_input_formatter.h"

#include "core/utils/group_thousands.h"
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
    QString text = groupThousands(split.integerPart);
    if (split.decimalPart)
        text += u'.' + *split.decimalPart;

    const int end = newValue.selectionEnd;
    // A caret at the end stays at the end, and a negative, unset one is put there too.
    if (end < 0 || end >= newValue.text.size())
        return TextEditingValue::withCaret(text, static_cast<int>(text.size()));
    int digitsBefore = 0;
    for (int i = 0; i < end; ++i) {
        if (isAsciiDigit(newValue.text.at(i)))
            ++digitsBefore;
    }
    // "1234" with the caret after the 2 has two digits before it; in "1 234" the scan stops at
    // offset 3.
    int offset = 0;
    for (int seen = 0; offset < text.size() && seen < digitsBefore; ++offset) {
        if (isAsciiDigit(text.at(offset)))
            ++seen;
    }
    return TextEditingValue::withCaret(text, offset);
}
