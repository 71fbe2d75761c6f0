#pragma once
// A listener registration that ends when the handle is reset or destroyed.
// Keep it as a member of the widget or service that listens: its callback can
// then never run after its owner is gone.
#include <functional>

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Stops listening now; later calls do nothing.
    void reset();

  private:
    std::function<void()> m_cancel;
};
