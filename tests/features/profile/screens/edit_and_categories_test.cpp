// The profile editor and the custom categories page against the stand-in
// server: what Save sends and what it leaves, and creating and renaming a
// category with the refusals the page shows.
#include "core/platform/crash_hooks.h"
#include "core/providers/subscription.h"
#include "core/providers/user_profile_provider.h"
#include "features/profile/screens/edit_profile_screen.h"
#include "features/profile/screens/manage_transaction_categories_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/widgets/category_dialog.h"
#include "features/profile/widgets/choice_sheet.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"
#include "ui/widgets/zelk_sheet.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScopeGuard>

namespace {
// Adds a direct view of the demo user's record, so a test can tell what was really saved from what
// the editor shows.
class EditAndCategories : public ProfileFixture {
  protected:
    // Puts the server's current record into the provider as the held profile. The request carries
    // the session token, so the callers sign in first, and they do this before creating the
    // editor, which fills its fields from that profile.
    void holdProfile()
    {
        const ServerReply reply = server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token);
        ProviderContainer::current()
            .notifier(userProfileProvider)
            ->setUser(User::fromJson(reply.json().object()));
    }
    // Fetched anew on every call, so a test can compare the record before and after a save.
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
    // Proves that the editor started from the held profile; otherwise the values set below would
    // say little about an edit.
    EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Demo"));
    editor->firstNameField()->setText(QStringLiteral("  Ada "));
    editor->lastNameField()->setText(QStringLiteral("   "));
    editor->setDateOfBirth(QDate(1990, 5, 17));
    EXPECT_EQ(editor->dateText(), QStringLiteral("17/05/1990"));
    runTask(editor->saveChanges());
    const QJsonObject user = serverUser();
    EXPECT_EQ(user.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ada"));
    // toString() gives an empty string for null as well, so only isNull() tells a null from an
    // empty name.
    EXPECT_TRUE(user.value(QStringLiteral("lastName")).isNull());
    // Only the start is compared: the chosen day at midnight must arrive without slipping to a
    // neighbouring day, whatever zone suffix follows.
    EXPECT_TRUE(user.value(QStringLiteral("dateOfBirth"))
                    .toString()
                    .startsWith(QStringLiteral("1990-05-17T00:00:00")));
    // The held copy still has the old name once the save succeeds, so it must be gone.
    EXPECT_FALSE(ProviderContainer::current().read(userProfileProvider).user.has_value());
    // Saving a profile must leave the session's own token as it was.
    EXPECT_EQ(runTask(AuthStorageService().getAccessToken()), std::optional<QString>(token));
}

TEST_F(EditAndCategories, AnEmptyFirstNameSendsNothingAndAFailureKeepsTheValues)
{
    signIn();
    setFrench(false);
    holdProfile();
    auto* editor = add(new EditProfileScreen);
    // Spaces alone count as empty, since the name is trimmed before it is checked.
    editor->firstNameField()->setText(QStringLiteral("   "));
    runTask(editor->saveChanges());
    EXPECT_EQ(snackText(), QStringLiteral("First name is required."));
    EXPECT_EQ(serverUser().value(QStringLiteral("firstName")).toString(), QStringLiteral("Demo"));

    editor->firstNameField()->setText(QStringLiteral("Ada"));
    // A valid name gets past the check this time, so the request goes out and meets the scripted
    // refusal.
    server.script({{"method", "PUT"},
                   {"path", QStringLiteral("/auth/update-location/%1").arg(kDemoId)},
                   {"status", 404},
                   {"body", "{}"}});
    runTask(editor->saveChanges());
    EXPECT_EQ(snackText(), QStringLiteral("User not found"));
    // A save that failed must end the busy state too, or the user could not try again.
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(editor->firstNameField()->text(), QStringLiteral("Ada"));
    // Unlike after a successful save, the held profile stays: nothing on the server has changed.
    EXPECT_TRUE(ProviderContainer::current().read(userProfileProvider).user.has_value());
}

TEST_F(EditAndCategories, ASaveAnsweredAfterASignOutWritesNoTokenBack)
{
    signIn();
    setFrench(false);
    holdProfile();
    QJsonObject answer = serverUser();
    // The answer is a full, valid user with a new token in it, so a save that stored it without
    // looking at the session would sign the user in again.
    answer.insert(QStringLiteral("accessToken"), QStringLiteral("renewed-token"));
    server.script({{"method", "PUT"},
                   {"path", QStringLiteral("/auth/update-location/%1").arg(kDemoId)},
                   {"status", 200},
                   {"body", QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))},
                   {"delayMs", 1200}});
    auto* editor = add(new EditProfileScreen);
    // The task is kept and not run to its end here, so that the session can be cleared while the
    // answer is pending.
    auto saving = editor->saveChanges();
    // 400 ms lets the request leave, and the answer takes 1 200 ms, so the sign-out falls between
    // the two.
    QTest::qWait(400);
    runTask(AuthStorageService().clearSession());
    // The late answer has to be handled before the token is checked; checking earlier would pass
    // without testing anything.
    runTask(std::move(saving));
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()).has_value());
    EXPECT_FALSE(editor->isSaving());
}

