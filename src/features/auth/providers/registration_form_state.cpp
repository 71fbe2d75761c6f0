/*
 * Builds a changed copy of the registration answers, field by field, and leaves the source value
 * as it was.
 */
#include "features/auth/providers/registration_form_state.h"

namespace {
template <typename T> void keepOrReplace(std::optional<T>& field, const std::optional<T>& change)
{
    // A present change wins even when it holds an empty string or 0; only an absent one keeps the
    // old answer.
    if (change)
        field = change;
}
} // namespace

RegistrationFormState RegistrationFormState::copyWith(const Changes& changes) const
{
    RegistrationFormState next = *this;
    keepOrReplace(next.email, changes.email);
    keepOrReplace(next.password, changes.password);
    keepOrReplace(next.country, changes.country);
    keepOrReplace(next.firstName, changes.firstName);
    keepOrReplace(next.lastName, changes.lastName);
    keepOrReplace(next.hearAboutZelk, changes.hearAboutZelk);
    keepOrReplace(next.goalsMoney, changes.goalsMoney);
    return next;
}
