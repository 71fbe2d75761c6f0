/*
 * Checks the French and English wording and the icon derived from a DeviceSession: last activity,
 * label and the joined details line. Each case builds its session with seenAgo, which counts back
 * from the fixed kNow, and passes that same kNow to the function, so results do not depend on the
 * real clock. The bool argument picks French when true and English when false.
 */
#include "features/security/utils/device_session_texts.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0), QTimeZone("Indian/Antananarivo"));

// A negative count puts the last activity after kNow, as when the clocks of server and computer
// disagree.
DeviceSession seenAgo(qint64 seconds)
{
    DeviceSession session;
    session.id = QStringLiteral("s");
    session.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone("Indian/Antananarivo"));
    session.lastSeenAt = kNow.addSecs(-seconds);
    return session;
}
} // namespace

TEST(DeviceSessionTexts, ActivityGoesFromActiveNowToTheDate)
{
    // Rows sit on both sides of each limit, and units round down: 3599 s is still 59 min, 86399 s
    // is 23 h, and exactly 7 days switches to the date.
    const struct {
        qint64 seconds;
        const char* french;
        const char* english;
    } cases[] = {
        {-3600, "Actif maintenant", "Active now"},
        {14 * 60 + 59, "Actif maintenant", "Active now"},
        {15 * 60, "Vu il y a 15 min", "Seen 15 min ago"},
        {59 * 60 + 59, "Vu il y a 59 min", "Seen 59 min ago"},
        {60 * 60, "Vu il y a 1 h", "Seen 1 h ago"},
        {24 * 3600 - 1, "Vu il y a 23 h", "Seen 23 h ago"},
        {24 * 3600, "Vu il y a 1 j", "Seen 1 d ago"},
        {7 * 86400 - 1, "Vu il y a 6 j", "Seen 6 d ago"},
        {7 * 86400, "Vu le 7 mars 2026", "Seen on Mar 7, 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DeviceSessionTexts::activity(seenAgo(c.seconds), kNow, true), QString::fromUtf8(c.french));
        EXPECT_EQ(DeviceSessionTexts::activity(seenAgo(c.seconds), kNow, false),
                  QString::fromUtf8(c.english));
    }
    // Thirty days ago would give a date, so this shows that the current flag wins over the time.
    DeviceSession current = seenAgo(30 * 86400);
    current.current = true;
    EXPECT_EQ(DeviceSessionTexts::activity(current, kNow, false), QStringLiteral("This device"));
}

TEST(DeviceSessionTexts, LabelFallsBackBySystemAndDetailsSkipAnEmptyVersion)
{
    // An empty name counts as no name, and a system without a label of its own reads like an
    // unknown one.
    const struct {
        std::optional<QString> name;
        std::optional<QString> os;
        const char* label;
        const char* icon;
    } cases[] = {
        {QStringLiteral("Bureau"), QStringLiteral("macos"), "Bureau", "laptop_mac"},
        {QString(), QStringLiteral("macos"), "Mac", "laptop_mac"},
        {std::nullopt, QStringLiteral("ios"), "iPhone", "phone_iphone"},
        {std::nullopt, QStringLiteral("android"), "Téléphone Android", "phone_android"},
        {std::nullopt, QStringLiteral("windows"), "Appareil inconnu", "devices"},
        {std::nullopt, std::nullopt, "Appareil inconnu", "devices"},
    };
    for (const auto& c : cases) {
        DeviceSession session = seenAgo(0);
        session.deviceName = c.name;
        session.os = c.os;
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DeviceSessionTexts::label(session, true), QString::fromUtf8(c.label));
        EXPECT_EQ(DeviceSessionTexts::icon(session), QString::fromLatin1(c.icon));
    }

    DeviceSession session = seenAgo(2 * 3600);
    // An empty version must leave no dangling separator after the sign-in date.
    session.appVersion = QString();
    EXPECT_EQ(DeviceSessionTexts::details(session, kNow, true),
              QStringLiteral("Vu il y a 2 h · Connecté le 5 janv. 2026"));
    session.appVersion = QStringLiteral("7");
    EXPECT_EQ(DeviceSessionTexts::details(session, kNow, false),
              QStringLiteral("Seen 2 h ago · Signed in Jan 5, 2026 · Zelk 7"));
}
