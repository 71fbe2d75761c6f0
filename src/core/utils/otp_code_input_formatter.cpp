/*
 * Rebuilds the field's text on each edit, either from the code found in a paste or from the digits
 * alone, then cuts it to six and puts the caret at the end.
 */
#include "core/utils/otp_code_input_formatter.h"

#include "core/utils/extract_otp_code.h"

TextEditingValue OtpCodeInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                         const TextEditingValue& newValue) const
{
    // Two or more characters at once is a paste, not a keystroke.
    std::optional<QString> code;
    if (newValue.text.size() >= oldValue.text.size() + 2)
        code = extractOtpCode(newValue.text);
    QString text;
    if (code) {
        text = *code;
    } else {
        for (const QChar c : newValue.text) {
            // Only ASCII digits pass. A paste without a recognised code is filtered here too.
            if (c >= u'0' && c <= u'9')
                text.append(c);
        }
    }
    text.truncate(6);
    return TextEditingValue::withCaret(text, static_cast<int>(text.size()));
}
