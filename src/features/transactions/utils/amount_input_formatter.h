#pragma once
// Keeps an amount field readable while the user types: thousands grouped with
// plain blanks, "," shown as the decimal point, the caret kept after the same
// digit it followed.
#include "core/utils/text_editing_value.h"

class AmountInputFormatter {
  public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const;
};
