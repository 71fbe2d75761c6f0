/*
 * Shows the app-lock settings and runs the sheets and dialogs that change them. load reads the
 * settings from AppLockService into members, and render rebuilds the rows from those members
 * alone. Clicks on the code, grace and switch-off rows pass through startFlow and runFlow, which
 * allow one flow at a time and load again when the flow returns true. The biometric switch has its
 * own path and its own busy flag. The coroutines that use members after a co_await check a
 * QPointer first, since closing the sheet can destroy the screen while they wait.
 */
#include "features/security/screens/app_lock_settings_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/services/app_lock_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "features/security/widgets/grace_picker_dialog.h"
#include "features/security/widgets/security_page_frame.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_switch.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
// A flow screen filling its sheet, with a close button over its top right corner. The flow asks
// for 600 px of height and scrolls in a lower sheet.
class ClosableFlow : public QWidget {
  public:
    static constexpr int kHeight = 600;

    // The close button is a child of this widget but not part of the layout, so it floats over the
    // flow and does not take space from it.
    explicit ClosableFlow(QWidget* child)
        : m_close(new DeskPlainIconButton(QStringLiteral("close"), 18, 32, this))
    {
        setObjectName(QStringLiteral("closableFlow"));
        setMinimumWidth(380);
        // The minimum height sits on the child, not on this widget: a lower sheet can then shrink
        // the scroll area around the child, which scrolls instead of being squeezed.
        child->setMinimumHeight(kHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PlainScrollArea(child));
        m_close->setObjectName(QStringLiteral("closeFlowButton"));
        m_close->setToolTip(QStringLiteral("Fermer"));
        m_close->setAccessibleName(QStringLiteral("Fermer"));
        connect(m_close, &QAbstractButton::clicked, this, [this] {
            // Closing answers the sheet with false, which the callers of openFlow read as not
            // confirmed.
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(false);
        });
    }

    // Asks for at least 380 by 600, as the scroll area's own hint need not reflect the height of
    // the flow inside it.
    QSize sizeHint() const override { return QWidget::sizeHint().expandedTo({380, kHeight}); }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Keeps the button 10 px from the top and right edges. In a sheet 420 wide, a button 32
        // wide goes to x = 420 - 10 - 32 = 378.
        m_close->move(width() - 10 - m_close->width(), 10);
        // The scroll area joins this widget after the button was created and so stacks above it;
        // without the raise it would cover the button.
        m_close->raise();
    }

  private:
    DeskPlainIconButton* m_close;
};
} // namespace

// m_loading starts as true, so the first render shows the skeleton while load is waiting for the
// service.
AppLockSettingsScreen::AppLockSettingsScreen(QWidget* parent)
    : QWidget(parent), m_frame(new SecurityPageFrame(QString()))
{
    setObjectName(QStringLiteral("appLockSettingsScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_frame);

    // A change of language only redraws: the rows are rebuilt from the members already read, with
    // no new call to the service.
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { render(); });
    render();
    startDetached(load());
}

AppLockSettingsScreen::~AppLockSettingsScreen() = default;

DeskWindowHeader* AppLockSettingsScreen::header() const
{
    return m_frame->header();
}

QCoro::Task<void> AppLockSettingsScreen::open(QWidget* context)
{
    std::function<QWidget*()> builder = [] { return new AppLockSettingsScreen; };
    co_await showZelkSheet<QVariant>(std::move(builder), context, {.maxWidth = 680, .maxHeight = 9999});
}

bool AppLockSettingsScreen::isFrench() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider)) == QStringLiteral("fr");
}

QString AppLockSettingsScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

// Face comes before fingerprint when both are present: a list with both kinds gives "Face ID". An
// empty list, as before the first load or without biometrics, gives the generic name.
QString AppLockSettingsScreen::biometricLabel() const
{
    if (m_kinds.contains(BiometricKind::Face))
        return QStringLiteral("Face ID");
    if (m_kinds.contains(BiometricKind::Fingerprint))
        return text(QStringLiteral("touch_id_fingerprint"));
    return text(QStringLiteral("biometrics"));
}

