// A custom category's photo on the categories page, against the stand-in
// server: the photo is sent after the category is saved, removed again from
// its dialog, refused above 3 MiB in the dialog itself, and a photo the server
// refuses leaves the category saved with the reason.
#include "features/profile/screens/manage_transaction_categories_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/widgets/category_dialog.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>

namespace {
// Starts from a signed-in English page whose categories are loaded, and compares what the page
// shows with what the server holds.
class CategoryPhotoPath : public ProfileFixture {
  protected:
    void SetUp() override
    {
        // The base fixture must be set up first, since signing in and adding the page rely on it.
        ProfileFixture::SetUp();
        signIn();
        setFrench(false);
        page = add(new ManageTransactionCategoriesScreen);
        // A click before the structure has loaded would meet an unfinished page. A fatal failure
        // here keeps the test body from running.
        ASSERT_TRUE(waitFor([&] { return !page->isLoadingStructure(); }));
    }
    static CroppedPhoto jpeg()
    {
        QImage image(32, 32, QImage::Format_RGB32);
        // QImage does not initialise its pixels, so without the fill the picture's content would
        // be arbitrary.
        image.fill(QColor(0xFF0A66C2));
        CroppedPhoto photo;
        // The buffer writes straight into the photo's bytes, so nothing has to be copied after the
        // save.
        QBuffer buffer(&photo.bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return photo;
    }
    // The server's record of the user's category `name`; empty when it has none.
    QJsonObject onServer(const QString& name) const
    {
        // Asks the server directly instead of the page, so a page that only looks right does not
        // pass.
        const QJsonArray own =
            server.call("GET", QStringLiteral("/transaction/categories/me?type=expense"), {}, token)
                .json()
                .array();
        for (const QJsonValue& c : own)
            if (c[QStringLiteral("value")][QStringLiteral("en")].toString() == name)
                return c.toObject();
        return {};
    }
    // Opens the dialog from `opener`, names the category, lets `edit` change its photo, and confirms.
    void saveThroughDialog(QWidget* opener, const QString& name,
                           const std::function<void(CategoryDialog*)>& edit)
    {
        QTest::mouseClick(opener, Qt::LeftButton);
        CategoryDialog* dialog = shown<CategoryDialog>();
        ASSERT_TRUE(dialog);
        dialog->nameField()->setText(name);
        edit(dialog);
        // Returns right after the click, while the save may still be running; callers wait with
        // settled().
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }
    // The page has saved and reloaded once `done` holds.
    bool settled(const std::function<bool()>& done)
    {
        // isSaving() is read after `done`, because `done` may call the server and the page's state
        // can change meanwhile.
        return waitFor([&] { return done() && !page->isSaving(); });
    }

    ManageTransactionCategoriesScreen* page = nullptr;
};
} // namespace

TEST_F(CategoryPhotoPath, APhotoIsSentAfterTheCategoryAndRemovedFromItsDialog)
{
    // A fatal assertion inside the helper only leaves the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(page->newButton(), QStringLiteral("Gym"),
                                              [](CategoryDialog* dialog) { dialog->acceptCrop(jpeg()); }));
    ASSERT_TRUE(settled([&] {
        // A missing category and a null photoUrl both read as an empty string here, so the wait
        // covers the category's save and the upload after it.
        return !onServer(QStringLiteral("Gym")).value("photoUrl").toString().isEmpty();
    })) << snackText().toStdString();
    const QJsonObject created = onServer(QStringLiteral("Gym"));
    EXPECT_FALSE(page->photoBusyId().has_value());
    // A refused photo would be reported here even though the category was saved.
    EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();

    QWidget* tile = page->tile(created.value("id").toInteger());
    ASSERT_NE(tile, nullptr);
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(tile, QStringLiteral("Gym"), [](CategoryDialog* dialog) {
        ASSERT_TRUE(dialog->hasPhoto());
        runTask(dialog->applyPhotoAction(CategoryDialog::Remove));
        EXPECT_FALSE(dialog->hasPhoto());
    }));
    // isNull() is false for an absent key, so this also proves that the category itself is still
    // there.
    EXPECT_TRUE(settled([&] { return onServer(QStringLiteral("Gym")).value("photoUrl").isNull(); }));
}

TEST_F(CategoryPhotoPath, APhotoOfThreeMebibytesIsTakenAndOneByteMoreIsRefused)
{
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    CategoryDialog* dialog = shown<CategoryDialog>();
    ASSERT_TRUE(dialog);
    // 3 × 1024 × 1024 = 3 145 728 is the largest size taken. The refused size comes first, so the
    // second case also shows that an accepted photo clears the earlier error.
    struct Case {
        qint64 size;
        bool taken;
    } cases[] = {{3'145'729, false}, {3'145'728, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CroppedPhoto photo = jpeg();
        // Zero bytes after the small JPEG change its size and leave the picture's own data as it
        // was.
        photo.bytes.resize(c.size, '\0');
        dialog->acceptCrop(photo);
        EXPECT_EQ(dialog->hasPhoto(), c.taken);
        EXPECT_EQ(dialog->photoError(),
                  c.taken ? QString() : QStringLiteral("Photo too large (3 MB maximum)."));
    }
}

TEST_F(CategoryPhotoPath, APhotoTheServerRefusesLeavesTheCategorySavedAndSaysWhy)
{
    struct Case {
        int status;
        const char* message;
    } cases[] = {
        {413, "Category saved. Photo rejected: JPG, PNG or WebP up to 3 MB."},
        {500, "Category saved. Server unavailable. Please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QString name = QStringLiteral("Trip %1").arg(c.status);
        // Created on the server directly, because the photo's path below contains the id and must
        // be scripted before the dialog is confirmed.
        const qint64 id = server
                              .call("POST", QStringLiteral("/transaction/categories/me"),
                                    {{"name", name}, {"type", "expense"}}, token)
                              .json()
                              .object()
                              .value("id")
                              .toInteger();
        // The page loaded its list before this category existed, so it has no tile for it until it
        // reloads.
        runTask(page->loadCategories(false));
        ASSERT_NE(page->tile(id), nullptr);
        // Only the photo's path is made to fail; saving the category goes through another one.
        server.script({{"method", "POST"},
                       {"path", QStringLiteral("/transaction/categories/me/%1/photo").arg(id)},
                       {"status", c.status},
                       {"body", R"({"message":"refused"})"}});
        ASSERT_NO_FATAL_FAILURE(saveThroughDialog(
            page->tile(id), name, [](CategoryDialog* dialog) { dialog->acceptCrop(jpeg()); }));
        EXPECT_TRUE(settled([&] { return snackText() == QString::fromUtf8(c.message); }))
            << snackText().toStdString();
        EXPECT_TRUE(onServer(name).value("photoUrl").isNull());
        // The tile must not stay marked as busy after a failed upload.
        EXPECT_FALSE(page->photoBusyId().has_value());
    }
}
