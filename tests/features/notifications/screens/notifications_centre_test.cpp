#include "core/providers/user_profile_provider.h"
#include "features/notifications/providers/notification_providers.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/notifications/widgets/notification_icon_with_badge.h"
#include "features/profile/support/profile_fixture.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractButton>
#include <QJsonArray>

namespace {
// Demo user 1 starts with two unread notifications (30 min and 3 h old) and one read one.
class NotificationsCentre : public ProfileFixture {
  protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        signIn();
        setFrench(false);
        UnreadCountNotifier::setPollInterval(std::chrono::milliseconds(150));
    }
    void TearDown() override
    {
        UnreadCountNotifier::setPollInterval(UnreadCountNotifier::kDefaultPollInterval);
        NotificationsBottomSheet::setClock({});
        ProfileFixture::TearDown();
    }
    void holdProfile()
    {
        const ServerReply reply = server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token);
        ProviderContainer::current()
            .notifier(userProfileProvider)
            ->setUser(User::fromJson(reply.json().object()));
    }
    void addNotification(const QJsonObject& fields)
    {
        QJsonObject body = fields;
        body.insert(QStringLiteral("userId"), kDemoId);
        ASSERT_EQ(server.call("POST", QStringLiteral("/__test/notifications"), body).status, 201);
    }
    int serverUnread() const
    {
        return server
            .call("GET", QStringLiteral("/notifications/user/%1/unread-count").arg(kDemoId), {}, token)
            .json()
            .object()
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    NotificationIconWithBadge* bell()
    {
        if (!m_bell)
            m_bell = add(new NotificationIconWithBadge);
        return m_bell;
    }
    // Opens the centre from the bell and waits for its list.
    NotificationsBottomSheet* openCentre()
    {
        QTest::mouseClick(bell(), Qt::LeftButton);
        NotificationsBottomSheet* sheet = shown<NotificationsBottomSheet>();
        if (sheet)
            (void)waitFor([&] { return sheet->bodyState() != "none" && sheet->bodyState() != "loading"; });
        return sheet;
    }
    QStringList titles(NotificationsBottomSheet* sheet) const
    {
        QStringList result;
        for (NotificationCard* card : sheet->cards())
            if (!card->property("removed").toBool())
                result << card->title();
        return result;
    }
    NotificationCard* card(NotificationsBottomSheet* sheet, const QString& title) const
    {
        for (NotificationCard* candidate : sheet->cards())
            if (!candidate->property("removed").toBool() && candidate->title() == title)
                return candidate;
        return nullptr;
    }
    bool sheetOpen() const { return !window->findChildren<ZelkSheet*>().isEmpty(); }

    NotificationIconWithBadge* m_bell = nullptr;
};
} // namespace

TEST_F(NotificationsCentre, ListsUnreadDeletesAndMarksAllRead)
{
    NotificationsBottomSheet* sheet = openCentre();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->bodyState(), "list");
    // Only the unread ones, newest first; the read "Transaction recorded" never shows.
    EXPECT_EQ(titles(sheet), (QStringList{"Tip of the day", "Budget almost spent"}));
    EXPECT_EQ(sheet->statusLabel()->text(), "2 unread");
    EXPECT_TRUE(sheet->markAllButton()->isVisible());
    EXPECT_EQ(card(sheet, "Tip of the day")->timeLabel(), "30m ago");

    QTest::mouseClick(card(sheet, "Budget almost spent")->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return titles(sheet) == QStringList{"Tip of the day"}; }));
    EXPECT_TRUE(waitFor([&] {
        return server.call("GET", QStringLiteral("/notifications/user/%1").arg(kDemoId), {}, token)
                   .json()
                   .array()
                   .size() == 2;
    }));

    QTest::mouseClick(sheet->markAllButton(), Qt::LeftButton);
    // At once, before the server answers.
    EXPECT_EQ(sheet->bodyState(), "empty");
    EXPECT_EQ(sheet->statusLabel()->text(), "All read");
    EXPECT_FALSE(sheet->markAllButton()->isVisible());
    EXPECT_TRUE(waitFor([&] { return serverUnread() == 0; }));
}