// Clears the error and sets m_loading before drawing, so the skeleton replaces the message and its
// retry row at once.
void AppLockSettingsScreen::reload()
{
    m_loadError.clear();
    m_loading = true;
    render();
    startDetached(load());
}

// Reads everything into locals and assigns the members together at the end. A read that fails half
// way therefore leaves the earlier values whole and sets only the error. It does not set m_loading
// itself, so a load that follows a flow keeps the present rows on screen until the new values are
// in.
QCoro::Task<void> AppLockSettingsScreen::load()
{
    QPointer<AppLockSettingsScreen> guard(this);
    AppLockService& lock = AppLockService::instance();
    try {
        const bool enabled = co_await lock.isEnabled();
        const bool biometricsEnabled = co_await lock.isBiometricEnabled();
        const bool available = co_await lock.isBiometricAvailable();
        QList<BiometricKind> kinds;
        // The kinds are asked for only when biometrics can be used; otherwise the list stays
        // empty.
        if (available)
            kinds = co_await lock.getAvailableBiometrics();
        const int grace = co_await lock.getGraceSeconds();
        bool canUpgrade = false;
        // Only a PIN shorter than the set-up's length can be upgraded. With kPinLength at 6, a PIN
        // of 4 gives 4 < 6 and the row appears; another method, no method or a lock that is off
        // leaves it hidden.
        if (enabled) {
            const std::optional<AppLockMethod> method = co_await lock.getMethod();
            if (method == AppLockMethod::Pin) {
                const int length = co_await lock.getPinLength();
                canUpgrade = length < PasscodeSetupScreen::kPinLength;
            }
        }
        // One check covers all the reads above, because none of them touches a member of the
        // screen.
        if (!guard)
            co_return;
        m_enabled = enabled;
        m_biometricsEnabled = biometricsEnabled;
        m_biometricsAvailable = available;
        m_kinds = kinds;
        m_grace = grace;
        m_canUpgrade = canUpgrade;
        m_loadError.clear();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!guard)
            co_return;
        m_loadError = AppErrorMapper::toUserMessage(
            error, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"),
            ErrorFallback{.en = QStringLiteral("The app lock settings could not be read."),
                          .fr = QStringLiteral("Les réglages du verrouillage n'ont pas pu être lus.")});
    }
    // Reached after success and failure alike, so the skeleton cannot stay. With m_loadError set,
    // render shows the message in place of the rows, even if earlier values are still held.
    m_loading = false;
    render();
}

