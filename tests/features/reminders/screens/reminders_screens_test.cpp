// The reminders screens against the stand-in server, with this computer's own
// scheduler: what they show, and that what they change is armed or cancelled here.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/local_notification_service.h"
#include "features/reminders/providers/reminders_providers.h"
#include "features/reminders/screens/add_reminder_screen.h"
#include "features/reminders/screens/reminders_screen.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_switch.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kUser = 1;

// Looks at each change from two sides: onServer() and listed() read what was saved, armed() reads
// what the local notification service holds. Both outlive a single test, so TearDown clears the
// schedule and resets the server, and SetUp clears the schedule once more before starting.
class RemindersScreens : public testing::Test {
  protected:
    void SetUp() override
    {
        token = signInToStandIn(kUser);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        scheduler()->clear();
    }
    void TearDown() override
    {
        // The screen goes first, so that it cannot arm anything again once the schedule has been
        // cleared.
        screen.reset();
        scheduler()->clear();
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    static std::shared_ptr<LocalNotificationService> scheduler()
    {
        return LocalNotificationService::instance();
    }
    // Talks to the server directly, past the screen and its providers, so nothing gets armed by
    // it. A reminder is created active, and an inactive one takes a second request. The returned
    // object is the answer to the creation, so its isActive does not reflect that second request;
    // the tests use only its id.
    QJsonObject create(const char* time, bool active = true) const
    {
        QJsonObject created =
            server.call("POST", QStringLiteral("/reminders"), {{"time", time}, {"timezone", "UTC"}}, token)
                .json()
                .object();
        if (!active)
            server.call("PUT", QStringLiteral("/reminders/%1").arg(created.value("id").toInteger()),
                        {{"isActive", false}}, token);
        return created;
    }
    QJsonArray onServer() const
    {
        return server.call("GET", QStringLiteral("/reminders"), {}, token).json().array();
    }
    // The daily reminders armed on this computer, by reminder id.
    QList<qint64> armed() const
    {
        // Keeps the order of pending(). The tests compare whole lists, so the order counts as well
        // as the ids.
        QList<qint64> ids;
        for (const auto& r : scheduler()->pending())
            if (r.kind == LocalNotificationService::Kind::DailyReminder)
                ids << r.id;
        return ids;
    }
    void open()
    {
        screen = std::make_unique<RemindersScreen>(&host.window);
        screen->resize(1000, 700);
        screen->show();
        // Only a loaded list, filled or empty, ends the wait. A screen in the "error" state fails
        // here after 10 seconds, so a test that wants that state builds the screen itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return screen->bodyState() == QStringLiteral("list") ||
                       screen->bodyState() == QStringLiteral("empty");
            },
            10000));
    }
    // The deletion question once it is on screen; null when it never came.
    ConfirmDialog* deletionQuestion() const
    {
        ConfirmDialog* dialog = nullptr;
        // The condition also stores the dialog it finds, so a successful wait leaves the pointer
        // set.
        const bool shown = QTest::qWaitFor([&] { return (dialog = host.top<ConfirmDialog>()) != nullptr; }, 5000);
        return shown ? dialog : nullptr;
    }
    // The deletion has ended once neither the question nor the request is left.
    bool deletionEnded() const
    {
        // Both are needed: the question can close while the request is still running, and reading
        // the server then would be too early.
        return QTest::qWaitFor(
            [&] { return host.top<ConfirmDialog>() == nullptr && screen->busy().isEmpty(); }, 5000);
    }
    // Asks the server again on each call, so the result reflects the latest change. An unknown id
    // gives a default Reminder, not an error.
    Reminder listed(qint64 id) const
    {
        for (const QJsonValue& v : onServer())
            if (v.toObject().value("id").toInteger() == id)
                return Reminder::fromJson(v.toObject());
        return {};
    }

    LayerHost host;
    const StandInServer& server = StandInServer::shared();
    QString token;
    // Owned here although its parent is host.window. A widget deleted early leaves its parent's
    // children, and this member is declared after host and so destroyed before it, so the window
    // does not delete it a second time.
    std::unique_ptr<RemindersScreen> screen;
};
} // namespace

