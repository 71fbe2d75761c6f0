#pragma once
// The desktop's own light or dark choice and its changes while the app runs.
// Qt 6.4 tells neither once the app has put its own palette in force, so the
// platform layer asks the desktop where it can.
#include <functional>
#include <optional>

class DesktopAppearance {
  public:
    using ChangeHandler = std::function<void()>;

    virtual ~DesktopAppearance() = default;
    // True for dark, false for light; nothing while the desktop has not said
    // or has no preference.
    virtual std::optional<bool> prefersDark() const = 0;
    // Called after every change of that answer; one follower (the root view), none when empty.
    void setChangeHandler(ChangeHandler handler) { m_changed = std::move(handler); }

  protected:
    void notifyChanged() const
    {
        if (m_changed)
            m_changed();
    }

  private:
    ChangeHandler m_changed;
};
