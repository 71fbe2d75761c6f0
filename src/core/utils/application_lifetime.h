#pragma once
// One object of T for the application's life: made when first asked for and
// deleted with the application object, while Qt still runs. Objects that own
// a network manager need it: its network thread, left behind the application,
// can deliver an event into it on the way out and crash the process.
#include <QCoreApplication>
#include <utility>

template <typename T> class ApplicationLifetime {
  public:
    template <typename Make> static T& get(Make make)
    {
        if (!s_object) {
            s_object = make();
            qAddPostRoutine([] { delete std::exchange(s_object, nullptr); });
        }
        return *s_object;
    }

  private:
    static inline T* s_object = nullptr;
};
