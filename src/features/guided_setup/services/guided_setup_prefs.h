#pragma once
// The guided setup's preferences: when the user last skipped it.
#include <QString>

namespace GuidedSetupPrefs {
// The key of the skip time (milliseconds since the epoch) of `userId`.
QString skippedAtKey(qint64 userId);
// True when the user skipped the setup less than 24 hours ago (elapsed time).
bool skippedRecently(qint64 userId);
} // namespace GuidedSetupPrefs
