#include "features/auth/providers/registration_form_provider.h"

#include "core/services/session_resets.h"

const NotifierProvider<RegistrationFormNotifier> registrationFormProvider;

namespace {
// The form may hold a password and another person's answers.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("registration form"),
                       [] { ProviderContainer::current().notifier(registrationFormProvider)->reset(); });
    return true;
}();
} // namespace
