/*
 * Turns one device session into the icon name and wording shown for it. The system name picks the
 * icon and stands in for a missing device name, while times become an age or a calendar date.
 * `details` builds on `activity`, which ends in `date` for old sessions. The caller passes in the
 * current time and the language.
 */
#include "features/security/utils/device_session_texts.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"

#include <QLocale>

namespace {
// A session without a system gives an empty string, which matches none of the names tested below
// and so ends at the generic icon or label. Those comparisons are case-sensitive.
QString os(const DeviceSession& session)
{
    return session.os.value_or(QString());
}
} // namespace

QString DeviceSessionTexts::icon(const DeviceSession& session)
{
    if (os(session) == QLatin1String("macos"))
        return QStringLiteral("laptop_mac");
    if (os(session) == QLatin1String("ios"))
        return QStringLiteral("phone_iphone");
    if (os(session) == QLatin1String("android"))
        return QStringLiteral("phone_android");
    return QStringLiteral("devices");
}

QString DeviceSessionTexts::label(const DeviceSession& session, bool french)
{
    if (session.deviceName && !session.deviceName->isEmpty())
        return *session.deviceName;
    if (os(session) == QLatin1String("macos"))
        return QStringLiteral("Mac");
    if (os(session) == QLatin1String("ios"))
        return QStringLiteral("iPhone");
    if (os(session) == QLatin1String("android"))
        return zelkText(french, QStringLiteral("android_phone"));
    return zelkText(french, QStringLiteral("unknown_device"));
}

QString DeviceSessionTexts::date(const QDateTime& when, bool french)
{
    const QLocale locale = appLocale(french);
    return locale.toString(when.date(),
                           french ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"));
}

QString DeviceSessionTexts::activity(const DeviceSession& session, const QDateTime& now, bool french)
{
    // Tested first, so the last-seen time plays no part for this device.
    if (session.current)
        return zelkText(french, QStringLiteral("this_device"));
    // Each division drops the remainder: 5,400 seconds give 90 minutes, 1 hour and 0 days, hence
    // "1 h". The tests below must run from the shortest span up, as each relies on the earlier
    // ones having failed.
    const qint64 seconds = session.lastSeenAt.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    const qint64 days = seconds / 86400;
    if (minutes < 15)
        return zelkText(french, QStringLiteral("active_now"));
    if (hours < 1)
        return french ? QStringLiteral("Vu il y a %1 min").arg(minutes)
                      : QStringLiteral("Seen %1 min ago").arg(minutes);
    if (days < 1)
        return french ? QStringLiteral("Vu il y a %1 h").arg(hours)
                      : QStringLiteral("Seen %1 h ago").arg(hours);
    if (days < 7)
        return french ? QStringLiteral("Vu il y a %1 j").arg(days)
                      : QStringLiteral("Seen %1 d ago").arg(days);
    return (french ? QStringLiteral("Vu le ") : QStringLiteral("Seen on ")) +
           date(session.lastSeenAt, french);
}

QString DeviceSessionTexts::details(const DeviceSession& session, const QDateTime& now, bool french)
{
    QStringList parts{activity(session, now, french),
                      (french ? QStringLiteral("Connecté le ") : QStringLiteral("Signed in ")) +
                          date(session.createdAt, french)};
    // An empty version is skipped like a missing one, so the prefix never stands alone.
    if (session.appVersion && !session.appVersion->isEmpty())
        parts.append(QStringLiteral("Zelk ") + *session.appVersion);
    return parts.join(QStringLiteral(" · "));
}
