/*
 * Connects the platform's push layer with the server and the screens. Once permission is granted,
 * startListening installs the handlers and registers the device token; the first outcome settles
 * m_verdict, which isPushAvailable reads or waits for. A foreground message refreshes the
 * notification state and may show a desktop notice. Taps on pushes and on local notices meet in
 * navigateFromNotification, which opens the target at once or parks it in m_pendingTap until the
 * main screen is reached.
 */
#include "core/services/firebase_messaging_service.h"

#include "core/config/app_config.h"
#include "core/network/http_client.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/push_messaging.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/in_app_notification_refresh.h"
#include "core/services/local_notification_service.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
// A client of its own: API_URL, 30 s time-outs, JSON headers and the stored
// token; no device headers and no session-expiry handling.
HttpClient pushClient(const std::optional<QString>& accessToken)
{
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // Both callers check for a token first; without one the request would simply carry no
    // Authorization header.
    if (accessToken && !accessToken->isEmpty())
        headers.set("Authorization", QStringLiteral("Bearer %1").arg(*accessToken).toUtf8());
    return HttpClient(HttpClientOptions{.baseUrl = AppConfig::current().apiUrl(), .headers = headers});
}

// Built outside the coroutines: this compiler destroys the members of a braced
// aggregate made inside a coroutine twice. Its tap comes back as a local
// notice's tap and is routed from the push's data.
DesktopNotice pushNotice(const PushMessage& message, const QString& key)
{
    DesktopNotice notice;
    notice.key = key;
    notice.title = message.notification ? message.notification->title : QString();
    notice.body = message.notification ? message.notification->body : QString();
    notice.channel = FirebaseMessagingService::kPushChannel;
    // The data travels as one JSON object, such as {"type":"budget_alert"}, which
    // decodeLocalPayload turns back into a map when the notice is tapped.
    notice.payload = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(message.data)).toJson(QJsonDocument::Compact));
    notice.highImportance = true;
    return notice;
}

PushMessaging* pushLayer()
{
    return Platform::current().pushMessaging.get();
}

QCoro::Task<void> refreshNotifications()
{
    try {
        const auto refresh = ProviderContainer::current().read(inAppNotificationRefreshProvider);
        // The unread count is invalidated before the wait, so this happens even when no user id is
        // stored; only the refresh after it needs one.
        refresh->invalidateUnreadCount();
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (userId)
            co_await refresh->refresh(*userId);
    } catch (...) {
    }
}
} // namespace

FirebaseMessagingService& FirebaseMessagingService::instance()
{
    static FirebaseMessagingService service;
    return service;
}

void FirebaseMessagingService::setWaits(Waits waits)
{
    instance().m_waits = waits;
}

void FirebaseMessagingService::setNavigation(std::shared_ptr<NotificationNavigation> navigation)
{
    m_navigation = std::move(navigation);
    // The old watch belongs to the previous navigation. It has to go first, because
    // waitForMainScreen does nothing while a watch exists. With a null navigation the tap simply
    // stays pending.
    m_mainScreenWatch.reset();
    if (m_pendingTap)
        waitForMainScreen();
}

QCoro::Task<void> FirebaseMessagingService::initialize()
{
    try {
        PushMessaging* push = pushLayer();
        if (!push || !push->isAvailable()) {
            setPushAvailable(false);
            co_return;
        }
        const PushPermission permission = co_await push->permissionStatus();
        // No positive verdict is set here: it comes from registerCurrentToken, started by
        // startListening, once a registration token was really obtained.
        if (permission == PushPermission::authorized)
            co_await startListening();
        else if (permission == PushPermission::denied)
            setPushAvailable(false);
        // Not asked yet, or provisional: the verdict waits for the request.
    } catch (...) {
        setPushAvailable(false);
    }
}

