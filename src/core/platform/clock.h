#pragma once
// The one source of "now" and of the local time zone, so tests can set both.
#include <QDateTime>
#include <QTimeZone>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;
};
