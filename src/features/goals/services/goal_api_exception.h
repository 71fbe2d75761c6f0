#pragma once
// A goal operation the server refused with one of its "GOAL_" codes
// ("GOAL_CURRENCY_MISMATCH", "GOAL_INSUFFICIENT_AVAILABLE", ...). The code is
// the exception's machine key; goalErrorMessage turns it into a sentence.
#include "core/utils/app_exception.h"

class GoalApiException : public AppException {
  public:
    explicit GoalApiException(const QString& code) : AppException(code) {}
    const QString& code() const { return message(); }
};
