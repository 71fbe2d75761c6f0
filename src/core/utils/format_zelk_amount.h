#pragma once
// An amount written for display: groups of three separated by plain blanks,
// "." as decimal point, no currency and no added sign. Whole amounts show no
// decimals, others two; USDT amounts below 1 show up to three.
#include <QString>
#include <optional>

QString formatZelkAmount(const std::optional<QString>& currency, double amount);