TEST_F(NotificationsCentre, CardClickMarksReadAndOnlyProfileCompletionNavigates)
{
    addNotification(
        {{"type", "budget_alert"}, {"titleEn", "Go transactions"}, {"actionUrl", "/transactions"}});
    addNotification(
        {{"type", "complete_profile"}, {"titleEn", "Finish profile"}, {"actionUrl", "/complete-profile"}});
    const QString before = location();

    NotificationsBottomSheet* sheet = openCentre();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(card(sheet, "Go transactions"));
    QTest::mouseClick(card(sheet, "Go transactions"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !sheetOpen(); }));
    EXPECT_EQ(serverUnread(), 3);
    EXPECT_EQ(location(), before); // a path other than profile completion opens nothing

    sheet = openCentre();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(card(sheet, "Finish profile"));
    QTest::mouseClick(card(sheet, "Finish profile"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return location() == "/complete-profile"; }));
    EXPECT_EQ(serverUnread(), 2);
    const QVariantMap extra =
        ProviderContainer::current().read(routerProvider)->pages().last().match.extra.toMap();
    EXPECT_EQ(extra.value("userId").toInt(), kDemoId);
    EXPECT_EQ(extra.value("email").toString(), kDemoMail);
    EXPECT_EQ(extra.value("firstName").toString(), "");
    EXPECT_EQ(extra.value("lastName").toString(), "");
}

TEST_F(NotificationsCentre, FailedLoadShowsRetry)
{
    server.script({{"method", "GET"},
                   {"path", QStringLiteral("/notifications/user/%1").arg(kDemoId)},
                   {"status", 500},
                   {"body", "{}"},
                   {"times", 5}});
    NotificationsBottomSheet* sheet = openCentre();
    ASSERT_TRUE(sheet);
    // A list the notifier may already hold from its own first load stays; only a failed first load shows the
    // error.
    ASSERT_TRUE(waitFor([&] { return sheet->bodyState() == "error"; }));
    EXPECT_EQ(sheet->statusLabel()->text(), "");
    EXPECT_FALSE(sheet->markAllButton()->isVisible());
    server.reset();
    signIn();
    auto* retry = sheet->findChild<QAbstractButton*>("retryNotificationsButton");
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return sheet->bodyState() == "list"; }));
    EXPECT_EQ(titles(sheet).size(), 2);
}

// The desktop's reload, where a phone pulls the list down: the refresh button
// fetches the list again. A card is a Tab stop that Enter opens as a click does.
TEST_F(NotificationsCentre, TheRefreshButtonReloadsAndACardOpensWithEnter)
{
    NotificationsBottomSheet* sheet = openCentre();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(titles(sheet).size(), 2);
    addNotification({{"type", "zelk_message"}, {"titleEn", "A new tip"}});
    ASSERT_TRUE(sheet->reloadButton()->isVisible());
    EXPECT_EQ(sheet->reloadButton()->toolTip(), "Refresh");
    QTest::mouseClick(sheet->reloadButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return titles(sheet).contains("A new tip"); }));

    NotificationCard* tip = card(sheet, "A new tip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(tip, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !sheetOpen(); }));
    EXPECT_TRUE(waitFor([&] { return serverUnread() == 2; }));
}

TEST_F(NotificationsCentre, BadgeFollowsTheUnreadCount)
{
    // Without a user in the profile state: the server's count alone.
    EXPECT_TRUE(waitFor([&] { return bell()->shownBadge() == "2"; }));

    holdProfile();
    addNotification({{"titleEn", "Fresh"}});
    // The polled count (3) disagrees with the list: the list is read again and wins.
    EXPECT_TRUE(waitFor([&] { return bell()->shownBadge() == "3"; }));
    const UserNotificationsState state =
        ProviderContainer::current().read(notificationsNotifierProvider(kDemoId));
    ASSERT_TRUE(state.notifications.hasValue());

    NotificationsBottomSheet* sheet = openCentre();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->markAllButton(), Qt::LeftButton);
    EXPECT_EQ(bell()->shownBadge(), ""); // the list wins over a count not yet read again
    EXPECT_TRUE(waitFor([&] { return serverUnread() == 0; }));
}
