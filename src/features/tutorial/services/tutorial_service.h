#pragma once
// The one process-wide player of tours: decides whether a tour plays, plays it
// over the window, and remembers per signed-in user which tours were seen.
// At most one tour is on screen; a tour asked for meanwhile is dropped.
//
//   TutorialService::instance().maybeShow(this, tour);   // after the screen's first frame
#include "features/tutorial/models/tutorial_tour.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <chrono>
#include <memory>
#include <optional>

class AuthStorageService;
class PreferencesStore;
class QWidget;

class TutorialService {
  public:
    static inline const QString kEnabledKey = QStringLiteral("tutorials_enabled");
    static inline const QString kSeenPrefix = QStringLiteral("tuto_seen_");
    static constexpr std::chrono::milliseconds kShowDelay{600};

    // Over the platform's preferences and the session store.
    TutorialService();
    TutorialService(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<AuthStorageService> auth);
    ~TutorialService();

    static TutorialService& instance();

    // Plays the tour when it is asked for again or not yet seen by this user
    // (and tours are on), after a short wait, if `context` is still shown then.
    // A first visit's tour never takes the keys of a user at the keyboard: once
    // a key was pressed since the call, or typed while it shows, it stays
    // unseen for the next visit.
    QCoro::Task<void> maybeShow(QWidget* context, TutorialTour tour);
    // Plays the tour unless one is on screen; completes when it has closed.
    QCoro::Task<void> show(QWidget* context, TutorialTour tour);

    QCoro::Task<void> markSeen(QString tourId);
    QCoro::Task<bool> isSeen(QString tourId);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Forgets the seen tours of the signed-in user only.
    QCoro::Task<void> resetAll();
    // The next maybeShow of this tour plays even when seen or switched off.
    void requestReplay(const QString& tourId);

    bool isShowing() const { return m_showing; }
    // How many tours the user stopped before their end (skip, Escape) in this
    // run: a caller that chains tours compares it around a tour, so that a
    // skipped tour does not start the next one at once.
    int skipCount() const { return m_skips; }
    bool hasReplayRequest(const QString& tourId) const { return m_replayRequests.contains(tourId); }
    void setShowDelay(std::chrono::milliseconds delay) { m_showDelay = delay; }

    // "tuto_seen_<user id>_<tour id>"; user 0 when nobody is signed in.
    static QString seenKey(qint64 userId, const QString& tourId);

  private:
    QCoro::Task<qint64> userId() const;
    void storeSeen(qint64 userId, const QString& tourId);

    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<AuthStorageService> m_auth;
    bool m_showing = false;
    int m_skips = 0;
    QSet<QString> m_replayRequests;
    std::chrono::milliseconds m_showDelay = kShowDelay;
};
