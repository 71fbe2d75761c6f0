/*
 * Reformats an amount while it is typed and reads the formatted text back as a number. Both fields
 * strip blanks, settle on one decimal point, group the integer digits and shift the cursor by the
 * change in length. The value functions strip the grouping blanks again and parse in the C locale,
 * whatever the user's language.
 */
#include "features/wallets/utils/wallet_amount_input.h"

#include "core/utils/group_thousands.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {
std::optional<double> parseDecimal(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<AmountEdit> formatOpeningAmountEdit(const QString& newText, int cursor)
{
    if (newText.isEmpty())
        return AmountEdit{newText, cursor};
    QString cleaned = newText;
    cleaned.remove(u' ').replace(u',', u'.');
    // Unfinished input such as "-", "." or "12." must pass, or a number could not be typed step by
    // step; a second point or a third decimal is refused.
    static const QRegularExpression allowed(QStringLiteral("^-?\\d*\\.?\\d{0,2}$"));
    if (!allowed.match(cleaned).hasMatch())
        return std::nullopt;
    QString rest = cleaned;
    QString sign;
    if (rest.startsWith(u'-')) {
        sign = QStringLiteral("-");
        rest.remove(0, 1);
    }
    const qsizetype point = rest.indexOf(u'.');
    QString result = groupThousands(point < 0 ? rest : rest.left(point));
    if (point >= 0)
        result += u'.' + rest.mid(point + 1);
    result.prepend(sign);
    // "1234" with the cursor at 4 becomes "1 234" with the cursor at 5.
    const int moved = int(result.size()) + cursor - int(cleaned.size());
    return AmountEdit{result, std::clamp(moved, 0, int(result.size()))};
}

std::optional<double> openingAmountValue(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(u' ');
    if (cleaned.isEmpty())
        return 0.0;
    return parseDecimal(cleaned);
}

AmountEdit formatInterestAmountEdit(const QString& newText, int cursor)
{
    QString typed = newText;
    typed.remove(u' ');
    if (typed.isEmpty())
        return AmountEdit{newText, cursor};
    // In "1.234,5" the comma comes last, so the dot is dropped and the result is "1 234.5".
    const qsizetype separator = std::max(typed.lastIndexOf(u'.'), typed.lastIndexOf(u','));
    const auto strip = [](QString part) { return part.remove(u'.').remove(u','); };
    QString result;
    if (separator < 0) {
        result = groupThousands(typed);
    } else {
        result = groupThousands(strip(typed.left(separator))) + u'.' + strip(typed.mid(separator + 1));
    }
    // The raw text is the measure here, blanks included: "1 2345" with the cursor at 6 becomes "12
    // 345", still at 6.
    const int moved = cursor + int(result.size()) - int(newText.size());
    return AmountEdit{result, std::clamp(moved, 0, int(result.size()))};
}

std::optional<double> interestAmountValue(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(u' ');
    cleaned = cleaned.trimmed();
    if (cleaned.isEmpty())
        return std::nullopt;
    return parseDecimal(cleaned);
}

bool isInterestAmountInput(const QString& text)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9\\s.,]*$"));
    return allowed.match(text).hasMatch();
}