QCoro::Task<void> FirebaseMessagingService::requestPermissionIfNeeded()
{
    if (m_listening)
        co_return;
    try {
        PushMessaging* push = pushLayer();
        bool granted = false;
        if (push && push->isAvailable())
            granted = co_await push->requestPermission();
        // Asked whatever the push layer answered, and even without one, since local notices do not
        // depend on push.
        co_await LocalNotificationService::requestPermissions();
        if (granted)
            co_await startListening();
        else
            setPushAvailable(false);
    } catch (...) {
        setPushAvailable(false);
    }
}

QCoro::Task<bool> FirebaseMessagingService::isPushAvailable()
{
    FirebaseMessagingService& service = instance();
    // A platform without push gives its verdict at once, started or not.
    const PushMessaging* push = pushLayer();
    if (!push || !push->isAvailable())
        service.setPushAvailable(false);
    // A settled verdict is not changed by the call above, so an earlier answer is returned as it
    // was.
    if (service.m_verdict)
        co_return *service.m_verdict;
    // The wait does not settle the verdict: a later caller may still hear yes.
    const std::optional<bool> reached =
        co_await qCoro(&service, &FirebaseMessagingService::verdictReached, service.m_waits.verdict);
    // An empty result means the time-out passed without a verdict, which this caller gets as no.
    co_return reached.value_or(false);
}

QCoro::Task<void> FirebaseMessagingService::syncTokenAfterLogin()
{
    co_await registerCurrentToken();
}

QCoro::Task<void> FirebaseMessagingService::removeToken()
{
    try {
        // This must run while the access token is still stored: after clearSession has wiped it,
        // the call returns without a request.
        const std::optional<QString> accessToken = co_await AuthStorageService().getAccessToken();
        if (!accessToken || accessToken->isEmpty())
            co_return;
        HttpClient client = pushClient(accessToken);
        const HttpResponse response = co_await client.del(QStringLiteral("/push-notifications/token"));
        if (!response.isSuccess())
            co_return;
        // The device's own token is deleted only after the server confirmed the removal, so a
        // refused request leaves both sides as they were.
        if (PushMessaging* push = pushLayer())
            co_await push->deleteToken();
    } catch (...) {
        // A failed DELETE leaves the token registered.
    }
}

void FirebaseMessagingService::handleLocalNotificationResponse(const QString& payload, bool coldStart)
{
    // Started before the payload is decoded, so even a tap that leads nowhere brings the
    // notifications up to date.
    startDetached(refreshNotifications());
    if (const std::optional<QVariantMap> data = decodeLocalPayload(payload))
        instance().navigateFromNotification(*data, coldStart);
}

void FirebaseMessagingService::onLocalNotificationTap(const QString& payload)
{
    handleLocalNotificationResponse(payload, false);
}

