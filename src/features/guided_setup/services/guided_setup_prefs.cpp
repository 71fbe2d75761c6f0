#include "features/guided_setup/services/guided_setup_prefs.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"

#include <QDateTime>

namespace {
constexpr qint64 kSkipWindowMs = 24LL * 60 * 60 * 1000;
}

QString GuidedSetupPrefs::skippedAtKey(qint64 userId)
{
    return QStringLiteral("guided_setup_skipped_at_%1").arg(userId);
}

bool GuidedSetupPrefs::skippedRecently(qint64 userId)
{
    const auto& platform = Platform::current();
    if (!platform.preferences || !platform.clock)
        return false;
    const std::optional<qint64> skippedAt = platform.preferences->getInt(skippedAtKey(userId));
    if (!skippedAt)
        return false;
    const qint64 elapsed = platform.clock->now().toMSecsSinceEpoch() - *skippedAt;
    // A skip time in the future (clock moved back) counts as recent.
    return elapsed < kSkipWindowMs;
}
