/*
 * Leads from the greeting to "/setup" along one of two coroutines, one per button. Both mark the
 * screen busy, wait for the home data and navigate; the remember path first writes the session
 * values and stops with a message if that fails. The busy flag is what they share: it keeps a
 * second run from starting, and a failed save clears it. Texts come from retranslate, at
 * construction and when the language listener fires. The screen may be deleted during a wait, so
 * its members are used afterwards only once a QPointer has shown that it still exists.
 */
#include "features/auth/screens/welcome_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/services/session_start.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSetupLocation = QStringLiteral("/setup");

QString languageCode()
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

// The flag passed on is true for "fr" alone; every other language code gives false. The language
// is read anew on each call, so a later call follows a language change.
QString text(const QString& key)
{
    return zelkText(languageCode() == QStringLiteral("fr"), key);
}
} // namespace

WelcomeScreen::WelcomeScreen(Router& router, QString firstName, qint64 userId, QString email, bool isNewUser,
                             QWidget* parent)
    : QWidget(parent), m_router(router), m_firstName(std::move(firstName)), m_userId(userId),
      m_email(std::move(email)), m_isNewUser(isNewUser),
      m_picture(QStringLiteral(":/assets/images/welcome/welcome.png")),
      m_greeting(EntryFields::label(48, 700)), m_question(EntryFields::label(18, 400)),
      m_remember(new EntryButton(QString(), 20)), m_notNow(new QPushButton)
{
    setObjectName(QStringLiteral("welcomeScreen"));
    m_greeting->setObjectName(QStringLiteral("welcomeGreeting"));
    m_greeting->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    m_question->setStyleSheet(QStringLiteral("color:rgba(255,255,255,230);background:transparent;"));
    m_remember->setObjectName(QStringLiteral("rememberDeviceButton"));
    m_remember->setLook({Qt::white, QColor(0xFF111827), QColor(0xFFBDBDBD), QColor(0xFF616161), 56, 28});
    m_notNow->setObjectName(QStringLiteral("notNowButton"));
    m_notNow->setCursor(Qt::PointingHandCursor);
    m_notNow->setFixedHeight(56);
    m_notNow->setFont(AppFonts::text(16, 600));
    m_notNow->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:transparent;border:2px solid white;"
                       "border-radius:28px;}"
                       "QPushButton:disabled{color:rgba(255,255,255,120);"
                       "border-color:rgba(255,255,255,120);}"));

    auto* column = new QWidget;
    // The column has no alignment in its layout, so once it reaches this maximum Qt centres it: a
    // 1000 px wide screen leaves 260 px on each side.
    column->setMaximumWidth(480);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(16);
    // Spare height is split 2 to 3 between this stretch and the one below the question: 500 px
    // give 200 above the greeting and 300 above the buttons.
    rows->addStretch(2);
    rows->addWidget(m_greeting);
    rows->addWidget(m_question);
    rows->addStretch(3);
    rows->addWidget(m_remember);
    rows->addWidget(m_notNow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);

    connect(m_remember, &QPushButton::clicked, this, &WelcomeScreen::rememberDevice);
    connect(m_notNow, &QPushButton::clicked, this, &WelcomeScreen::enterApp);
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { retranslate(); });
    // The labels and buttons were created without text, so the first texts are set here.
    retranslate();
}

QString WelcomeScreen::greeting() const
{
    return m_greeting->text();
}

void WelcomeScreen::rememberDevice()
{
    // The disabled buttons stop clicks, but this method is public and can be called directly, so
    // the flag is tested as well.
    if (!m_busy)
        startDetached(runRemember());
}

void WelcomeScreen::enterApp()
{
    if (!m_busy)
        startDetached(runEnter());
}

QCoro::Task<void> WelcomeScreen::runRemember()
{
    // Tracks the screen across the waits below: it turns null when the screen is destroyed, while
    // the coroutine itself may still be resumed.
    QPointer<WelcomeScreen> guard(this);
    Router& router = m_router;
    ProviderContainer& container = ProviderContainer::current();
    const QString language = languageCode();
    setBusy(true);
    // The failure is carried out of the catch block so that the guard check below comes first for
    // success and failure alike.
    std::exception_ptr failure;
    try {
        const auto storage = container.read(authStorageServiceProvider);
        co_await storage->saveUserSession(m_email, m_firstName, m_userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        const QString fallback = text(QStringLiteral("failed_to_save_session"));
        ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(failure, language, {fallback, fallback}),
                           ZelkSnackBar::Tone::Error);
        // Only a failed save releases the buttons, so the user can try again or choose the other
        // one. After a successful save they stay disabled until the screen is left.
        setBusy(false);
        co_return;
    }
    // A failed home load does not throw here, so navigation follows either way.
    co_await SessionStart::awaitHomeInitialization(container);
    if (guard)
        router.go(kSetupLocation);
}

QCoro::Task<void> WelcomeScreen::runEnter()
{
    QPointer<WelcomeScreen> guard(this);
    Router& router = m_router;
    setBusy(true);
    co_await SessionStart::awaitHomeInitialization(ProviderContainer::current());
    if (guard)
        router.go(kSetupLocation);
}

void WelcomeScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_remember->setBusy(busy);
    m_notNow->setEnabled(!busy);
}

void WelcomeScreen::retranslate()
{
    // The translated text holds only the greeting words; the name and punctuation are joined on
    // here. With "Welcome" and the name "Ana" the label reads "Welcome, Ana!".
    const QString hello =
        text(m_isNewUser ? QStringLiteral("welcome_user") : QStringLiteral("welcome_back_user"));
    m_greeting->setText(hello + QStringLiteral(", ") + m_firstName + u'!');
    m_question->setText(text(QStringLiteral("skip_step_next_time")));
    m_remember->setLabel(text(QStringLiteral("remember_this_device")));
    m_notNow->setText(text(QStringLiteral("not_now")));
}

void WelcomeScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a picture a solid blue stands in, and the early return leaves it undarkened by the
    // veil.
    if (m_picture.isNull()) {
        painter.fillRect(rect(), QColor(0xFF0A66C2));
        return;
    }
    // Scaled to cover the screen, centred.
    const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // The side that overflows gets a negative offset, so equal parts are cut off. A 400x200
    // picture on a 600x600 screen becomes 1200x600 and starts at x = -300, y = 0.
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawPixmap(target, m_picture);
    // A veil keeps the white text readable on any picture, its light golds included.
    painter.fillRect(rect(), QColor(0, 0, 0, 130));
}
