/*
 * Waits for a screen's first show event to claim the tour keys, then starts the registered tour
 * from a queued call.
 */
#include "features/tutorial/services/screen_tour.h"

#include "core/platform/crash_hooks.h"
#include "features/tutorial/models/tutorial_key_owner.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

ScreenTour::ScreenTour(QWidget* screen, TutorialKeyOwner& owner, QString tourId,
                       std::function<void()> onClaimed)
    : QObject(screen), m_screen(screen), m_owner(owner), m_tourId(std::move(tourId)),
      m_onClaimed(std::move(onClaimed))
{
    screen->installEventFilter(this);
}

ScreenTour::~ScreenTour()
{
    // Also runs for a screen that never got the keys.
    m_owner.release(m_screen);
}

bool ScreenTour::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_screen || event->type() != QEvent::Show)
        return false;
    // One attempt per screen: a refused claim is not tried again on a later show.
    m_screen->removeEventFilter(this);
    m_ownsKeys = m_owner.claim(m_screen);
    if (!m_ownsKeys)
        return false;
    m_onClaimed();
    // With this object as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(m_tourId))
            startDetached(TutorialService::instance().maybeShow(m_screen, std::move(*tour)));
    });
    return false;
}
