/*
 * Searches the text twice, so an unbroken code wins over a split one wherever each stands.
 */
#include "core/utils/extract_otp_code.h"

#include <QRegularExpression>

std::optional<QString> extractOtpCode(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // \d is ASCII only here: other scripts' digits are not code digits.
    static const QRegularExpression whole(QStringLiteral(R"((?<!\d)\d{6}(?!\d))"));
    // The digit guards reject parts of longer numbers; "123 - 456" matches and is returned as
    // "123456", without its separators.
    static const QRegularExpression halves(
        QStringLiteral(R"((?<![0-9])([0-9]{3})[\s\-.]+([0-9]{3})(?![0-9]))"));
    if (const auto match = whole.match(*text); match.hasMatch())
        return match.captured(0);
    if (const auto match = halves.match(*text); match.hasMatch())
        return match.captured(1) + match.captured(2);
    return std::nullopt;
}
