#pragma once
// Runs a coroutine that is expected to fail and gives back its exception of
// type E, or nothing when it succeeded or failed with another type.
#include "support/run_task.h"

#include <optional>

template <typename E, typename T> std::optional<E> failureOf(QCoro::Task<T>&& task)
{
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}
