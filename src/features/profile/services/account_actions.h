#pragma once
// The account actions of the profile. The sign-out and the account deletion
// end the session on this computer; the data reset keeps it and drops what was
// kept of the user's data so that everything is read again from the server.
// Every local step runs whether or not the screen that started it still shows:
// only the screen's navigation and messages depend on it.
#include <QCoro/QCoroTask>
#include <exception>

namespace AccountActions {
// The outcome of the local end of a session: the first failure, or null.
struct SessionEndOutcome {
    std::exception_ptr failure; // the first one
    bool wipeFailed = false;    // the reminders or the session data may be left here
    bool lockLeft = false;      // the app lock may still be set
};

// Home selected, the push token removed, the server told, the local reminders
// cancelled, the session wiped and the app lock switched off. Every step runs;
// the first failure of the wipe or of the lock comes back.
QCoro::Task<SessionEndOutcome> signOut();

// The server deletes the account (its failure is thrown and nothing local
// changes), then the same end of session as the sign-out without telling the
// server; the first local failure comes back.
QCoro::Task<SessionEndOutcome> deleteAccount();

// The server erases the user's data (its failure is thrown and nothing local
// changes). Then, unless the session changed meanwhile: the assistant caches
// and this user's caches removed, the local reminders cancelled, every data
// state discarded and the notifications read again.
QCoro::Task<void> resetData();
} // namespace AccountActions
