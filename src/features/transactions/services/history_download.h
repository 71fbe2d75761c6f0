#pragma once
// One download of a user's whole history; every caller that asks for the same
// user's history while it runs waits for it and shares its answer.
#include "features/transactions/models/transaction.h"

#include <QList>
#include <coroutine>
#include <exception>
#include <vector>

class HistoryDownload {
  public:
    HistoryDownload(qint64 userId, quint64 session) : userId(userId), session(session) {}

    const qint64 userId;
    const quint64 session;
    bool done = false;
    QList<Transaction> rows;
    std::exception_ptr failure;

    // Awaited by the callers; they resume inside finish(), in the same step
    // as the cache update, as they would after a download of their own.
    struct Wait {
        HistoryDownload* run;
        bool await_ready() const { return run->done; }
        void await_suspend(std::coroutine_handle<> waiter) { run->m_waiting.push_back(waiter); }
        void await_resume() const {}
    };
    Wait wait() { return {this}; }

    void finish()
    {
        done = true;
        const std::vector<std::coroutine_handle<>> waiting = std::move(m_waiting);
        for (const std::coroutine_handle<> waiter : waiting)
            waiter.resume();
    }

  private:
    std::vector<std::coroutine_handle<>> m_waiting;
};
