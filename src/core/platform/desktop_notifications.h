#pragma once
// The system's notification facility: shows a notice at once, in place of the
// notice shown earlier under the same key, and reports the taps on notices.
// Where the system has none, notices go to the in-window fallback instead.
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

struct DesktopNotice {
    // Kind and identifier, such as "notice:3": a newer notice replaces the one with its key.
    QString key;
    QString title;
    QString body;
    // The channel identifier, where the system groups notices by channel.
    QString channel;
    // Handed back when the notice is tapped; may be empty.
    QString payload;
    bool highImportance = true;
    // A reminder waits for the user, who may be away from the screen; other
    // notices go by themselves after a few seconds.
    bool reminder = false;
};

class DesktopNotifications {
  public:
    using TapHandler = std::function<void(const QString& payload)>;
    using Fallback = std::function<void(const DesktopNotice& notice)>;

    virtual ~DesktopNotifications() = default;

    // Never blocks and never fails: a notice that cannot be shown goes to the fallback.
    virtual void show(const DesktopNotice& notice) = 0;
    virtual void close(const QString& key) = 0;
    // Asks the system for leave to show alerts, badges and sounds. Desktop
    // notices need none, so by default nothing is asked.
    virtual QCoro::Task<void> requestPermission() { co_return; }

    void setTapHandler(TapHandler handler) { m_onTap = std::move(handler); }
    // Shows a notice inside the application's window.
    void setFallback(Fallback fallback) { m_fallback = std::move(fallback); }

  protected:
    void reportTap(const QString& payload) const
    {
        if (m_onTap)
            m_onTap(payload);
    }
    void showInWindow(const DesktopNotice& notice) const
    {
        if (m_fallback)
            m_fallback(notice);
    }

  private:
    TapHandler m_onTap;
    Fallback m_fallback;
};
