#pragma once
// The request bodies built from the registration form: the registration
// itself (every key, empty answers as null) and profile completion (absent
// answers left out).
#include "features/auth/providers/registration_form_state.h"

#include <QJsonObject>

namespace RegistrationPayload {
// Throws AppException "Email is required" / "Password is required" when the form lacks them.
QJsonObject registerBody(const RegistrationFormState& form);
QJsonObject completeProfileBody(qint64 userId, const RegistrationFormState& form);
} // namespace RegistrationPayload
