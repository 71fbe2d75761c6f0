/*
 * Reads the local time and the system's time zone afresh on each call.
 */
#pragma once
#include "core/platform/clock.h"

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QTimeZone timeZone() const override { return QTimeZone::systemTimeZone(); }
};
