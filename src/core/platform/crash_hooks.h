#pragma once
// The two crash hooks: errors escaping the event loop and errors of work
// started without waiting are recorded as fatal, and the app keeps running.
#include <QCoro/QCoroTask>
#include <exception>

class CrashReporter;

namespace CrashHooks {
// `reporter` may be null (before start-up installs one): errors are then dropped.
void install(CrashReporter* reporter);
void reportUncaught(std::exception_ptr error);
} // namespace CrashHooks

// Runs `task` without waiting for it; its failure goes to the crash reporter.
void startDetached(QCoro::Task<void> task);
