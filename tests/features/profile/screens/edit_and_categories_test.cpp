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
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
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

TEST_F(EditAndCategories, ANewCategoryShowsOnThePageAtOnceAndItsTileRenamesIt)
{
    signIn();
    setFrench(false);
    auto* page = add(new ManageTransactionCategoriesScreen);
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingStructure(); }));
    const qsizetype before = page->categories().size();

    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    CategoryDialog* dialog = shown<CategoryDialog>();
    ASSERT_TRUE(dialog);
    dialog->nameField()->setText(QStringLiteral("  Gym "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return page->categories().size() == before + 1 && !page->isSaving(); }))
        << snackText().toStdString();
    const TransactionCategory created = page->categories().last();
    EXPECT_EQ(created.getName(QStringLiteral("en")), QStringLiteral("Gym"));
    EXPECT_FALSE(created.isGlobal);
    EXPECT_TRUE(waitFor([&] { return page->tile(created.id) && page->tile(created.id)->isVisible(); }));
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(false, 1, int(before)),
              page->page()->subtitleLabel()->text());
    const auto serverName = [&] {
        const QJsonArray own =
            server.call("GET", QStringLiteral("/transaction/categories/me?type=expense"), {}, token)
                .json()
                .array();
        for (const QJsonValue& c : own)
            if (c[QStringLiteral("id")].toInteger() == created.id)
                return c[QStringLiteral("value")][QStringLiteral("en")].toString();
        return QString();
    };
    EXPECT_EQ(serverName(), QStringLiteral("Gym"));

    // Its tile renames it, in place.
    QTest::mouseClick(page->tile(created.id), Qt::LeftButton);
    CategoryDialog* rename = shown<CategoryDialog>();
    ASSERT_TRUE(rename);
    rename->nameField()->setText(QStringLiteral("Sport"));
    QTest::mouseClick(rename->confirmButton(), Qt::LeftButton);
    // The server is read only once the page has settled: its call runs events, so the page may still be saving.
    EXPECT_TRUE(waitFor([&] {
        return !page->isSaving() && page->categories().last().getName(QStringLiteral("en")) == u"Sport";
    })) << snackText().toStdString();
    EXPECT_EQ(page->categories().size(), before + 1);
    EXPECT_EQ(serverName(), QStringLiteral("Sport"));
}
