#pragma once
// The guided setup's two markers per user in the preferences store: when the
// user last put the setup off, and that the setup created wallets. Neither is
// a per-user cache, so both outlive a sign-out.
#include <QString>

namespace GuidedSetupPrefs {
// The skip time, a local date and time in ISO 8601 form without a zone.
QString skippedAtKey(qint64 userId);
// True once the setup has created wallets; written, never read.
QString doneKey(qint64 userId);

// Stores now (local time) as the skip time, replacing any earlier one.
void markSkipped(qint64 userId);
// Stores the done marker, then removes the skip time.
void markDone(qint64 userId);
// True when the user skipped less than 24 hours ago (elapsed time). A skip time
// in the future counts as recent; one that does not read counts as no skip.
bool skippedRecently(qint64 userId);
} // namespace GuidedSetupPrefs