// The country and region lists with the keys alone: each opens on the entry
// held (else the first), a letter jumps, the arrows move, Enter or Space
// picks, Escape closes and changes nothing.
TEST_F(EditAndCategories, TheCountryAndRegionListsAreChosenFromTheKeyboard)
{
    signIn();
    setFrench(false);
    holdProfile();
    auto* editor = add(new EditProfileScreen);
    // The row is not clickable from the start, and a key pressed before then would open no list.
    ASSERT_TRUE(waitFor([&] { return editor->countryRow()->isClickable(); }));
    ASSERT_EQ(editor->countryId(), std::optional<qint64>(1));
    KeyboardProbe keys(window.get());
    ASSERT_TRUE(keys.activate());
    // Opens a row's list as a keyboard user would and returns its sheet. The result can be null
    // when none appears, so the callers assert it.
    const auto openList = [&](QWidget* row) -> ChoiceSheet* {
        row->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Return);
        ChoiceSheet* sheet = nullptr;
        (void)waitFor([&] {
            auto* layer = window->findChild<ZelkSheet*>();
            // The list dismissed before may still be closing. Counting it as no sheet keeps the
            // wait going until the new one is there.
            sheet = layer && !layer->isClosing() ? qobject_cast<ChoiceSheet*>(layer->content()) : nullptr;
            return sheet && sheet->isVisible();
        });
        return sheet;
    };

    ChoiceSheet* countries = openList(editor->countryRow());
    ASSERT_TRUE(countries);
    // row() goes by the entry's id, not its position: the held country has id 1.
    ASSERT_TRUE(keys.waitFocusOn(countries->row(1))) << keys.focusName();
    EXPECT_EQ(keys.walkTabs(countries).report(), "");
    keys.press(Qt::Key_Escape);
    // Closing gives the focus back to the row that opened the list, so the keyboard user does not
    // lose their place.
    ASSERT_TRUE(keys.waitFocusOn(editor->countryRow())) << keys.focusName();
    EXPECT_EQ(editor->countryId(), std::optional<qint64>(1));

    countries = openList(editor->countryRow());
    ASSERT_TRUE(countries);
    ASSERT_TRUE(keys.waitFocusOn(countries->row(1))) << keys.focusName();
    keys.type(QStringLiteral("c")); // Côte d'Ivoire, the next one under C
    EXPECT_EQ(KeyboardProbe::focus(), countries->row(4)) << keys.focusName();
    // One step down from row 4 reaches id 5, and that entry is picked.
    keys.pickWithArrows(1);
    ASSERT_TRUE(waitFor([&] { return editor->countryId() == std::optional<qint64>(5); }));
    EXPECT_EQ(editor->countryText(), QStringLiteral("Canada"));

    ASSERT_TRUE(
        waitFor([&] { return editor->stateRow()->isVisible() && editor->stateRow()->isClickable(); }));
    // The regions belong to the country just picked, so this list can only be opened after that
    // choice has taken effect.
    ChoiceSheet* regions = openList(editor->stateRow());
    ASSERT_TRUE(regions);
    // The first region has id 40, which shows again that row() takes ids.
    ASSERT_TRUE(keys.waitFocusOn(regions->row(40))) << "none held: the first region, " << keys.focusName();
    // Down moves from 40 to 41 and Space picks it, where the country list was answered through
    // pickWithArrows().
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return editor->stateId() == std::optional<qint64>(41); }));
    EXPECT_EQ(editor->stateText(), QStringLiteral("Ontario"));
}

