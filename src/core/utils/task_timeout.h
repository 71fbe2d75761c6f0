#pragma once
// Waits for a task at most a given time. The task keeps running to its end
// after a time-out (its result is then dropped); only the waiting stops.
#include "core/utils/app_exception.h"
#include "core/utils/completion.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class TaskTimeoutError : public AppException {
  public:
    TaskTimeoutError() : AppException(QStringLiteral("Timed out")) {}
};

namespace TaskTimeoutDetail {
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome,
                        std::shared_ptr<Completion> done)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    done->complete();
}
} // namespace TaskTimeoutDetail

// The task's result or its error; TaskTimeoutError when `limit` passed first.
template <typename T> QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    using namespace TaskTimeoutDetail;
    auto outcome = std::make_shared<Outcome<T>>();
    auto done = std::make_shared<Completion>();
    [[maybe_unused]] auto running = drive(std::move(task), outcome, done);
    if (!done->isDone()) {
        const auto fired = co_await qCoro(done.get(), &Completion::completed, limit);
        if (!fired && !done->isDone())
            throw TaskTimeoutError();
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}
