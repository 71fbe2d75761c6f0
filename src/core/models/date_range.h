#pragma once
// A period of calendar days, both ends included.
#include <QDate>
#include <QMetaType>

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

Q_DECLARE_METATYPE(DateRange)