TEST(RemindersScreenTexts, TheSubtitleCountsTheActiveReminders)
{
    // The arguments are French or not, the active count and the total. In French, 1 of 3 takes the
    // singular "actif" and 2 of 3 the plural "actifs"; English uses "active" for its count.
    EXPECT_EQ(RemindersScreen::subtitleFor(true, 1, 3),
              QStringLiteral("1 actif sur 3 · Zelk vous rappelle de noter vos dépenses"));
    EXPECT_EQ(RemindersScreen::subtitleFor(true, 2, 3),
              QStringLiteral("2 actifs sur 3 · Zelk vous rappelle de noter vos dépenses"));
    EXPECT_EQ(RemindersScreen::subtitleFor(false, 2, 3),
              QStringLiteral("2 of 3 active · Zelk reminds you to log your spending"));
}

TEST(AddReminderScreenZones, TheDetectedZoneComesFirstWhenItIsNotOffered)
{
    // Not among the 17 zones offered, so it is put in front of them: 17 + 1 = 18.
    const QStringList kolkata = AddReminderScreen::zonesFor(QStringLiteral("Asia/Kolkata"));
    EXPECT_EQ(kolkata.size(), 18);
    EXPECT_EQ(kolkata.first(), QStringLiteral("Asia/Kolkata"));
    // Already offered, so nothing is added and it keeps its own place, index 6, instead of moving
    // to the front.
    const QStringList paris = AddReminderScreen::zonesFor(QStringLiteral("Europe/Paris"));
    EXPECT_EQ(paris.size(), 17);
    EXPECT_EQ(paris.indexOf(QStringLiteral("Europe/Paris")), 6);
}

TEST_F(RemindersScreens, SavingUntouchedCreates17hInTheDetectedZoneAndArmsItHere)
{
    AddReminderScreen form(QStringLiteral("Europe/Paris"));
    form.show();
    EXPECT_EQ(form.selectedZone(), QStringLiteral("Europe/Paris"));
    // Runs the save to its end without a click, so the server and the schedule can be read
    // straight afterwards.
    runTask(form.saveReminder());
    const QJsonArray saved = onServer();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject().value("time").toString(), QStringLiteral("17:00"));
    EXPECT_EQ(saved[0].toObject().value("timezone").toString(), QStringLiteral("Europe/Paris"));
    EXPECT_EQ(armed(), QList<qint64>{saved[0].toObject().value("id").toInteger()});
    const LocalNotificationService::Request request = scheduler()->pending().first();
    // The due moment is converted to the reminder's zone before comparing, so the check does not
    // depend on this computer's zone or on the season: 17:00 in Paris is 16:00 UTC in winter and
    // 15:00 UTC in summer.
    EXPECT_EQ(request.due.toTimeZone(QTimeZone("Europe/Paris")).time(), QTime(17, 0));
}

TEST_F(RemindersScreens, TheLoadedListIsArmedAndSwitchesFollowIt)
{
    const qint64 on = create("07:30").value("id").toInteger();
    const qint64 off = create("21:00", false).value("id").toInteger();
    open();
    // The inactive reminder must stay out of the schedule. Arming may finish after the list is
    // shown, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return armed() == QList<qint64>{on}; }, 5000));
    // One switch per reminder: the inactive one is still listed, though not armed.
    EXPECT_EQ(screen->page()->findChildren<DeskSwitch*>().size(), 2);

    // The reminder is read back from the server just before each toggle, so the screen is given
    // its present state and not the one from its creation.
    runTask(screen->toggle(listed(off), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return armed() == (QList<qint64>{on, off}); }, 5000));
    runTask(screen->toggle(listed(on), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return armed() == QList<qint64>{off}; }, 5000));

    // A refused switch says so and leaves both the server and this computer as they were.
    server.script({{"method", "PUT"}, {"path", QStringLiteral("/reminders/%1").arg(off)}, {"status", 500}});
    runTask(screen->toggle(listed(off), false));
    ZelkSnackBar* message = ZelkSnackBar::current(screen.get());
    ASSERT_NE(message, nullptr);
    // The fixture picks no language itself; the messages expected in these tests are the French
    // ones.
    EXPECT_EQ(message->text(), QStringLiteral("Impossible de mettre à jour le rappel."));
    EXPECT_TRUE(listed(off).isActive);
    EXPECT_EQ(armed(), QList<qint64>{off});
}

