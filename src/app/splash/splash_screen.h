#pragma once
// The screen of "/splash": decides at every entry where the user goes
// (language choice, blocking version dialogs, home or setup, onboarding, sign-in).
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class AppReviewService;
class QLabel;
class Router;
class ProgressSpinner;
class VersionCheckService;

class SplashScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kChainDelayMs = 300;
    static constexpr int kSpinnerDelayMs = 1200;
    static inline const QString kOnboardingSeenKey = QStringLiteral("has_seen_onboarding");

    explicit SplashScreen(Router& router, QWidget* parent = nullptr);
    ~SplashScreen() override;

    bool spinnerShown() const { return m_spinnerShown; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The chain starts after kChainDelayMs.
    void startChain();
    QCoro::Task<void> runChain();
    QCoro::Task<void> routeSession();
    // The chain routes only while the splash is the page shown: a navigation
    // made meanwhile, or a page pushed over it, ends the decision.
    bool stillDeciding();
    // The fast path's re-check: outlives the screen and ignores failures.
    static QCoro::Task<void> recheckInBackground(std::shared_ptr<VersionCheckService> service,
                                                 QPointer<QWidget> window, QString codeVersion);
    void showSpinner();
    // Opens, during the wait, what the first page after the splash would open
    // before it can show: the fonts' files and the TLS library of the sockets.
    static void warmUp();

    QPointer<Router> m_router;
    std::shared_ptr<VersionCheckService> m_versionCheck;
    std::shared_ptr<AppReviewService> m_review;
    ProgressSpinner* m_spinner;
    bool m_spinnerShown = false;
    bool m_resumeWhenShown = false;
    bool m_warmUpQueued = false;
};
