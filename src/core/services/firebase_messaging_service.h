#pragma once
// The process-wide push service: keeps the server told of this device's push
// token while a session is stored, gives once per process the verdict whether
// push delivery is available (the daily reminders are scheduled on this
// computer when it is not), shows a push that arrives while the application is
// in front as a notice (only while a session is stored), and routes every tap
// on a push or a notice to a page. On a platform without push the verdict
// "unavailable" comes at once.
//
// A tap that arrives before the navigation is handed in, or at a cold start,
// waits until the main navigation screen ("/") shows; a newer one replaces it.
#include "core/platform/push_messaging.h"
#include "core/services/notification_navigation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <chrono>
#include <optional>

class FirebaseMessagingService : public QObject {
    Q_OBJECT
  public:
    static inline const QStringList kAllowedPaths{
        "/",           "/transactions", "/profile",      "/analytics", "/add-expense",
        "/add-income", "/add-transfer", "/subscriptions"};
    static constexpr int kAssistantTab = 1;
    static constexpr int kPlanningTab = 3;
    static constexpr int kApnsTokenAttempts = 10;
    // How long `isPushAvailable` waits for the verdict, and the pause after
    // each miss of the APNs token; tests shorten both.
    struct Waits {
        std::chrono::milliseconds verdict{20000};
        std::chrono::milliseconds apnsTokenRetry{1000};
    };
    static inline const QString kPushChannel = QStringLiteral("zelk_notifications");

    static FirebaseMessagingService& instance();

    // The navigation through which taps open their pages (start-up hands it in
    // before `initialize`); a waiting tap starts to wait for the main screen.
    void setNavigation(std::shared_ptr<NotificationNavigation> navigation);
    QCoro::Task<void> initialize();
    QCoro::Task<void> requestPermissionIfNeeded();
    static void setWaits(Waits waits);
    // Whether push delivery is available: waits at most `Waits::verdict` for
    // the verdict, and answers no when none came.
    static QCoro::Task<bool> isPushAvailable();
    QCoro::Task<void> syncTokenAfterLogin();
    // Removes the token on the server, then on the device; only with a stored session. Never fails.
    QCoro::Task<void> removeToken();

    // A tap on a local notice: refreshes the notifications, then routes its payload.
    static void handleLocalNotificationResponse(const QString& payload, bool coldStart = false);
    static void onLocalNotificationTap(const QString& payload);

    static std::optional<QVariantMap> decodeLocalPayload(const QString& payload);
    static QString routeForNotification(const QString& actionUrl, const QString& type);
    static std::optional<int> tabForNotification(const QString& type);

    std::optional<bool> verdict() const { return m_verdict; }
    bool hasPendingTap() const { return m_pendingTap.has_value(); }

  signals:
    void verdictReached(bool available);

  private:
    QCoro::Task<void> startListening();
    QCoro::Task<void> registerCurrentToken();
    QCoro::Task<bool> waitForApnsToken(PushMessaging* push);
    QCoro::Task<void> sendTokenToBackend(QString token);
    QCoro::Task<void> handleForegroundMessage(PushMessage message);
    void handleNotificationTap(const QVariantMap& data, bool coldStart);
    void setPushAvailable(bool available);
    void navigateFromNotification(const QVariantMap& data, bool coldStart);
    void waitForMainScreen();
    QCoro::Task<void> openNotificationTarget(QVariantMap data);

    std::shared_ptr<NotificationNavigation> m_navigation;
    std::optional<QVariantMap> m_pendingTap;
    std::shared_ptr<void> m_mainScreenWatch;
    bool m_listening = false;
    std::optional<bool> m_verdict;
    Waits m_waits;
    // Each push shown gets a key of its own, so that none replaces another.
    quint64 m_pushesShown = 0;
};
