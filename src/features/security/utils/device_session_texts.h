#pragma once
// What the connected-devices page says of one device session: its icon, its
// label, when it was last active and its details line, in French or English.
#include "core/models/device_session.h"

namespace DeviceSessionTexts {
// A Material Icons name by system: laptop, iPhone, Android phone, or generic devices.
QString icon(const DeviceSession& session);
QString label(const DeviceSession& session, bool french);
// "This device", "Active now" under 15 minutes (and for a time ahead), then
// minutes, hours and days truncated, then the date from 7 days on.
QString activity(const DeviceSession& session, const QDateTime& now, bool french);
// Activity · signed-in date · app version (when known).
QString details(const DeviceSession& session, const QDateTime& now, bool french);
QString date(const QDateTime& when, bool french);
} // namespace DeviceSessionTexts