TEST_F(EditAndCategories, CountsReadAsTheSubtitleSays)
{
    // The two counts are personal first, proposed second, and each takes its own ending.
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 1, 1),
              QStringLiteral("1 personnelle · 1 proposée par Zelk"));
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 2, 2),
              QStringLiteral("2 personnelles · 2 proposées par Zelk"));
    // French keeps the singular for zero; the plural starts at two.
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(true, 0, 0),
              QStringLiteral("0 personnelle · 0 proposée par Zelk"));
    // The English wording is the same for one and for many.
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(false, 2, 9),
              QStringLiteral("2 custom · 9 from Zelk"));
}

TEST_F(EditAndCategories, ANewCategoryShowsOnThePageAtOnceAndItsTileRenamesIt)
{
    signIn();
    setFrench(false);
    auto* page = add(new ManageTransactionCategoriesScreen);
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingStructure(); }));
    // Later checks compare with this count, so they do not depend on how many categories the
    // server offers.
    const qsizetype before = page->categories().size();

    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    CategoryDialog* dialog = shown<CategoryDialog>();
    ASSERT_TRUE(dialog);
    dialog->nameField()->setText(QStringLiteral("  Gym "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    // The list may grow before the save is over, so both are awaited before the page is read.
    ASSERT_TRUE(waitFor([&] { return page->categories().size() == before + 1 && !page->isSaving(); }))
        << snackText().toStdString();
    // A new category goes to the end of the list, and the rename below relies on it staying there.
    const TransactionCategory created = page->categories().last();
    EXPECT_EQ(created.getName(QStringLiteral("en")), QStringLiteral("Gym"));
    EXPECT_FALSE(created.isGlobal);
    EXPECT_TRUE(waitFor([&] { return page->tile(created.id) && page->tile(created.id)->isVisible(); }));
    // One custom category against all the earlier ones as proposed: this holds because the demo
    // user starts without any of their own.
    EXPECT_EQ(ManageTransactionCategoriesScreen::countsText(false, 1, int(before)),
              page->page()->subtitleLabel()->text());
    // Looks the category up by id, not by name, so the same lookup shows that the rename changed
    // this very record. Gives an empty string when the id is not found.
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
    // The server is read only once the page has settled: its call runs events, so the page may still be
    // saving.
    EXPECT_TRUE(waitFor([&] {
        return !page->isSaving() && page->categories().last().getName(QStringLiteral("en")) == u"Sport";
    })) << snackText().toStdString();
    // The same count as after the creation: a rename that added a second category would fail here.
    EXPECT_EQ(page->categories().size(), before + 1);
    EXPECT_EQ(serverName(), QStringLiteral("Sport"));
}

// Under the application's style sheet (whose buttons are filled blue) the
// dialog's photo link stays blue text on the dialog's own surface.
TEST_F(EditAndCategories, TheDialogsPhotoLinkReadsOnItsSurface)
{
    signIn();
    ThemeSwitch::apply(AppTheme::lightTheme());
    // The style sheet belongs to the whole application, so it is cleared on every way out,
    // including a failed assertion; otherwise later tests would run with it.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    auto* page = add(new ManageTransactionCategoriesScreen);
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingStructure(); }));
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    CategoryDialog* dialog = shown<CategoryDialog>();
    ASSERT_TRUE(dialog);
    QAbstractButton* link = dialog->photoButton();
    // Before the dialog is laid out the link has no useful size, and a picture of it would prove
    // nothing.
    ASSERT_TRUE(waitFor([&] { return link->isVisible() && link->width() > 20; }));
    const QImage shot = link->grab().toImage();
    const QColor blue = AppTheme::lightTheme().colorScheme.primary;
    int filled = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Sum of the three channel differences, from 0 for the same blue to 765. Being off by
            // 19 on each channel gives 57 and still counts as blue, off by 20 gives 60 and does
            // not, which lets in part of the softened letter edges.
            const int distance = std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) +
                                 std::abs(c.blue() - blue.blue());
            filled += distance < 60;
        }
    }
    // Letters cover a small part of the link's area, while a filled background would cover most of
    // it. Both sides count pixels of the same picture, so the screen's scale does not matter.
    EXPECT_LT(filled, shot.width() * shot.height() / 2) << "the link is drawn as a filled button";
}

