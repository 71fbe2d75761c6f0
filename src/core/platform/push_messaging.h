#pragma once
// Push messaging layer: permission, the device's registration token, and what
// the system hands the application: a push that arrives while it is in front,
// a tap on a push's notice, the push whose notice launched it, and a new
// token. On Linux push delivery is unavailable: every call answers at once,
// and no token or push ever comes.
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

enum class PushPermission { notDetermined, denied, authorized, provisional };

struct PushMessage {
    // The visible part of a push; a data-only push has none.
    struct Notification {
        QString title;
        QString body;
    };
    std::optional<Notification> notification;
    QVariantMap data;
};

class PushMessaging {
  public:
    using MessageHandler = std::function<void(const PushMessage& message)>;
    using TokenHandler = std::function<void(const QString& token)>;

    virtual ~PushMessaging() = default;
    virtual bool isAvailable() const = 0;
    // The permission as it stands, without asking the user.
    virtual QCoro::Task<PushPermission> permissionStatus() = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    // The device's token at the system's own push service (APNs); the
    // registration token is asked only once it is there. Empty while the
    // system has not handed it out yet, and always where push is unavailable.
    virtual QCoro::Task<QString> apnsToken() = 0;
    // Empty when push is unavailable.
    virtual QCoro::Task<QString> token() = 0;
    virtual QCoro::Task<void> deleteToken() = 0;
    // The push whose notice the user tapped to launch the application; asked once.
    virtual QCoro::Task<std::optional<PushMessage>> initialMessage() = 0;

    void setForegroundHandler(MessageHandler handler) { m_onForeground = std::move(handler); }
    void setOpenedHandler(MessageHandler handler) { m_onOpened = std::move(handler); }
    void setTokenRefreshHandler(TokenHandler handler) { m_onTokenRefresh = std::move(handler); }

  protected:
    // A push arrived while the application is in front.
    void reportForegroundMessage(const PushMessage& message) const
    {
        if (m_onForeground)
            m_onForeground(message);
    }
    // The user tapped a push's notice while the application runs.
    void reportOpened(const PushMessage& message) const
    {
        if (m_onOpened)
            m_onOpened(message);
    }
    void reportTokenRefresh(const QString& token) const
    {
        if (m_onTokenRefresh)
            m_onTokenRefresh(token);
    }

  private:
    MessageHandler m_onForeground;
    MessageHandler m_onOpened;
    TokenHandler m_onTokenRefresh;
};
