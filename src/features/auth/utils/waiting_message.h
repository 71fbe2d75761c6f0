#pragma once
// The too-many-attempts text for a failure caught as an exception pointer, or
// nothing when the failure is not such a refusal.
#include "core/utils/app_error_mapper.h"

inline std::optional<QString> waitingMessage(const std::exception_ptr& failure, const QString& languageCode)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return AppErrorMapper::tooManyAttemptsMessage(error, languageCode);
    } catch (...) {
    }
    return std::nullopt;
}
