#include "core/utils/local_time.h"
#include "support/qt_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

TEST(LocalTime, WallTimesGiveTheSameInstantsAsTheSystem)
{
    const ScopedTimeZone paris("Europe/Paris");
    // Every hour of the days around both switches of 2025 and of a plain day.
    for (const QDate day : {QDate(2025, 3, 29), QDate(2025, 3, 30), QDate(2025, 3, 31), QDate(2025, 10, 25),
                            QDate(2025, 10, 26), QDate(2025, 10, 27), QDate(2025, 7, 14)}) {
        for (int hour = 0; hour < 24; ++hour) {
            const QTime time(hour, 30, 15, 250);
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + " " + std::to_string(hour));
            const QDateTime system(day, time, Qt::LocalTime);
            const QDateTime ours = LocalTime::fromLocalWallTime(day, time);
            ASSERT_TRUE(ours.isValid());
            // 02:30 on 30 March does not exist: still a valid instant on that day.
            if (day == QDate(2025, 3, 30) && hour == 2) {
                EXPECT_EQ(ours.date(), day);
                continue;
            }
            // 02:30 on 26 October happens twice: either instant is that wall time.
            if (day == QDate(2025, 10, 26) && hour == 2) {
                EXPECT_EQ(ours.time(), time);
                continue;
            }
            EXPECT_EQ(ours.toMSecsSinceEpoch(), system.toMSecsSinceEpoch());
            EXPECT_EQ(ours.offsetFromUtc(), system.offsetFromUtc());
        }
    }
    EXPECT_FALSE(LocalTime::fromLocalWallTime(QDate(2025, 2, 30), QTime(1, 0)).isValid());
}
