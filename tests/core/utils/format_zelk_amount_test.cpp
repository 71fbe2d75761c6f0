/*
 * Checks how amounts are written and how a transaction's sign and fee enter the totals. The
 * formatting cases run under two default locales to prove that the text does not depend on them.
 * The flow cases build transactions from optional flags and compare the plain flow with the one
 * that includes the fee.
 */
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/transaction_flow.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

TEST(FormatZelkAmount, WritesGroupsWithPlainBlanks)
{
    struct Case {
        std::optional<QString> currency;
        double amount;
        const char* text;
    };
    // Whether decimals appear is decided before rounding: 12.001 EUR gives "12.00", while a whole
    // 100 gives "100". Grouping comes after rounding, so 999.995 becomes "1 000.00". USDT shows up
    // to three decimals below one, without trailing zeros, but 1.5 gives "1.50".
    const std::vector<Case> cases = {
        {"MGA", 1500, "1 500"},        {std::nullopt, 1234567.5, "1 234 567.50"},
        {"EUR", 12.001, "12.00"},      {"USDT", 0.1234, "0.123"},
        {"usdt", 0.1234, "0.123"},     {"USDT", 0.5, "0.5"},
        {"USDT", -0.25, "-0.25"},      {"USDT", 0, "0"},
        {"MGA", 0.5, "0.50"},          {"USDT", 1, "1"},
        {"USDT", 1.5, "1.50"},         {"MGA", -1500.25, "-1 500.25"},
        {"MGA", 999.995, "1 000.00"},  {"MGA", 100, "100"},
        {"MGA", 1000000, "1 000 000"}, {"MGA", 0, "0"},
    };
    // The same text in both languages of the app, whatever the default locale:
    // a plain U+0020 blank, never French's narrow no-break space (U+202F).
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(formatZelkAmount(c.currency, c.amount), QString::fromUtf8(c.text));
        }
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(before);
    // Shows that Qt's French locale really does group with U+202F; without that, the loop above
    // would prove nothing about the plain blank.
    EXPECT_EQ(QLocale(QLocale::French, QLocale::France).toString(1500), QStringLiteral("1\u202f500"));
}

namespace {
// Fixes the amount at 100 and the fee at 5, so a result reveals which parts were counted. A
// nullopt leaves the whole type or category absent, which is a different case from a type whose
// isTransfer is false.
Transaction withKind(std::optional<bool> transfer, std::optional<QString> categoryType,
                     std::optional<bool> internal, std::optional<bool> external)
{
    Transaction t;
    t.montant = 100;
    t.fee = 5;
    if (transfer) {
        t.type = TransactionType();
        t.type->isTransfer = *transfer;
    }
    if (categoryType) {
        t.categorie = TransactionCategory();
        t.categorie->type = *categoryType;
    }
    t.isFeeInternal = internal;
    t.isFeeExternal = external;
    return t;
}
} // namespace

// The flow leaves the fee out; the figures' flow takes off the fee of 5 that
// left the wallets, as the server takes it from the balances (an income's
// fee never leaves).
TEST(TransactionFlow, SignsByKindAndTheFiguresTakeOffTheFeeThatLeft)
{
    struct Case {
        const char* name;
        Transaction transaction;
        double flow;
        double withFee;
    };
    // An own-wallet transfer moves nothing but its fee: 0 - 5 = -5. A transfer without flags
    // counts as leaving, even with an "income" category: -100 - 5 = -105. Without a category, the
    // external flag alone makes the amount leave.
    const std::vector<Case> cases = {
        {"expense", withKind(false, "expense", std::nullopt, std::nullopt), -100, -105},
        {"income", withKind(false, "income", std::nullopt, std::nullopt), 100, 100},
        {"transfer between own wallets", withKind(true, "expense", true, std::nullopt), 0, -5},
        {"transfer to another party", withKind(true, std::nullopt, false, true), -100, -105},
        {"transfer without flags", withKind(true, "income", std::nullopt, std::nullopt), -100, -105},
        {"no type, no category", withKind(std::nullopt, std::nullopt, std::nullopt, std::nullopt), 0, -5},
        {"no category, external", withKind(std::nullopt, std::nullopt, std::nullopt, true), -100, -105},
        {"other category type", withKind(false, "savings", std::nullopt, false), 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(transactionFlow(c.transaction), c.flow);
        EXPECT_DOUBLE_EQ(transactionFlowWithFee(c.transaction), c.withFee);
    }
    // No fee, a zero, negative or unreadable one: nothing more leaves.
    for (const std::optional<double> fee : {std::optional<double>(), std::optional<double>(0),
                                            std::optional<double>(-5), std::optional<double>(std::nan(""))}) {
        // An internal transfer has a flow of 0, so any non-zero result could come only from the
        // fee. NaN needs its own case because every ordered comparison with it is false.
        Transaction t = withKind(true, std::nullopt, true, std::nullopt);
        t.fee = fee;
        EXPECT_EQ(transactionFeeOut(t), 0.0);
        EXPECT_EQ(transactionFlowWithFee(t), 0.0);
    }
}
