#pragma once
// The one list of in-memory resets that run whenever the session changes hands:
// at sign-in, once the new session is stored, and at every session end
// (sign-out from the profile or the lock gate, session expiry, the forgotten-code
// sign-out, account deletion), whichever screen started it.
//
// Features register their reset once, from their own code. Every session end
// goes through AuthStorageService::clearSession(), which runs them once the
// session keys are gone and before the caches are wiped; sign-in makes the single call `SessionResets::run()` once the new
// session is stored, before it loads anything for the new user.
#include <QStringList>
#include <functional>

namespace SessionResets {
// Adds a reset (disconnect a channel, empty a memory cache, reset a state...).
// A name registered again replaces the earlier reset.
void add(const QString& name, std::function<void()> reset);

// Bumps the session generation first, so that work started before drops its
// result, then runs every registered reset in registration order. Every reset
// runs even when an earlier one throws; the first failure is rethrown at the end.
void run();

// The names registered so far, in order.
QStringList names();
} // namespace SessionResets
