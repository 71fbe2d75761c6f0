#pragma once
// While a window of the system (a file picker, the save dialog) has the focus,
// the application must not lock itself: the app lock ignores lifecycle changes
// while the count is above zero. Nested uses add up.
//
//   const QString path = runWithoutLock([&] { return dialogs.saveFile(…); });
#include <utility>

class AppLockSuppression {
  public:
    static int count() { return s_count; }
    static bool active() { return s_count > 0; }
    // For a screen that keeps a system window of its own open for a long time.
    static void suppress() { ++s_count; }
    // Never below zero.
    static void release()
    {
        if (s_count > 0)
            --s_count;
    }

    // Raises the count for its lifetime, also when what runs under it throws.
    class Scope {
      public:
        Scope() { suppress(); }
        ~Scope() { release(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

  private:
    static inline int s_count = 0;
};

// Runs `action` with the lock suppressed and gives its result (or its exception).
template <typename Action> auto runWithoutLock(Action&& action)
{
    AppLockSuppression::Scope scope;
    return std::forward<Action>(action)();
}
