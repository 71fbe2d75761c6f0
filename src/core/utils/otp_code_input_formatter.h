#pragma once
// Keeps a code field to at most six digits; a pasted text drops straight in as
// the code it holds.
#include "core/utils/text_editing_value.h"

class OtpCodeInputFormatter {
  public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const;
};