TEST_F(EditAndCategories, APageClosedDuringACreateStillSendsThePhotoAndRefreshesTheLists)
{
    signIn();
    setFrench(false);
    ProviderContainer& container = ProviderContainer::current();
    // Loads the shared list first, so that it already holds a value without the new category and
    // has to be refreshed to pass.
    const QList<TransactionCategory> before = runTask(container.future(expenseCategoriesProvider));
    const auto listed = [](const QList<TransactionCategory>& categories) {
        for (const TransactionCategory& category : categories)
            if (category.getName(QStringLiteral("en")) == u"Gym")
                return true;
        return false;
    };
    ASSERT_FALSE(listed(before));
    // The other screens' list stays watched, as a form's would.
    const Subscription watching =
        container.listen(expenseCategoriesProvider, [](const auto&, const auto&) {});

    // A QPointer, because the page is deleted in the middle of the test.
    QPointer<ManageTransactionCategoriesScreen> page = add(new ManageTransactionCategoriesScreen);
    ASSERT_TRUE(waitFor([&] { return !page->isLoadingStructure(); }));
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    CategoryDialog* dialog = shown<CategoryDialog>();
    ASSERT_TRUE(dialog);
    dialog->nameField()->setText(QStringLiteral("Gym"));
    QImage image(8, 8, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised; the fill makes the picture defined and fully
    // transparent.
    image.fill(Qt::transparent);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    dialog->acceptCrop({.bytes = png, .isPng = true});
    // Delays the creation by 600 ms, which leaves time to delete the page while its request is
    // still open.
    server.script({{"method", "POST"}, {"path", "/transaction/categories/me"}, {"delayMs", 600}});
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Deleting the page before the save has begun would test a closed page and not an interrupted
    // creation.
    ASSERT_TRUE(waitFor([&] { return page->isSaving(); }));
    // From here on only the server and the container are read; the page pointer is null.
    delete page.data();

    const auto photoUrl = [&] {
        const QJsonArray own =
            server.call("GET", QStringLiteral("/transaction/categories/me?type=expense"), {}, token)
                .json()
                .array();
        for (const QJsonValue& c : own)
            if (c[QStringLiteral("value")][QStringLiteral("en")].toString() == u"Gym")
                return c[QStringLiteral("photoUrl")].toString();
        return QString();
    };
    // The photo needs the id of the created category, so its upload comes after the delayed
    // answer, when the page is already gone.
    EXPECT_TRUE(waitFor([&] { return !photoUrl().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] {
        // Read anew on each try, and hasValue() comes first because the list may have no value
        // while it reloads.
        const auto state = container.read(expenseCategoriesProvider);
        return state.hasValue() && listed(state.value());
    }));
}