TEST_F(RemindersScreens, OnlyTheRedButtonDeletesAndDisarmsTheReminder)
{
    const qint64 kept = create("08:15").value("id").toInteger();
    const qint64 other = create("19:45").value("id").toInteger();
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return armed() == (QList<qint64>{kept, other}); }, 5000));
    // Read once and reused for all three attempts, which works because the first two must leave
    // the reminder in place.
    const Reminder reminder = listed(kept);

    // The question, then cancelled, then dismissed with Escape: nothing is deleted.
    for (const bool escape : {false, true}) {
        // Names the round in any failure message, since both rounds run the same assertions.
        SCOPED_TRACE(escape ? "Escape" : "Annuler");
        // The removal waits for an answer to its question. Running it with runTask would block
        // here before the test could give one, so it is started on its own.
        startDetached(screen->remove(reminder));
        ConfirmDialog* dialog = deletionQuestion();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Supprimer le rappel ?"));
        EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("Êtes-vous sûr de vouloir supprimer ce rappel ?"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Supprimer"));
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->cancelButton()->click();
        // Also keeps the rounds apart: the next deletionQuestion() must not find the dialog of
        // this one.
        ASSERT_TRUE(deletionEnded());
        EXPECT_EQ(onServer().size(), 2);
        EXPECT_EQ(armed(), (QList<qint64>{kept, other}));
    }

    // "Supprimer": gone from the server and from this computer's schedule; the other stays.
    startDetached(screen->remove(reminder));
    ConfirmDialog* dialog = deletionQuestion();
    ASSERT_NE(dialog, nullptr);
    // The same route as in the rounds above up to this click, so the answer alone decides whether
    // the reminder is deleted.
    dialog->confirmButton()->click();
    ASSERT_TRUE(deletionEnded());
    ASSERT_EQ(onServer().size(), 1);
    EXPECT_EQ(onServer()[0].toObject().value("id").toInteger(), other);
    EXPECT_EQ(armed(), QList<qint64>{other});
    // The page may be rebuilt a little after the request ends, so the drop from two switches to
    // one is polled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->page()->findChildren<DeskSwitch*>().size() == 1; }, 5000));
}

TEST_F(RemindersScreens, AListThatCouldNotLoadIsLoadedAgainFromItsRetryButton)
{
    const qint64 id = create("07:30").value("id").toInteger();
    // Set before the screen exists, because its first load is the request that has to fail. The
    // retry then gets the server's real answer.
    server.script({{"method", "GET"}, {"path", "/reminders"}, {"status", 500}});
    // Built by hand because open() would wait for a loaded list and fail.
    screen = std::make_unique<RemindersScreen>(&host.window);
    screen->resize(1000, 700);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->bodyState() == QStringLiteral("error"); }, 10000));
    auto* retry = screen->findChild<QWidget*>(QStringLiteral("retryRemindersButton"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(armed().isEmpty()) << "a failed load changes nothing here";
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->bodyState() == QStringLiteral("list"); }, 10000));
    EXPECT_EQ(armed(), QList<qint64>{id});
}

TEST_F(RemindersScreens, AFailedCreationSaysSoAndKeepsTheFormOpenAndUsable)
{
    // The scripted refusal stands in for the normal handling of the creation, so no reminder is
    // stored and the later check of the server finds none.
    server.script({{"method", "POST"}, {"path", "/reminders"}, {"status", 400}, {"body", "{}"}});
    AddReminderScreen form(QStringLiteral("Europe/Paris"));
    form.show();
    // A real click this time, so the save runs on after this line. The message appearing is the
    // sign that it has failed.
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZelkSnackBar::current(&form) != nullptr; }, 5000));
    EXPECT_EQ(ZelkSnackBar::current(&form)->text(), QStringLiteral("Impossible de créer le rappel."));
    EXPECT_EQ(ZelkSnackBar::current(&form)->tone(), ZelkSnackBar::Tone::Error);
    // Together with the enabled button, this shows that the form has left its saving state and
    // accepts another try.
    EXPECT_FALSE(form.isSaving());
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(onServer().isEmpty());
    EXPECT_TRUE(armed().isEmpty());
}
