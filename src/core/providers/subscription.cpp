/*
 * Move-only handle that runs its cancel function at most once, on reset, overwrite or destruction.
 */
#include "core/providers/subscription.h"

#include <utility>

Subscription::Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}

Subscription::Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_cancel = std::exchange(other.m_cancel, nullptr);
    }
    return *this;
}

Subscription::~Subscription()
{
    reset();
}

void Subscription::reset()
{
    // Emptied before the call, so a cancel that re-enters reset finds nothing to run.
    if (auto cancel = std::exchange(m_cancel, nullptr))
        cancel();
}
