/*
 * Walks a signed-in user through three wizard steps, shown one at a time in one slot, then sends
 * the collected answers. The answers gather in the shared registration form, which is emptied and
 * seeded before the first step is built and read back whole by completeProfile at the end.
 * showStep swaps the step widgets and hands each one its callbacks, while setBusy mirrors the
 * state of the request onto the goals step. The request is a detached coroutine that can outlive
 * the screen, so it tests a guard before touching the screen again.
 */
#include "features/auth/screens/complete_profile_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/registration_wizard/country_step_screen.h"
#include "features/auth/screens/registration_wizard/details_step_screen.h"
#include "features/auth/screens/registration_wizard/goals_step_screen.h"
#include "features/auth/services/registration_payload.h"
#include "features/auth/services/session_start.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/navigation/router.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

CompleteProfileScreen::CompleteProfileScreen(Router& router, qint64 userId, QString email, QString firstName,
                                             std::optional<QString> lastName, QWidget* parent)
    : QWidget(parent), m_router(router), m_userId(userId), m_email(std::move(email)),
      m_firstName(std::move(firstName)), m_lastName(std::move(lastName)), m_bar(new EntryTopBar)
{
    setObjectName(QStringLiteral("completeProfileScreen"));
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    retranslate();
    rows->addWidget(m_bar);
    m_slot = new QVBoxLayout;
    rows->addLayout(m_slot, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EntryTheme(page));
    // Seeded before any step reads the form, in place of the first frame's callback.
    seedForm();
    showStep(0);
}

void CompleteProfileScreen::retranslate()
{
    m_bar->setTitle(UiLanguage::text(QStringLiteral("complete_your_profile")));
}

void CompleteProfileScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CompleteProfileScreen::seedForm()
{
    RegistrationFormNotifier& form = *ProviderContainer::current().notifier(registrationFormProvider);
    // Answers left by another run (or another person) never reach this request.
    form.reset();
    form.updateEmail(m_email);
    form.updateFirstName(m_firstName);
    if (m_lastName && !m_lastName->isEmpty())
        form.updateLastName(*m_lastName);
}

void CompleteProfileScreen::showStep(int step)
{
    // The callbacks below read m_step when they are called, not when they are made, so it must
    // hold the new step. From step 1, next sees 1 < kLastStep (2) and shows step 2; previous shows
    // step 0.
    m_step = step;
    // The call can come from a button of the step being replaced, so that widget is hidden at once
    // but deleted only when control is back in the event loop.
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    const auto next = [this] {
        if (m_step < kLastStep)
            showStep(m_step + 1);
    };
    const auto previous = [this] {
        if (m_step > 0)
            showStep(m_step - 1);
    };
    switch (step) {
    case 0:
        m_current = new CountryStepScreen(next, [this] { m_router.go(QStringLiteral("/")); });
        break;
    case 1:
        m_current = new DetailsStepScreen(previous, next, false);
        break;
    default: {
        auto* goals = new GoalsStepScreen([this] { startDetached(completeProfile()); }, previous);
        goals->setSubmitting(m_busy);
        m_current = goals;
        break;
    }
    }
    m_slot->addWidget(m_current);
}

void CompleteProfileScreen::setBusy(bool busy)
{
    m_busy = busy;
    // With another step, or none, the cast gives null and only the flag changes; showStep passes
    // m_busy on when it builds a goals step.
    if (auto* goals = qobject_cast<GoalsStepScreen*>(m_current))
        goals->setSubmitting(busy);
}

QCoro::Task<void> CompleteProfileScreen::completeProfile()
{
    if (m_busy)
        co_return;
    // A wait can end after the screen is deleted, and guard then reads null. The references and
    // the language are taken before the first wait, so later lines need no member for them.
    QPointer<CompleteProfileScreen> guard(this);
    Router& router = m_router;
    ProviderContainer& container = ProviderContainer::current();
    const QString language = appLanguageCode(container.read(localizationProvider));
    setBusy(true);
    std::exception_ptr failure;
    try {
        const QJsonObject payload =
            RegistrationPayload::completeProfileBody(m_userId, container.read(registrationFormProvider));
        const auto service = container.read(authServiceProvider);
        const User user = co_await service->completeProfile(payload);
        // The same session goes on: no new generation, no resets (they would
        // cancel this user's reminders) and no push registration.
        co_await SessionStart::storeCompletedProfile(user, container.read(authStorageServiceProvider));
        // Runs even when the screen is gone, since the profile is already stored by then; only the
        // home refresh and the move to home depend on the guard.
        SessionStart::refreshAssistant(container);
        if (guard) {
            SessionStart::refreshHome(container);
            co_await SessionStart::awaitHomeData(container);
            if (guard)
                router.go(QStringLiteral("/"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Busy is cleared only on the failure path below; after a success it stays set.
    if (!guard || !failure)
        co_return;
    const bool french = language == QStringLiteral("fr");
    // Already in the user's language, so the same text fills both the English and the French place
    // of the pair.
    const QString fallback = zelkText(french, QStringLiteral("error_occurred"));
    ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(failure, language, {fallback, fallback}));
    setBusy(false);
}
