#pragma once
// One line of a period's totals per category: its label (also its key), the
// amount (positive) and the icon and colour it is drawn with.
#include "core/models/category_visual.h"

#include <QString>

class CategoryTotal {
  public:
    QString name;
    double amount = 0;
    CategoryVisual visual;

    bool operator==(const CategoryTotal&) const = default;
};

// Money out of one wallet in a period, under the wallet's name.
class WalletOutflow {
  public:
    QString name;
    double amount = 0;

    bool operator==(const WalletOutflow&) const = default;
};
