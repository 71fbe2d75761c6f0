#pragma once
// The effective exchange rate of one payment made in another currency than the
// subscription's reference price.
#include <optional>

struct PaymentRate {
    // Paying currency per one unit of the reference currency.
    double rate = 0;
    // Change against the previous such payment, in percent.
    std::optional<double> changePercent;
};
