#pragma once
// The one registration form of the application. It lives as long as the
// application, and is emptied after a successful registration, when profile
// completion starts, and whenever the session changes hands (sign-in and every
// session end), so no answer of one person reaches another's request.
#include "core/providers/provider_container.h"
#include "core/providers/state_notifier.h"
#include "features/auth/providers/registration_form_state.h"

class RegistrationFormNotifier : public StateNotifier<RegistrationFormState> {
  public:
    RegistrationFormNotifier() : StateNotifier(RegistrationFormState{}) {}

    void updateEmail(const QString& email) { setState(state().copyWith({.email = email})); }
    void updatePassword(const QString& password) { setState(state().copyWith({.password = password})); }
    void updateCountry(qint64 id) { setState(state().copyWith({.country = id})); }
    void updateFirstName(const QString& name) { setState(state().copyWith({.firstName = name})); }
    void updateLastName(const QString& name) { setState(state().copyWith({.lastName = name})); }
    void updateHearAboutZelk(qint64 id) { setState(state().copyWith({.hearAboutZelk = id})); }
    void updateGoalsMoney(qint64 id) { setState(state().copyWith({.goalsMoney = id})); }
    void reset() { setState(RegistrationFormState{}); }
};

extern const NotifierProvider<RegistrationFormNotifier> registrationFormProvider;
