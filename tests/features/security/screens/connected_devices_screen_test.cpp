// The connected-devices page against the stand-in server: this device apart
// from the others, signing one or all others out after a confirmation, and
// the failures of the list and of a sign-out.
#include "core/localization/text_tables.h"
#include "features/security/screens/connected_devices_screen.h"
#include "features/security/support/account_security_host.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Looks up the text the page should show by its table key, so a change of wording does not break
// the tests.
QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

class ConnectedDevices : public testing::Test {
  protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a missing page
    // is recorded as a failure and returned as null.
    ConnectedDevicesScreen* open()
    {
        openConnectedDevicesScreen();
        ConnectedDevicesScreen* screen = app.top<ConnectedDevicesScreen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // sessions() can be empty-handed before a list has arrived, so it is tested before its size is
    // read. The count includes this device: two other sign-ins make 3.
    static bool listed(ConnectedDevicesScreen* screen, int count)
    {
        return AccountSecurityHost::waitFor(
            [&] { return !screen->isBusy() && screen->sessions() && screen->sessions()->size() == count; });
    }
    // Finds a group by its object name and keeps its settings rows, skipping other widgets; a
    // missing group gives an empty list. Call it again after a reload, since the rows may have
    // been replaced.
    static QList<DeskSettingsRow*> rowsOf(ConnectedDevicesScreen* screen, const char* group)
    {
        auto* box = screen->findChild<DeskSettingsGroup*>(QString::fromLatin1(group));
        QList<DeskSettingsRow*> rows;
        if (!box)
            return rows;
        for (QWidget* row : box->rows())
            if (auto* settingsRow = qobject_cast<DeskSettingsRow*>(row))
                rows.append(settingsRow);
        return rows;
    }
    // Polls until a confirmation is on top and gives null if none comes, which the callers check
    // before they press a button.
    ConfirmDialog* confirmation() const
    {
        ConfirmDialog* dialog = nullptr;
        (void)AccountSecurityHost::waitFor(
            [&] { return (dialog = app.host.top<ConfirmDialog>()) != nullptr; });
        return dialog;
    }
    // Makes a signed-in request with the token: 200 while the session lives, 401 once it has been
    // signed out.
    int statusOf(const QString& token) const
    {
        return app.server.call("GET", QStringLiteral("/auth/user/1"), {}, token).status;
    }

    AccountSecurityHost app;
};
} // namespace

TEST_F(ConnectedDevices, ThisDeviceComesApartAndOneOtherIsSignedOutAfterAConfirmation)
{
    const QString first = app.signInElsewhere();
    const QString second = app.signInElsewhere();
    ConnectedDevicesScreen* screen = open();
    ASSERT_TRUE(listed(screen, 3));

    const QList<DeskSettingsRow*> mine = rowsOf(screen, "thisDeviceGroup");
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0]->titleLabel()->text(), QStringLiteral("MacBookPro18,3"));
    // The start and end of the subtitle are compared separately because the date between them
    // varies.
    EXPECT_TRUE(
        mine[0]->subtitleLabel()->text().startsWith(fr("this_device") + QStringLiteral(" · Connecté le ")));
    EXPECT_TRUE(mine[0]->subtitleLabel()->text().endsWith(QStringLiteral(" · Zelk 7")));
    // This device has no sign-out button of its own in the list.
    EXPECT_TRUE(mine[0]->findChildren<DeskButton*>().isEmpty());
    QList<DeskSettingsRow*> others = rowsOf(screen, "otherDevicesGroup");
    ASSERT_EQ(others.size(), 2);
    // These sign-ins carry no name the page can show, so the row falls back to the text for an
    // unknown device.
    EXPECT_EQ(others[0]->titleLabel()->text(), fr("unknown_device"));

    // Cancelling sends nothing.
    others[0]->findChild<DeskButton*>(QStringLiteral("revokeDevice"))->click();
    ConfirmDialog* dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), fr("log_out_this_device"));
    EXPECT_EQ(dialog->messageLabel()->text(),
              fr("unknown_device") + QStringLiteral(" devra se reconnecter avec le mot de passe du compte."));
    dialog->cancelButton()->click();
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return app.host.top<ConfirmDialog>() == nullptr; }));
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(statusOf(first), 200);
    EXPECT_EQ(statusOf(second), 200);

    // Read before the sign-out, as the list is rebuilt afterwards and this row may be gone.
    const QString revokedId = others[1]->property("sessionId").toString();
    others[1]->findChild<DeskButton*>(QStringLiteral("revokeDevice"))->click();
    dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    // The busy state shows that confirming started the request; the wait below then ends when the
    // shorter list is in.
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return screen->isBusy(); }));
    ASSERT_TRUE(listed(screen, 2));
    EXPECT_EQ(app.snackText(), fr("device_logged_out"));
    EXPECT_FALSE(app.snackIsError());
    others = rowsOf(screen, "otherDevicesGroup");
    ASSERT_EQ(others.size(), 1);
    EXPECT_NE(others[0]->property("sessionId").toString(), revokedId);
    // Which of the two sign-ins is the second row is left open. The sum 601 holds when one token
    // is refused and the other still works, whichever it is.
    EXPECT_EQ(statusOf(first) + statusOf(second), 200 + 401);
}

