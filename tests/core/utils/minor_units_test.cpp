/*
 * Checks rounding to a currency's decimals and a running sum that does not drift.
 */
#include "core/utils/minor_units.h"

#include <gtest/gtest.h>

TEST(MinorUnits, RoundsToTheCurrencyUnit)
{
    EXPECT_EQ(minorUnitDecimals("MGA"), 2);
    EXPECT_EQ(minorUnitDecimals("usdt"), 3);
    // 0.1 + 0.2 is slightly above 0.3 in binary, so exact equality requires the double nearest to
    // 0.3.
    EXPECT_EQ(roundToMinorUnit(0.1 + 0.2, "EUR"), 0.3);
    EXPECT_EQ(roundToMinorUnit(-2.675001, "EUR"), -2.68);
    EXPECT_EQ(roundToMinorUnit(0.12345, "USDT"), 0.123);
}

TEST(MinorUnits, SumIsExactAndIgnoresNonFiniteAmounts)
{
    MinorUnitSum sum;
    double plain = 0;
    for (int i = 0; i < 1000; ++i) {
        sum.add(0.1);
        plain += 0.1;
    }
    // Proves that plain addition drifts over these thousand steps.
    EXPECT_NE(plain, 100.0);
    EXPECT_EQ(sum.value(), 100.0);
    sum.add(std::numeric_limits<double>::infinity());
    sum.add(std::numeric_limits<double>::quiet_NaN());
    sum.add(-0.05);
    EXPECT_EQ(sum.value(), 99.95);
}
