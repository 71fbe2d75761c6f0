#pragma once
// Runs a test in another local time zone (TZ), and puts the previous one
// back, with the kept local offsets forgotten both times.
#include "core/utils/local_time.h"

#include <QByteArray>
#include <time.h>

class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) : m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        LocalTime::resetCache();
    }
    ~ScopedTimeZone()
    {
        if (m_before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_before);
        tzset();
        LocalTime::resetCache();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    QByteArray m_before;
};