std::optional<QVariantMap> FirebaseMessagingService::decodeLocalPayload(const QString& payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    // The reminder's payload is a bare word instead of JSON. Wrapped as a type, it takes the same
    // path as a push and ends at "/add-expense".
    if (payload == QStringLiteral("transaction_reminder"))
        return QVariantMap{{QStringLiteral("type"), payload}};
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    // Broken JSON, and valid JSON that is not an object, such as an array, give nothing, so the
    // tap does not navigate.
    if (!document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QString FirebaseMessagingService::routeForNotification(const QString& actionUrl, const QString& type)
{
    // Exact matches only: no prefix, query or address outside the application.
    if (kAllowedPaths.contains(actionUrl))
        return actionUrl;
    if (type == QStringLiteral("transaction_created"))
        return QStringLiteral("/transactions");
    if (type == QStringLiteral("complete_profile"))
        return QStringLiteral("/profile");
    if (type == QStringLiteral("transaction_reminder"))
        return QStringLiteral("/add-expense");
    if (type == QStringLiteral("subscription_due"))
        return QStringLiteral("/subscriptions");
    // Other types, such as "budget_alert", land on the main screen, where tabForNotification may
    // choose the tab.
    return QStringLiteral("/");
}

// The tab is used only when the route is "/", so an allowed actionUrl that points elsewhere wins
// over it.
std::optional<int> FirebaseMessagingService::tabForNotification(const QString& type)
{
    static const QStringList assistantTypes{"zelk_message", "daily_tip", "weekly_summary", "urgent_decision",
                                            "spending_pattern"};
    if (type == QStringLiteral("budget_alert"))
        return kPlanningTab;
    if (assistantTypes.contains(type))
        return kAssistantTab;
    return std::nullopt;
}

QCoro::Task<void> FirebaseMessagingService::startListening()
{
    if (m_listening)
        co_return;
    // Set before the first wait, so that a second call arriving meanwhile returns at once and the
    // handlers are installed a single time.
    m_listening = true;
    LocalNotificationService::facility();
    // Detached because registration may pause repeatedly for the system's token, and the handlers
    // below should not wait for that. It catches its own errors.
    startDetached(registerCurrentToken());
    PushMessaging* push = pushLayer();
    if (!push)
        co_return;
    // The handlers hold a bare this, so the service has to live for as long as the push layer can
    // call them.
    push->setTokenRefreshHandler([this](const QString& token) { startDetached(sendTokenToBackend(token)); });
    push->setForegroundHandler(
        [this](const PushMessage& message) { startDetached(handleForegroundMessage(message)); });
    push->setOpenedHandler(
        [this](const PushMessage& message) { handleNotificationTap(message.data, false); });
    // A push that launched the application is handled as a cold start, so its target waits for the
    // main screen. An error here costs only that navigation; the handlers stay in place.
    try {
        if (const std::optional<PushMessage> launchedBy = co_await push->initialMessage())
            handleNotificationTap(launchedBy->data, true);
    } catch (...) {
    }
}

QCoro::Task<void> FirebaseMessagingService::handleForegroundMessage(PushMessage message)
{
    // Comes before the checks below so that a push carrying only data, which shows no notice,
    // still refreshes the application.
    startDetached(refreshNotifications());
    if (!message.notification)
        co_return;
    try {
        // Nobody's pushes show on a computer where no one is signed in.
        const std::optional<QString> accessToken = co_await AuthStorageService().getAccessToken();
        if (!accessToken || accessToken->isEmpty())
            co_return;
    } catch (...) {
        co_return;
    }
    DesktopNotifications* notices = LocalNotificationService::facility();
    if (!notices)
        co_return;
    // The counter gives each shown push a key of its own: "push:1", then "push:2".
    notices->show(pushNotice(message, QStringLiteral("push:%1").arg(++m_pushesShown)));
}

void FirebaseMessagingService::handleNotificationTap(const QVariantMap& data, bool coldStart)
{
    startDetached(refreshNotifications());
    navigateFromNotification(data, coldStart);
}

QCoro::Task<void> FirebaseMessagingService::registerCurrentToken()
{
    try {
        PushMessaging* push = pushLayer();
        if (!push || !push->isAvailable()) {
            setPushAvailable(false);
            co_return;
        }
        const bool deviceTokenReady = co_await waitForApnsToken(push);
        if (!deviceTokenReady) {
            setPushAvailable(false);
            co_return;
        }
        const QString token = co_await push->token();
        // The verdict depends on holding a token, not on the server: it is given before the token
        // is sent, and sendTokenToBackend keeps its failures to itself.
        setPushAvailable(!token.isEmpty());
        if (!token.isEmpty())
            co_await sendTokenToBackend(token);
    } catch (...) {
        setPushAvailable(false);
    }
}

QCoro::Task<bool> FirebaseMessagingService::waitForApnsToken(PushMessaging* push)
{
    // The registration token can only be asked once the system handed out its own.
    for (int attempt = 0; attempt < kApnsTokenAttempts; ++attempt) {
        const QString deviceToken = co_await push->apnsToken();
        if (!deviceToken.isEmpty())
            co_return true;
        // The pause follows each empty answer, the last included, so giving up takes
        // kApnsTokenAttempts pauses. A push layer that keeps answering with an empty token ends in
        // a negative verdict, if none was settled before.
        co_await QCoro::sleepFor(m_waits.apnsTokenRetry);
    }
    co_return false;
}

QCoro::Task<void> FirebaseMessagingService::sendTokenToBackend(QString token)
{
    try {
        const std::optional<QString> accessToken = co_await AuthStorageService().getAccessToken();
        // With nobody signed in there is no account to register the token for; syncTokenAfterLogin
        // comes through here again after a sign-in.
        if (!accessToken || accessToken->isEmpty())
            co_return;
        HttpClient client = pushClient(accessToken);
        // Built outside the co_await: GCC cannot keep an initializer list across it.
        QJsonObject body;
        body.insert(QStringLiteral("fcmToken"), token);
        co_await client.post(QStringLiteral("/push-notifications/register-token"), body);
    } catch (...) {
        // Sent again at the next token refresh or sign-in.
    }
}

void FirebaseMessagingService::setPushAvailable(bool available)
{
    // The first verdict stands: a later failure does not take back a yes, and a later success does
    // not replace a no.
    if (m_verdict)
        return;
    // Stored before the signal goes out, so that code resumed by the signal already finds the
    // verdict settled.
    m_verdict = available;
    emit verdictReached(available);
}

void FirebaseMessagingService::navigateFromNotification(const QVariantMap& data, bool coldStart)
{
    // A cold start is parked even when a navigation is set, because the target may only be opened
    // from the main screen then.
    if (!coldStart && m_navigation) {
        startDetached(openNotificationTarget(data));
        return;
    }
    // There is a single slot: a newer tap replaces one that is still waiting.
    m_pendingTap = data;
    waitForMainScreen();
}

void FirebaseMessagingService::waitForMainScreen()
{
    // One watch is enough, as it reads m_pendingTap only when it fires and so picks up a tap that
    // was replaced in the meantime.
    if (!m_navigation || m_mainScreenWatch)
        return;
    auto check = [this] {
        if (!m_pendingTap) {
            m_mainScreenWatch.reset();
            return;
        }
        if (!m_navigation || m_navigation->currentPath() != QStringLiteral("/"))
            return;
        // The tap is taken out of its slot before the timer is set, so another location change
        // cannot open the same target twice.
        QVariantMap data = *std::exchange(m_pendingTap, std::nullopt);
        // Released after this call returns: the watch is running it.
        QTimer::singleShot(0, this, [this, data] {
            m_mainScreenWatch.reset();
            startDetached(openNotificationTarget(data));
        });
    };
    m_mainScreenWatch = m_navigation->watchLocation(check);
    // Run once by hand, so that a main screen already showing is noticed without waiting for a
    // location change.
    check();
}

QCoro::Task<void> FirebaseMessagingService::openNotificationTarget(QVariantMap data)
{
    const std::optional<QString> accessToken = co_await AuthStorageService().getAccessToken();
    // Without a signed-in user the tap is dropped, not parked again.
    if (!accessToken || accessToken->isEmpty() || !m_navigation)
        co_return;
    const QString type = data.value(QStringLiteral("type")).toString();
    const QString actionUrl = data.value(QStringLiteral("actionUrl")).toString();
    const QString route = routeForNotification(actionUrl, type);
    const std::optional<int> tab = tabForNotification(type);
    // The local pointer keeps this navigation alive through the wait below, even if setNavigation
    // replaces the member meanwhile.
    const std::shared_ptr<NotificationNavigation> navigation = m_navigation;
    // When the current screen may not be left, the tap is given up and neither the tab nor the
    // route changes.
    if (!co_await navigation->mayLeave())
        co_return;
    try {
        if (route == QStringLiteral("/") && tab)
            navigation->selectTab(*tab);
        // From the main screen "/transactions" is pushed, while from "/profile" it is opened with
        // go; "/" itself uses go from everywhere.
        if (route == QStringLiteral("/") || navigation->currentPath() != QStringLiteral("/"))
            navigation->go(route);
        else
            navigation->push(route);
    } catch (...) {
    }
}
