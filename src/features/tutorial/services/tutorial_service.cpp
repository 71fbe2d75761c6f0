#include "features/tutorial/services/tutorial_service.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "ui/kit/desktop_layout.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QWidget>

namespace {
// Counts the key presses of the whole application, so that a tour can tell
// whether the user pressed a key since it was asked for.
class KeyPressCounter : public QObject {
  public:
    static quint64 count()
    {
        // Goes with the application object.
        static QPointer<KeyPressCounter> counter;
        if (!counter) {
            counter = new KeyPressCounter(qApp);
            qApp->installEventFilter(counter);
        }
        return counter->m_presses;
    }

  protected:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key that travels up its receiver's parents counts more than once,
        // which is harmless: only a change of the count is asked.
        if (event->type() == QEvent::KeyPress)
            ++m_presses;
        return QObject::eventFilter(watched, event);
    }

  private:
    quint64 m_presses = 0;
};

// Clears the single-flight flag on every way out of a play, failures included.
struct ShowingGuard {
    bool& showing;
    ~ShowingGuard() { showing = false; }
};
} // namespace

TutorialService::TutorialService()
    : TutorialService(Platform::current().preferences, std::make_shared<AuthStorageService>())
{
}

TutorialService::TutorialService(std::shared_ptr<PreferencesStore> preferences,
                                 std::shared_ptr<AuthStorageService> auth)
    : m_preferences(std::move(preferences)), m_auth(std::move(auth))
{
}

TutorialService::~TutorialService() = default;

TutorialService& TutorialService::instance()
{
    // Lives as long as the process: screens start tours without waiting for them.
    static auto* service = new TutorialService;
    return *service;
}

QString TutorialService::seenKey(qint64 userId, const QString& tourId)
{
    return kSeenPrefix + QString::number(userId) + u'_' + tourId;
}

QCoro::Task<qint64> TutorialService::userId() const
{
    co_return (co_await m_auth->getUserId()).value_or(0);
}

QCoro::Task<void> TutorialService::maybeShow(QWidget* context, TutorialTour tour)
{
    if (m_showing)
        co_return;
    const QPointer<QWidget> screen(context);
    const quint64 pressesBefore = KeyPressCounter::count();
    const bool replay = m_replayRequests.remove(tour.id);
    if (!replay) {
        if (!isEnabled())
            co_return;
        const bool seen = co_await isSeen(tour.id);
        if (seen)
            co_return;
    }
    co_await QCoro::sleepFor(m_showDelay);
    // The user already at the keyboard on this page keeps its keys: the tour
    // stays unseen and plays at the page's next visit. A replay was asked for.
    if (!replay && KeyPressCounter::count() != pressesBefore)
        co_return;
    if (!screen || !screen->isVisible() || m_showing)
        co_return;
    co_await show(screen, std::move(tour));
}

QCoro::Task<void> TutorialService::show(QWidget* context, TutorialTour tour)
{
    if (m_showing)
        co_return;
    const QPointer<QWidget> screen(context);
    const QList<TutorialStep> steps = tour.stepsFor(DesktopLayout::of(context));
    if (steps.isEmpty())
        co_return;
    m_showing = true;
    ShowingGuard guard{m_showing};
    // The flag belongs to whoever watched the tour: a session that ended
    // meanwhile does not get it written under the next user.
    const quint64 generation = SessionGeneration::current();
    const qint64 viewer = co_await userId();
    // A page closed while the user was read never showed its tour: it stays unseen.
    TutorialOverlay* overlay =
        screen && screen->isVisible() ? TutorialOverlay::open(screen, steps, true) : nullptr;
    if (!overlay)
        co_return;
    const TutorialOverlay::Ending ending = TutorialOverlay::endingOf(co_await overlay->result());
    if (ending != TutorialOverlay::Ending::completed)
        ++m_skips;
    // A tour the user typed through plays again at the next visit.
    if (ending != TutorialOverlay::Ending::putOff && SessionGeneration::isCurrent(generation))
        storeSeen(viewer, tour.id);
}

void TutorialService::storeSeen(qint64 userId, const QString& tourId)
{
    m_preferences->setValue(seenKey(userId, tourId), true);
    m_preferences->sync();
}

QCoro::Task<void> TutorialService::markSeen(QString tourId)
{
    storeSeen(co_await userId(), tourId);
}

QCoro::Task<bool> TutorialService::isSeen(QString tourId)
{
    const QString key = seenKey(co_await userId(), tourId);
    co_return m_preferences->getBool(key).value_or(false);
}

bool TutorialService::isEnabled() const
{
    return m_preferences->getBool(kEnabledKey).value_or(true);
}

void TutorialService::setEnabled(bool enabled)
{
    m_preferences->setValue(kEnabledKey, enabled);
    m_preferences->sync();
}

QCoro::Task<void> TutorialService::resetAll()
{
    const QString prefix = kSeenPrefix + QString::number(co_await userId()) + u'_';
    for (const QString& key : m_preferences->keys()) {
        if (key.startsWith(prefix))
            m_preferences->remove(key);
    }
    m_preferences->sync();
}

void TutorialService::requestReplay(const QString& tourId)
{
    m_replayRequests.insert(tourId);
}
