#pragma once
// The outermost view of the window. It locks the application at start and on
// returns from the background (past the grace period) and then shows the code
// entry screen over it, the application beneath kept alive but out of reach.
// It owns the local sign-out that session expiry runs, and the forgotten-code
// way out (lock off, the server told, signed out).
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class PasscodeEntryScreen;

class AppLockGate : public QWidget {
    Q_OBJECT
  public:
    enum class LockState { Undecided, Locked, Unlocked };

    // `buildChild` makes the application beneath once the first decision is
    // taken: nothing of it runs before.
    explicit AppLockGate(std::function<QWidget*()> buildChild, QWidget* parent = nullptr);
    ~AppLockGate() override;

    LockState lockState() const { return m_state; }
    int lockGeneration() const { return m_generation; }
    QWidget* child() const { return m_child; }
    PasscodeEntryScreen* entryScreen() const { return m_entry; }

    // The lifecycle of the application, as AppLifecycle reports it.
    void onApplicationStateChanged(Qt::ApplicationState state);
    // Decides whether to lock; a time is given on a return from the background.
    QCoro::Task<void> evaluateLockState(std::optional<QDateTime> backgroundedAt = std::nullopt);
    // Lock off, the server told, then signed out.
    QCoro::Task<void> handleForgotCode();
    // What the end of the session does with the lock's keys: a session expiry
    // keeps the lock configured, a forgotten code must not survive it.
    enum class LockKeys { Kept, Removed };
    // The local end of the session. The resets run even when the gate is gone;
    // only the gate's own state and the navigation need it.
    static QCoro::Task<void> signOut(QPointer<AppLockGate> gate, LockKeys lockKeys = LockKeys::Kept);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void apply(bool lock);
    void showLockScreen();
    void removeLockScreen();

    std::function<QWidget*()> m_buildChild;
    LockState m_state = LockState::Undecided;
    bool m_backgrounded = false;
    std::optional<QDateTime> m_backgroundedAt;
    int m_generation = 0;
    quint64 m_evaluation = 0;
    quint64 m_expiryTicket = 0;
    bool m_forgetting = false;
    QWidget* m_child = nullptr;
    QWidget* m_lockLayer = nullptr;
    PasscodeEntryScreen* m_entry = nullptr; // owned by the lock layer
};
