#pragma once
// A holder of one immutable state value. Subclasses change it only through
// setState, which replaces the value and tells every listener the previous and
// the next value (each call publishes, even when the value is equal).
//
//   class WalletsNotifier : public StateNotifier<WalletsState> {
//   public:
//       WalletsNotifier() : StateNotifier(WalletsState{}) {}
//       void removeWallet(int id) { setState(state().withoutWallet(id)); }
//   };
//
// A coroutine of a notifier takes `auto alive = lifetime();` before a co_await
// and returns when `!alive` afterwards (the notifier was replaced meanwhile).
#include "core/providers/change_listeners.h"

#include <memory>
#include <utility>

// Tells whether the object that handed it out still exists.
class LifetimeGuard {
  public:
    explicit LifetimeGuard(std::weak_ptr<void> token) : m_token(std::move(token)) {}
    explicit operator bool() const { return !m_token.expired(); }

  private:
    std::weak_ptr<void> m_token;
};

template <typename T> class StateNotifier {
  public:
    using State = T;
    using Listener = typename ChangeListeners<T>::Callback;

    explicit StateNotifier(T initial) : m_state(std::move(initial)) {}
    StateNotifier(const StateNotifier&) = delete;
    StateNotifier& operator=(const StateNotifier&) = delete;
    virtual ~StateNotifier() = default;

    const T& state() const { return m_state; }
    Subscription listen(Listener listener) { return m_listeners.add(std::move(listener)); }
    LifetimeGuard lifetime() const { return LifetimeGuard(m_lifetime); }

  protected:
    void setState(T next)
    {
        T previous = std::exchange(m_state, std::move(next));
        m_listeners.publish(previous, m_state);
    }

  private:
    T m_state;
    ChangeListeners<T> m_listeners;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// The notifier of a plain value that anyone may set (a selected slot, a flag).
template <typename T> class StateController : public StateNotifier<T> {
  public:
    explicit StateController(T initial) : StateNotifier<T>(std::move(initial)) {}
    void set(T next) { this->setState(std::move(next)); }
};
