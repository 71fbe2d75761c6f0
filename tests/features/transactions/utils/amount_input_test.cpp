/*
 * Fixes how typed amounts are read and displayed. parseAmountInput turns text into a number or
 * nothing, requireAmountInput turns that nothing into an error carrying the typed text, and
 * AmountInputFormatter regroups the digits on each edit and moves the caret along.
 */
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/amount_input_formatter.h"

#include <gtest/gtest.h>

TEST(ParseAmountInput, ReadsBothSeparatorConventions)
{
    struct Case {
        QString text;
        std::optional<double> amount;
    };
    // A single separator followed by exactly three digits groups thousands, so "1.500" is 1500,
    // unless the part before it is zero or missing: "0,500" is 0.5. Four digits make it a decimal
    // mark again, so "1.5000" is 1.5. When both marks occur, the last one is the decimal mark.
    const std::vector<Case> cases = {
        {"1 500", 1500},
        {"1.500", 1500},
        {"1,500", 1500},
        {"0,500", 0.5},
        {",500", 0.5},
        {"12,5", 12.5},
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"1.234.567", 1234567},
        {"10.000", 10000},
        {"0.000", 0},
        {"1.5000", 1.5},
        {"1.", 1},
        {QStringLiteral("1\u00a0234\u202f567,5"), 1234567.5},
        {"\t2 000 ", 2000},
        {"", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseAmountInput(c.text), c.amount);
    }
}

TEST(ParseAmountInput, RequireRaisesInvalidAmountWithTheTypedText)
{
    EXPECT_DOUBLE_EQ(requireAmountInput("12,5"), 12.5);
    try {
        requireAmountInput("abc");
        FAIL() << "no error";
    } catch (const InvalidAmountError& error) {
        EXPECT_STREQ(error.what(), "Invalid amount");
        EXPECT_EQ(error.source(), "abc");
    }
}

TEST(AmountInputFormatter, GroupsThousandsAndKeepsTheCaretAfterTheSameDigit)
{
    struct Case {
        QString typed;
        int caret; // -1: at the end
        QString shown;
        int shownCaret;
    };
    // The caret stays behind the digit it followed. In "12345" caret 2 stays 2, in front of the
    // new blank, while caret 3 becomes 4 because the blank now lies before it.
    const std::vector<Case> cases = {
        {"1234567", -1, "1 234 567", 9}, {"1234,5", -1, "1 234.5", 7}, {"1,", -1, "1.", 2},
        {"1.500", -1, "1 500", 5},       {"12345", 2, "12 345", 2},    {"12345", 0, "12 345", 0},
        {"12345", 3, "12 345", 4},       {"1 2345", 6, "12 345", 6},   {"0,5", 1, "0.5", 1},
        {"abc", -1, "abc", 3},
    };
    const AmountInputFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int caret = c.caret < 0 ? static_cast<int>(c.typed.size()) : c.caret;
        const TextEditingValue shown =
            formatter.formatEditUpdate({}, TextEditingValue::withCaret(c.typed, caret));
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.selectionStart, c.shownCaret);
        EXPECT_EQ(shown.selectionEnd, c.shownCaret);
    }
    const TextEditingValue blank = TextEditingValue::withCaret("  ", 1);
    // Text of blanks only comes back untouched, caret included.
    EXPECT_EQ(formatter.formatEditUpdate({}, blank), blank);
}
