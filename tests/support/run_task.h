#pragma once
// Runs a coroutine to its end from a test (tests may spin the event loop). A
// failure of the coroutine is rethrown here instead of leaving the loop waiting.
#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

namespace RunTaskDetail {
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

inline QCoro::Task<Outcome<bool>> captureVoid(QCoro::Task<void> task)
{
    Outcome<bool> outcome;
    try {
        co_await std::move(task);
        outcome.value = true;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
} // namespace RunTaskDetail

template <typename T> T runTask(QCoro::Task<T>&& task)
{
    RunTaskDetail::Outcome<T> outcome = QCoro::waitFor(RunTaskDetail::capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline void runTask(QCoro::Task<void>&& task)
{
    const RunTaskDetail::Outcome<bool> outcome = QCoro::waitFor(RunTaskDetail::captureVoid(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}
