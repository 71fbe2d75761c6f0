/*
 * Checks how setup amounts are formatted, summed per currency and regrouped while the user types.
 * Amounts stay as text in the entries; the totals parse that text, and the formatter turns the
 * sums back into grouped text.
 */
#include "features/guided_setup/utils/setup_amounts.h"

#include <gtest/gtest.h>

namespace {
SetupEntry entry(const QString& key, const QString& devise, const QString& amount)
{
    SetupEntry e;
    e.key = key;
    e.devise = devise;
    e.amountText = amount;
    return e;
}
} // namespace

TEST(SetupAmounts, FormatsWholeAndFractionalAmounts)
{
    // Whole values show no decimals and others show two, so 1234.5 becomes "1 234.50".
    const struct {
        double value;
        const char* expected;
    } cases[] = {{0, "0"},       {1234567, "1 234 567"}, {1234.5, "1 234.50"},        {999, "999"},
                 {0.05, "0.05"}, {-2500, "-2 500"},      {1000000.25, "1 000 000.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatSetupAmount(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(SetupAmounts, TotalsFollowTheOrderOfFirstOccurrence)
{
    // Grouping spaces are ignored and a comma is read as the decimal point: MGA gives 1000 + 1000
    // and EUR 250.5 + 0. Text without digits counts as zero but still earns its currency a row.
    const QList<SetupEntry> entries{entry("a", "MGA", "1000"), entry("b", "EUR", "250,5"),
                                    entry("c", "MGA", "1 000"), entry("d", "EUR", ""),
                                    entry("e", "USD", " . ,")};
    const QList<QPair<QString, double>> totals = setupTotals(entries);
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals.at(0), (QPair<QString, double>{"MGA", 2000}));
    EXPECT_EQ(totals.at(1), (QPair<QString, double>{"EUR", 250.5}));
    EXPECT_EQ(totals.at(2), (QPair<QString, double>{"USD", 0}));
    EXPECT_EQ(formatSetupAmount(totals.at(0).second) + " MGA", QStringLiteral("2 000 MGA"));
    EXPECT_EQ(formatSetupAmount(totals.at(1).second) + " EUR", QStringLiteral("250.50 EUR"));
}

TEST(SetupAmounts, TypingKeepsOnlyAmountCharactersAndGroupsThem)
{
    // The caret keeps its place among the kept characters: at the end of "1234567" it moves from 7
    // to 9 because two spaces were added before it, while after the 5 of "5000" it stays at 1.
    // Carets count characters, not UTF-8 bytes, so "€" counts once.
    const struct {
        const char* typed;
        int caret;
        const char* shown;
        int shownCaret;
    } cases[] = {
        {"1234567", 7, "1 234 567", 9}, {"12,5", 4, "12.5", 4},  {"12a3", 4, "123", 3}, {"abc", 3, "", 0},
        {"1 0000", 6, "10 000", 6},     {"5000", 1, "5 000", 1}, {"", 0, "", 0},        {"1€2", 3, "12", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TextEditingValue shown =
            filterSetupAmount(TextEditingValue::withCaret(QString::fromUtf8(c.typed), c.caret));
        EXPECT_EQ(shown.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(shown.selectionEnd, c.shownCaret);
    }
}
