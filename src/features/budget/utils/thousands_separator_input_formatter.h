#pragma once
// The amount field of the budget wizard: digits grouped by three with blanks
// as the user types, a comma taken as the decimal point, at most two decimals.
// An edit that would not read as such an amount is refused.
#include <QString>

class ThousandsSeparatorInputFormatter {
  public:
    struct Value {
        QString text;
        int cursor = 0;
        bool operator==(const Value&) const = default;
    };

    // What the field shows after the user turned `previous` into `next`.
    static Value formatEditUpdate(const Value& previous, const Value& next);
};
