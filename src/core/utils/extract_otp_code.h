#pragma once
// Finds a six-digit verification code in any text: a run of exactly six digits,
// else two groups of three digits split by blanks, "-" or ".".
#include <QString>
#include <optional>

std::optional<QString> extractOtpCode(const std::optional<QString>& text);
