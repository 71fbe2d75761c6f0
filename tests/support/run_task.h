#pragma once
// Runs a coroutine to its end from a test (tests may spin the event loop) and
// rethrows its failure. QCoro's waitFor alone never returns from a task that throws.
#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

namespace RunTaskDetail {
template <typename T> QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr& error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> capture(QCoro::Task<void> task, std::exception_ptr& error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}
} // namespace RunTaskDetail

template <typename T> T runTask(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    std::optional<T> result = QCoro::waitFor(RunTaskDetail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<void>&& task)
{
    std::exception_ptr error;
    QCoro::waitFor(RunTaskDetail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}
