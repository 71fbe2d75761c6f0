// The profile editor and the custom categories page against the stand-in
// server: what Save sends and what it leaves, and creating and renaming a
// category with the refusals the page shows.
#include "core/platform/crash_hooks.h"
#include "core/providers/user_profile_provider.h"
#include "features/profile/screens/edit_profile_screen.h"
#include "features/profile/screens/manage_transaction_categories_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/widgets/category_dialog.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>

namespace {
class EditAndCategories : public ProfileFixture {
  protected:
    void holdProfile()
    {
        const ServerReply reply = server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token);
        ProviderContainer::current()
            .notifier(userProfileProvider)
            ->setUser(User::fromJson(reply.json().object()));
    }
    QJsonObject serverUser() const
    {
        return server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token).json().object();
    }
};
} // namespace

TEST_F(EditAndCategories, SavingSendsTrimmedNamesABlankLastNameAsNullAndDropsTheHeldProfile)
{
    signIn();
    setFrench(false);
    holdProfile();
    auto* editor = add(new EditProfileScreen);
    EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Demo"));
    editor->firstNameField()->setText(QStringLiteral("  Ada "));
    editor->lastNameField()->setText(QStringLiteral("   "));
    editor->setDateOfBirth(QDate(1990, 5, 17));
    EXPECT_EQ(editor->dateText(), QStringLiteral("17/05/1990"));
    runTask(editor->saveChanges());
    const QJsonObject user = serverUser();
    EXPECT_EQ(user.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ada"));
    EXPECT_TRUE(user.value(QStringLiteral("lastName")).isNull());
    EXPECT_TRUE(user.value(QStringLiteral("dateOfBirth"))
                    .toString()
                    .startsWith(QStringLiteral("1990-05-17T00:00:00")));
    EXPECT_FALSE(ProviderContainer::current().read(userProfileProvider).user.has_value());
    EXPECT_EQ(runTask(AuthStorageService().getAccessToken()), std::optional<QString>(token));
}

TEST_F(EditAndCategories, AnEmptyFirstNameSendsNothingAndAFailureKeepsTheValues)
{
    signIn();
    setFrench(false);
    holdProfile();
    auto* editor = add(new EditProfileScreen);
    editor->firstNameField()->setText(QStringLiteral("   "));
    runTask(editor->saveChanges());
    EXPECT_EQ(snackText(), QStringLiteral("First name is required."));
    EXPECT_EQ(serverUser().value(QStringLiteral("firstName")).toString(), QStringLiteral("Demo"));

    editor->firstNameField()->setText(QStringLiteral("Ada"));
    server.script({{"method", "PUT"},
                   {"path", QStringLiteral("/auth/update-location/%1").arg(kDemoId)},
                   {"status", 404},
                   {"body", "{}"}});
    runTask(editor->saveChanges());
    EXPECT_EQ(snackText(), QStringLiteral("User not found"));
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Ada"));
    EXPECT_TRUE(ProviderContainer::current().read(userProfileProvider).user.has_value());
}

TEST_F(EditAndCategories, CountsReadAsTheSubtitleSays)
{
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 1, 1),
              QStringLiteral("1 personnelle · 1 proposée par Zelk"));
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 2, 2),
              QStringLiteral("2 personnelles · 2 proposées par Zelk"));
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 0, 0),
              QStringLiteral("0 personnelle · 0 proposée par Zelk"));
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(false, 2, 9),
              QStringLiteral("2 custom · 9 from Zelk"));
}
