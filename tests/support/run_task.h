#pragma once
// Runs a coroutine to its end from a test (tests may spin the event loop).
#include <QCoro/QCoroTask>

template <typename T>
T runTask(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

inline void runTask(QCoro::Task<void>&& task)
{
    QCoro::waitFor(std::move(task));
}