// One other sign-in is enough here: the list goes from 2 to 1, and its place is taken by a notice.
TEST_F(ConnectedDevices, SigningAllOthersOutLeavesOnlyThisDevice)
{
    app.signInElsewhere();
    ConnectedDevicesScreen* screen = open();
    ASSERT_TRUE(listed(screen, 2));
    auto* all = screen->findChild<DeskSettingsRow*>(QStringLiteral("revokeOthersRow"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isDanger());
    QTest::mouseClick(all, Qt::LeftButton);
    ConfirmDialog* dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), fr("log_out_other_devices"));
    EXPECT_EQ(dialog->messageLabel()->text(), fr("every_device_except_this_one_will_have_to_si"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(listed(screen, 1));
    EXPECT_EQ(app.snackText(), fr("other_devices_logged_out"));

    const QList<DeskSettingsRow*> others = rowsOf(screen, "otherDevicesGroup");
    // The one row left is not a device but the line saying that there is no other one.
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0]->titleLabel()->text(), fr("no_other_device_in_the_list"));
    // The sign-out-all row stays, for sessions the list does not show.
    EXPECT_NE(screen->findChild<DeskSettingsRow*>(QStringLiteral("revokeOthersRow")), nullptr);
}

TEST_F(ConnectedDevices, AFailedListOffersARetryAndAFailedSignOutKeepsTheList)
{
    // Scripted before the page opens, because opening it requests the list. The failure is used up
    // by that request, so the retry gets the real list.
    app.server.script({{"method", "GET"}, {"path", "/auth/sessions"}, {"status", 500}, {"body", "{}"}});
    ConnectedDevicesScreen* screen = open();
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return screen->loadFailed(); }));
    auto* retry = screen->findChild<DeskButton*>(QStringLiteral("devicesRetry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("devicesLoadError")), nullptr);
    retry->click();
    ASSERT_TRUE(listed(screen, 1));
    EXPECT_FALSE(screen->loadFailed());

    app.signInElsewhere();
    // Reopen so the new device shows, then refuse its sign-out.
    app.router->pop();
    // The earlier page was popped, so the pointer is replaced by the new page before it is used
    // again.
    screen = open();
    ASSERT_TRUE(listed(screen, 2));
    // The path holds the session id of the row, so it can be scripted only after the list has
    // loaded, and the refusal applies to that device's sign-out.
    app.server.script({{"method", "DELETE"},
                       {"path", "/auth/sessions/" +
                                    rowsOf(screen, "otherDevicesGroup")[0]->property("sessionId").toString()},
                       {"status", 500},
                       {"body", R"({"message":"Internal server error"})"}});
    rowsOf(screen, "otherDevicesGroup")[0]->findChild<DeskButton*>(QStringLiteral("revokeDevice"))->click();
    ConfirmDialog* dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return app.snackIsError(); }));
    EXPECT_FALSE(screen->isBusy());
    // Two sessions, this device and the other one: the refused sign-out must not remove the row
    // from the page.
    EXPECT_EQ(screen->sessions()->size(), 2);
    EXPECT_EQ(rowsOf(screen, "otherDevicesGroup").size(), 1);
}