void AppLockSettingsScreen::showError(std::exception_ptr error)
{
    const QString message =
        AppErrorMapper::toUserMessage(error, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"));
    ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
}

// Runs a screen in a sheet and hands back its answer. The result is empty when the sheet gave
// none, so callers turn it into false with value_or.
QCoro::Task<std::optional<bool>> AppLockSettingsScreen::openFlow(std::function<QWidget*()> builder,
                                                                 bool closable)
{
    std::function<QWidget*()> build = builder;
    // The wrapper captures the original builder by value. The child is thus created only when the
    // sheet calls the function, and the function stays usable after this scope.
    if (closable)
        build = [builder] { return new ClosableFlow(builder()); };
    std::optional<bool> result = co_await showZelkSheet<bool>(std::move(build), this, {.maxWidth = 420});
    co_return result;
}

// Gives true only when the entry screen reports the right code; the close button or a sheet
// without an answer gives false. It uses no member after its co_await, so callers do the check for
// a destroyed screen.
QCoro::Task<bool> AppLockSettingsScreen::confirmCurrentCode()
{
    // The texts are read now and copied into the builder, which then has no need of this screen.
    const QString title = text(QStringLiteral("confirm_your_code"));
    const QString subtitle = text(QStringLiteral("enter_the_current_code_to_continue"));
    std::function<QWidget*()> builder = [title, subtitle]() -> QWidget* {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // The unlock callback has to be given to the entry screen's constructor, before that
        // screen exists. It finds its navigator through the holder instead, and the QPointer makes
        // a late callback do nothing once the holder is gone.
        QPointer<QWidget> self(holder);
        layout->addWidget(new PasscodeEntryScreen({.onUnlocked =
                                                       [self] {
                                                           if (!self)
                                                               return;
                                                           if (PageNavigator* navigator =
                                                                   PageNavigator::of(self))
                                                               navigator->pop(true);
                                                       },
                                                   .title = title,
                                                   .subtitle = subtitle}));
        return holder;
    };
    const std::optional<bool> confirmed = co_await openFlow(std::move(builder), true);
    co_return confirmed.value_or(false);
}

// Goes straight to choosing a code: its row is shown only while the lock is off.
void AppLockSettingsScreen::enableLock()
{
    startFlow(&AppLockSettingsScreen::chooseNewCode);
}

void AppLockSettingsScreen::changeCode()
{
    startFlow(&AppLockSettingsScreen::runChangeCode);
}

void AppLockSettingsScreen::disableLock()
{
    startFlow(&AppLockSettingsScreen::runDisable);
}

void AppLockSettingsScreen::pickGrace()
{
    startFlow(&AppLockSettingsScreen::runPickGrace);
}

// A click during an open flow is dropped, not queued.
void AppLockSettingsScreen::startFlow(Flow flow)
{
    if (m_flowOpen)
        return;
    startDetached(runFlow(flow));
}

QCoro::Task<void> AppLockSettingsScreen::runFlow(Flow flow)
{
    QPointer<AppLockSettingsScreen> guard(this);
    // QCoro tasks start running at once, so this is set before startFlow returns and the next
    // click already finds it.
    m_flowOpen = true;
    // The flag stays set through the whole flow, including any call to the service after its sheet
    // has closed.
    const bool changed = co_await (this->*flow)();
    if (!guard)
        co_return;
    // Cleared before the load, so a new flow may start while the settings are being read. Nothing
    // after the load touches the screen, which may be gone by then.
    m_flowOpen = false;
    if (changed)
        co_await load();
}

QCoro::Task<bool> AppLockSettingsScreen::chooseNewCode()
{
    std::function<QWidget*()> builder = [] { return new PasscodeSetupScreen; };
    const std::optional<bool> stored = co_await openFlow(std::move(builder));
    co_return stored.value_or(false);
}

// Two sheets in a row: the current code, then the new one. Giving up at either step returns false,
// and the settings are not read again.
QCoro::Task<bool> AppLockSettingsScreen::runChangeCode()
{
    QPointer<AppLockSettingsScreen> guard(this);
    const bool confirmed = co_await confirmCurrentCode();
    // The second sheet opens on this screen, so it must still exist after the first one closes.
    if (!guard || !confirmed)
        co_return false;
    const bool stored = co_await chooseNewCode();
    co_return stored;
}

// Returns true even when switching off failed, so that runFlow reads the settings again and the
// rows show the state the service really holds.
QCoro::Task<bool> AppLockSettingsScreen::runDisable()
{
    QPointer<AppLockSettingsScreen> guard(this);
    const bool confirmed = co_await confirmCurrentCode();
    if (!guard || !confirmed)
        co_return false;
    // The exception is kept instead of being handled in the catch, so the provider is refreshed on
    // both paths before the error is shown.
    std::exception_ptr failure;
    try {
        co_await AppLockService::instance().disable();
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever the store did, readers must see the lock as it now is.
    ProviderContainer::current().invalidate(appLockEnabledProvider);
    if (guard && failure)
        showError(failure);
    co_return true;
}

QCoro::Task<bool> AppLockSettingsScreen::runPickGrace()
{
    QPointer<AppLockSettingsScreen> guard(this);
    const int current = m_grace;
    const bool french = isFrench();
    // The builder gets copies of the value and the language, not a pointer to this screen.
    std::function<QWidget*()> builder = [current, french] { return new GracePickerDialog(current, french); };
    const std::optional<int> chosen = co_await showAppDialog<int>(std::move(builder), this, true, m_graceRow);
    // Choosing the value already in force writes nothing.
    if (!guard || !chosen || *chosen == m_grace)
        co_return false;
    try {
        // Stored before it is shown: if this throws, m_grace and its row keep the old value, which
        // is still the one in force.
        co_await AppLockService::instance().setGraceSeconds(*chosen);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (guard)
            showError(error);
        co_return false;
    }
    // The one value changed is known: no need to read the settings again.
    if (guard) {
        m_grace = *chosen;
        render();
    }
    co_return false;
}

// The busy flag is set before drawing, so the switch gives way to a spinner and a second change
// cannot start. This flag is separate from m_flowOpen, so the other rows still answer meanwhile.
void AppLockSettingsScreen::toggleBiometric(bool on)
{
    if (m_biometricBusy)
        return;
    m_biometricBusy = true;
    render();
    startDetached(runToggleBiometric(on));
}

QCoro::Task<void> AppLockSettingsScreen::runToggleBiometric(bool on)
{
    QPointer<AppLockSettingsScreen> guard(this);
    AppLockService& lock = AppLockService::instance();
    // Switching off needs no biometric check, so it counts as passed from the start. Switching on
    // passes only if the check below succeeds; a refusal skips the write and leads to the message
    // at the end.
    bool passed = !on;
    try {
        if (on) {
            const QString reason = (isFrench() ? QStringLiteral("Confirmez pour activer ")
                                               : QStringLiteral("Confirm to enable ")) +
                                   biometricLabel();
            passed = co_await lock.authenticateWithBiometrics(reason);
        }
        if (passed)
            co_await lock.setBiometricEnabled(on);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (guard) {
            // Cleared before drawing, or the spinner would stay. m_biometricsEnabled was not
            // touched, so the switch comes back in its old position.
            m_biometricBusy = false;
            render();
            showError(error);
        }
        co_return;
    }
    if (!guard)
        co_return;
    m_biometricBusy = false;
    // Changed only after the service has taken the new value; after a refused check the redraw
    // shows the switch as it was.
    if (passed)
        m_biometricsEnabled = on;
    render();
    if (!passed)
        ZelkSnackBar::show(this, text(QStringLiteral("authentication_failed_try_again")),
                           ZelkSnackBar::Tone::Error);
}

// Rebuilds the body from the members, in this order of precedence: loading, read error, lock off,
// lock on. It asks the service for nothing, so it can be called after any change to a member.
void AppLockSettingsScreen::render()
{
    m_frame->header()->setTitle(text(QStringLiteral("app_lock_3")));
    // The rows may be running the click that led here: the frame lets the old ones go later.
    m_frame->clearBody();
    // The old widgets are on their way out, so every pointer to them is reset. Only the rows built
    // below are set again, which is why the accessors give null for the absent ones.
    m_pill = nullptr;
    m_enableRow = m_biometricRow = m_upgradeRow = m_changeCodeRow = m_graceRow = m_disableRow = nullptr;
    m_biometricSwitch = nullptr;

    QVBoxLayout* column = m_frame->body();
    // While loading or after a failed read the lock's state is not known, so no pill claims that
    // it is on or off.
    if (!m_loading && m_loadError.isEmpty())
        m_pill =
            new DeskStatusPill(text(m_enabled ? QStringLiteral("on") : QStringLiteral("off")), m_enabled);
    column->addWidget(new DeskSettingsIntro(
        {.icon = QStringLiteral("lock"),
         .title = text(QStringLiteral("app_code")),
         .text = text(m_biometricsAvailable
                          ? QStringLiteral("protect_access_to_zelk_on_this_device_with_a")
                          : QStringLiteral("protect_access_to_zelk_on_this_device_with_a_code")),
         .pill = m_pill}));

    if (m_loading) {
        column->addWidget(new Skeleton(new SkeletonCard(new SkeletonList(3, QMargins(14, 10, 14, 10)),
                                                        QMargins(0, 4, 0, 4), QMargins(), 14)));
    } else if (!m_loadError.isEmpty()) {
        auto* message = new DeskLabel(m_loadError, {13, 500, DeskTextTone::danger});
        message->setObjectName(QStringLiteral("appLockLoadError"));
        message->setWrap(true);
        column->addWidget(message);
        column->addSpacing(12);
        auto* retry = new DeskSettingsRow({.icon = QStringLiteral("refresh"),
                                           .title = text(QStringLiteral("retry")),
                                           .onTap = [this] { reload(); }});
        retry->setObjectName(QStringLiteral("appLockRetryRow"));
        column->addWidget(new DeskSettingsGroup({.children = {retry}}));
    } else if (!m_enabled) {
        m_enableRow = new DeskSettingsRow({.icon = QStringLiteral("lock"),
                                           .title = text(QStringLiteral("enable_app_lock")),
                                           .subtitle = text(QStringLiteral("choose_a_code_in_the_next_step")),
                                           .onTap = [this] { enableLock(); }});
        column->addWidget(new DeskSettingsGroup({.children = {m_enableRow}}));
    } else {
        QList<QWidget*> unlockRows;
        if (m_biometricsAvailable) {
            QWidget* trailing = nullptr;
            // While a change is being sent the spinner takes the switch's place, and
            // m_biometricSwitch stays null until the next render.
            if (m_biometricBusy) {
                trailing = new ProgressSpinner(18, DeskPalette::accent(), 2);
            } else {
                // The platform's switch at 80 % size.
                m_biometricSwitch =
                    new DeskSwitch(m_biometricsEnabled, {.size = {41, 25}, .inset = {0.5, 0.5, 0.5, 0.5}});
                m_biometricSwitch->setObjectName(QStringLiteral("lockSwitch"));
                // The switch only asks for a change; the value it shows comes from
                // m_biometricsEnabled at the next render.
                connect(m_biometricSwitch, &DeskSwitch::changeRequested, this,
                        [this](bool on) { toggleBiometric(on); });
                trailing = m_biometricSwitch;
            }
            m_biometricRow =
                new DeskSettingsRow({.icon = QStringLiteral("fingerprint"),
                                     .title = biometricLabel(),
                                     .subtitle = text(QStringLiteral("shortcut_on_top_of_the_code")),
                                     .trailing = trailing});
            unlockRows.append(m_biometricRow);
        }
        // The upgrade is the same flow as an ordinary change of code. The load that follows a
        // stored code works out m_canUpgrade again and so decides whether this row remains.
        if (m_canUpgrade) {
            m_upgradeRow = new DeskSettingsRow({.icon = QStringLiteral("phonelink_lock"),
                                                .title = text(QStringLiteral("upgrade_to_6_digits")),
                                                .subtitle = text(QStringLiteral("upgrade_to_6_digits_hint")),
                                                .onTap = [this] { changeCode(); }});
            unlockRows.append(m_upgradeRow);
        }
        m_changeCodeRow = new DeskSettingsRow({.icon = QStringLiteral("password"),
                                               .title = text(QStringLiteral("change_code")),
                                               .onTap = [this] { changeCode(); }});
        unlockRows.append(m_changeCodeRow);
        m_graceRow = new DeskSettingsRow({.icon = QStringLiteral("timer"),
                                          .title = text(QStringLiteral("lock_after")),
                                          .value = text(GracePickerDialog::labelKey(m_grace)),
                                          .onTap = [this] { pickGrace(); }});
        unlockRows.append(m_graceRow);
        column->addWidget(
            new DeskSettingsGroup({.title = text(QStringLiteral("unlock_2")), .children = unlockRows}));
        // Kept in a group of its own; the footer announces the code that runDisable asks for
        // before it switches anything off.
        m_disableRow = new DeskSettingsRow({.icon = QStringLiteral("lock_open"),
                                            .title = text(QStringLiteral("turn_off_app_lock")),
                                            .onTap = [this] { disableLock(); },
                                            .danger = true});
        column->addWidget(
            new DeskSettingsGroup({.children = {m_disableRow},
                                   .footer = text(QStringLiteral("your_current_code_will_be_required"))}));
    }
}
