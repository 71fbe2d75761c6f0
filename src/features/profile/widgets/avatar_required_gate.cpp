/*
 * Shows its child, or in its place a screen that asks for a photo, after an asynchronous check of
 * the signed-in user. A check starts at construction and after each change of parent; it reads the
 * session, the stored flags and then the server's profile, and hands its verdict to setDecision,
 * which switches the stack. A run counter lets only the newest check apply its verdict. Failures
 * let the user through.
 */
#include "features/profile/widgets/avatar_required_gate.h"

#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/task_timeout.h"
#include "features/profile/screens/avatar_required_screen.h"

#include <QEvent>
#include <QPointer>
#include <QStackedLayout>

namespace {
constexpr std::chrono::milliseconds kProfileLimit{8000};

PreferencesStore* preferences()
{
    return Platform::current().preferences.get();
}
} // namespace

// A null child is replaced by an empty widget, so the stack has a page to go back to. The parent
// is recorded before the first evaluation, so that event() reacts only to a different one.
AvatarRequiredGate::AvatarRequiredGate(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child ? child : new QWidget), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("avatarRequiredGate"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_child);
    m_lastParent = parentWidget();
    evaluate();
}

// The flags are kept per user: id 42 gives "avatar_skipped_42", so one user's choice does not
// count for another on the same computer.
QString AvatarRequiredGate::skippedKey(qint64 userId)
{
    return QStringLiteral("avatar_skipped_") + QString::number(userId);
}

QString AvatarRequiredGate::okKey(qint64 userId)
{
    return QStringLiteral("avatar_ok_") + QString::number(userId);
}

bool AvatarRequiredGate::event(QEvent* event)
{
    // The frame moves its content between arrangements: each move is a fresh gate.
    if (event->type() == QEvent::ParentChange && parentWidget() != m_lastParent) {
        m_lastParent = parentWidget();
        // Also brings the child back and drops a photo screen left open by the previous
        // evaluation.
        setDecision(Decision::Undecided);
        evaluate();
    }
    return QWidget::event(event);
}

void AvatarRequiredGate::evaluate()
{
    // The counter goes up before the new run starts, which makes any run still suspended stale at
    // once.
    startDetached(runEvaluation(++m_run));
}

QCoro::Task<void> AvatarRequiredGate::runEvaluation(quint64 run)
{
    // The gate may be destroyed while this coroutine is suspended; the pointer then turns null,
    // and current() tests it before reading m_run.
    QPointer<AvatarRequiredGate> guard(this);
    // Only the newest evaluation of a gate still shown may decide.
    const auto current = [guard, run] { return guard && guard->m_run == run; };
    ProviderContainer& container = ProviderContainer::current();
    const auto storage = container.read(authStorageServiceProvider);
    bool cachedOk = false;
    try {
        const bool signedIn = co_await storage->isAuthenticated();
        if (!signedIn) {
            if (current())
                setDecision(Decision::NotNeeded);
            co_return;
        }
        const std::optional<qint64> userId = co_await storage->getUserId();
        PreferencesStore* store = preferences();
        if (!userId || !store || store->getBool(skippedKey(*userId)).value_or(false)) {
            if (current())
                setDecision(Decision::NotNeeded);
            co_return;
        }
        const qint64 id = *userId;
        // A stored true lets the user in without waiting, yet the server is still asked, for the
        // sake of the next evaluation. If the photo is gone by then, false is stored, the child
        // stays on show this time, and the next evaluation can ask for a photo.
        cachedOk = store->getBool(okKey(id)).value_or(false);
        if (cachedOk && current())
            setDecision(Decision::NotNeeded);
        const auto service = container.read(authServiceProvider);
        QCoro::Task<User> fetching = service->getUserById(id);
        const User user = co_await withTimeout(std::move(fetching), kProfileLimit);
        // A missing, empty or blank address counts as no photo.
        const bool hasPhoto = !user.photoUrl.value_or(QString()).trimmed().isEmpty();
        // Fetches the store again instead of using the pointer from before the wait. The flag is
        // written even when this run is stale, since it belongs to the user id and not to the
        // gate.
        if (PreferencesStore* after = preferences())
            after->setValue(okKey(id), hasPhoto);
        if (!cachedOk && current())
            setDecision(hasPhoto ? Decision::NotNeeded : Decision::PhotoNeeded);
    } catch (...) {
        // Whatever failed, the user goes on; the stored flags stay as they were.
        if (current() && !cachedOk)
            setDecision(Decision::NotNeeded);
    }
}

QCoro::Task<void> AvatarRequiredGate::skip()
{
    // Decides first, so that the user does not wait for the storage. No field of the gate is read
    // after the wait below.
    setDecision(Decision::NotNeeded);
    try {
        const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
        const std::optional<qint64> userId = co_await storage->getUserId();
        if (userId)
            if (PreferencesStore* store = preferences())
                store->setValue(skippedKey(*userId), true);
    } catch (...) {
        // The user is let in anyway; the next evaluation may ask again.
    }
}

void AvatarRequiredGate::setDecision(Decision decision)
{
    m_decision = decision;
    if (decision == Decision::PhotoNeeded) {
        if (!m_screen) {
            m_screen = new AvatarRequiredScreen([this] { setDecision(Decision::NotNeeded); },
                                                [this] { startDetached(skip()); });
            m_stack->addWidget(m_screen);
        }
        m_stack->setCurrentWidget(m_screen);
        return;
    }
    m_stack->setCurrentWidget(m_child);
    if (m_screen) {
        m_stack->removeWidget(m_screen);
        // Deferred because this can run from the screen's own callbacks, where deleting it at once
        // would destroy an object still in use.
        m_screen->deleteLater();
        m_screen = nullptr;
    }
}
