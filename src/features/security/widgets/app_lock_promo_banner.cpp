/*
 * Shows a card that offers to turn the app lock on, and hides it while the lock is on, unknown or
 * the offer is snoozed. Changes in the lock state, the language or the biometrics all lead to
 * `render`, which reads the current values again and sets both visibility and texts. The snooze
 * end is kept in the preferences and read once per banner into `m_snoozed`, which `render` then
 * relies on. Closing the card writes a new snooze end; accepting opens the set-up page, and the
 * card then follows the lock state rather than the page's result.
 */
#include "features/security/widgets/app_lock_promo_banner.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/biometrics_available_provider.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/theme_follow.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const QString AppLockPromoBanner::kSnoozedUntilKey = QStringLiteral("applock_banner_snoozed_until");

namespace {
// Milliseconds since the epoch do not depend on the time zone, so a stored snooze end stays
// comparable after the zone changes. The system clock serves when the platform supplies none.
qint64 nowMs()
{
    const auto& clock = Platform::current().clock;
    return (clock ? clock->now() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
}

// The card's surface: rounded, filled with the theme's panel colour.
class BannerCard : public QWidget {
  public:
    BannerCard() { setAttribute(Qt::WA_StyledBackground, false); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::isDark(this) ? QColor(0xFF242424) : QColor(Qt::white));
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};
} // namespace

// The widgets start without a parent; adding them to the layouts below hands them to the card, and
// the card to the banner, which then deletes them.
AppLockPromoBanner::AppLockPromoBanner(QWidget* parent)
    : QWidget(parent), m_card(new BannerCard), m_title(new DeskLabel(QString(), {13, 700})),
      m_text(new DeskLabel(QString(), {12, 400, DeskTextTone::muted})), m_enable(new QPushButton),
      m_later(new DeskPlainIconButton(QStringLiteral("close"), 18, 32))
{
    setObjectName(QStringLiteral("appLockPromoBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_card->setObjectName(QStringLiteral("appLockPromoCard"));
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(blackAt(0.08));
    m_card->setGraphicsEffect(shadow);
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(new DeskGlyph(QStringLiteral("lock"), 22, DeskTextTone::accent, 24), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setObjectName(QStringLiteral("appLockPromoTitle"));
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    row->addLayout(texts, 1);
    m_enable->setObjectName(QStringLiteral("appLockPromoEnable"));
    m_enable->setFlat(true);
    m_enable->setCursor(Qt::PointingHandCursor);
    // The style sheet holds the accent as a fixed colour value, so it has to be built again for
    // each theme.
    ThemeFollow::track(m_enable, [enable = m_enable](bool dark) {
        enable->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;"
                                             "font-weight:700;font-size:13px;padding:6px 10px;}")
                                  .arg(DeskPalette::accentText(dark).name()));
    });
    row->addWidget(m_enable, 0, Qt::AlignVCenter);
    m_later->setObjectName(QStringLiteral("appLockPromoLater"));
    row->addWidget(m_later, 0, Qt::AlignVCenter);
    connect(m_enable, &QPushButton::clicked, this, &AppLockPromoBanner::enable);
    connect(m_later, &QAbstractButton::clicked, this, &AppLockPromoBanner::dismiss);

    auto& container = ProviderContainer::current();
    // The callbacks ignore the values they are given because `render` reads all its inputs itself,
    // whichever of them changed.
    m_lockState = container.listen(appLockEnabledProvider, [this](const auto&, const auto&) { render(); });
    m_language = container.listen(localizationProvider, [this](const auto&, const auto&) { render(); });
    m_biometrics =
        container.listen(biometricsAvailableProvider, [this](const auto&, const auto&) { render(); });
    // Must come before `render`, which decides on `m_snoozed` without reading the preferences.
    loadSnoozeState();
    render();
}

AppLockPromoBanner::~AppLockPromoBanner() = default;

bool AppLockPromoBanner::isFrench() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider)) == QStringLiteral("fr");
}

void AppLockPromoBanner::loadSnoozeState()
{
    const auto& preferences = Platform::current().preferences;
    // With no store or no saved time there is no snooze. The end itself is excluded: for a saved
    // 1,000,000 the card is held back at 999,999 and allowed again at 1,000,000.
    const std::optional<qint64> until = preferences ? preferences->getInt(kSnoozedUntilKey) : std::nullopt;
    m_snoozed = until && nowMs() < *until;
}

bool AppLockPromoBanner::isCardShown() const
{
    // Tells whether the card itself was hidden, even before the window is on screen; `isVisible`
    // would also be false whenever a parent is not shown.
    return !m_card->isHidden();
}

void AppLockPromoBanner::render()
{
    // Only a lock known to be off shows the card: not while it is read, nor when it failed.
    const auto state = ProviderContainer::current().read(appLockEnabledProvider);
    // `hasValue` has to be tested before `value` is read.
    const bool show = !m_snoozed && state.hasValue() && !state.value();
    m_card->setVisible(show);
    // Nothing at all, not even the gap, while the card is hidden.
    layout()->setContentsMargins(0, 0, 0, show ? 14 : 0);
    const bool french = isFrench();
    m_title->setText(zelkText(french, QStringLiteral("protect_zelk_with_a_code")));
    // No biometric on this computer: the code alone is offered.
    m_text->setText(zelkText(french, biometricsKnownAvailable()
                                         ? QStringLiteral("lock_the_app_with_a_code_or_face_id")
                                         : QStringLiteral("lock_the_app_with_a_code")));
    m_enable->setText(zelkText(french, QStringLiteral("enable")));
    m_later->setToolTip(zelkText(french, QStringLiteral("later")));
    // The button shows only an icon, so screen readers need a name in words.
    m_later->setAccessibleName(m_later->toolTip());
}

// Without a preferences store the card still goes away, but only for the life of this banner,
// through `m_snoozed`.
void AppLockPromoBanner::dismiss()
{
    if (const auto& preferences = Platform::current().preferences) {
        preferences->setValue(kSnoozedUntilKey, nowMs() + kSnoozeMs);
        preferences->sync();
    }
    m_snoozed = true;
    render();
}

void AppLockPromoBanner::enable()
{
    // One set-up page at a time.
    if (m_enabling)
        return;
    // Set before the coroutine starts, so a second click finds it already true.
    m_enabling = true;
    // The pointer is passed as a parameter, not captured: a parameter is copied into the coroutine
    // and outlives the temporary lambda, whereas a capture would be gone once the coroutine
    // resumes. It turns null if the banner is destroyed while the page is open, hence the test
    // after the wait.
    startDetached([](QPointer<AppLockPromoBanner> self) -> QCoro::Task<void> {
        co_await PasscodeSetupScreen::pushPage();
        if (self)
            self->m_enabling = false;
    }(QPointer<AppLockPromoBanner>(this)));
}
