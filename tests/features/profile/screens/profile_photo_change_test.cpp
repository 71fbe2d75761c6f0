// Changing the profile photo from the hub, against the stand-in server: the
// picked image is framed, uploaded, the profile reloaded and the change
// confirmed; a cancelled pick or crop ends silently, and a failing picker or
// upload says why in red.
#include "core/providers/user_profile_provider.h"
#include "features/profile/screens/profile_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/utils/photo_picker.h"
#include "features/profile/widgets/avatar_updated_dialog.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/widgets/photo_crop_screen.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Clicks through a photo change on a profile page and compares what the server stores with what
// the app holds. SetUp signs in, makes a real JPEG the file dialog's answer and waits for the
// first profile load, so a load count of 1 later means nothing was reloaded and 2 means the upload
// was followed by a reload. The tests then go from the photo row to the crop screen to the
// confirmation dialog or the floating message. The page must be alive for the row to be clicked;
// the last test deletes it on purpose and calls its task directly.
class ProfilePhotoChange : public ProfileFixture {
  protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        signIn();
        // English is fixed here because the failure cases compare the messages word for word.
        setFrench(false);
        const QString picture = folder.filePath(QStringLiteral("me.jpg"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0xFF0A66C2));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its picture.
        ASSERT_TRUE(image.save(picture, "JPG"));
        platform->fileDialogs->nextOpen = {picture};
        screen = add(new ProfileScreen(true));
        // Waiting for the user as well as the count means no first fetch is still under way when a
        // test starts counting loads.
        ASSERT_TRUE(waitFor([&] { return screen->profileLoadCount() == 1 && heldPhoto().has_value(); }));
    }
    // Tells two absences apart: nullopt when no user is held, an empty string when the user has no
    // photo. SetUp's has_value() therefore waits for a user, not for a photo.
    std::optional<QString> heldPhoto() const
    {
        const std::optional<User> user = ProviderContainer::current().read(userProfileProvider).user;
        return user ? std::optional<QString>(user->photoUrl.value_or(QString())) : std::nullopt;
    }
    // Asks the server afresh instead of reading the provider, so it can catch a page showing a
    // photo the server never stored. A missing or null photoUrl reads as an empty string.
    QString serverPhoto() const
    {
        return server.call("GET", QStringLiteral("/auth/user/%1").arg(kDemoId), {}, token)
            .json()
            .object()
            .value("photoUrl")
            .toString();
    }
    void changePhoto()
    {
        QTest::mouseClick(screen->row(QStringLiteral("change_profile_photo")), Qt::LeftButton);
    }
    PhotoCropScreen* crop() { return shown<PhotoCropScreen>(); }
    // Frames the photo as shown, once the crop screen has settled.
    void confirmCrop()
    {
        PhotoCropScreen* framing = crop();
        // A fatal assertion in a helper returns from the helper alone, which is why callers wrap
        // confirmCrop() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(framing);
        QPushButton* confirm = framing->confirmButton();
        ASSERT_TRUE(waitFor([&] { return confirm->isVisible() && confirm->isEnabled(); }, 5000));
        // Delivers pending layout events first, so the click at the button's centre lands where
        // the button finally sits.
        QCoreApplication::processEvents();
        QTest::mouseClick(confirm, Qt::LeftButton);
    }

    QTemporaryDir folder;
    ProfileScreen* screen = nullptr;
};
} // namespace

TEST_F(ProfilePhotoChange, APickedPhotoIsFramedUploadedReloadedAndConfirmed)
{
    const QString before = serverPhoto();
    changePhoto();
    ASSERT_EQ(platform->fileDialogs->openedFor.size(), 1);
    EXPECT_EQ(platform->fileDialogs->openedFor.front().kind, FileKind::photos);
    ASSERT_NO_FATAL_FAILURE(confirmCrop());

    AvatarUpdatedDialog* done = shown<AvatarUpdatedDialog>();
    ASSERT_TRUE(done) << floatingText().toStdString();
    EXPECT_NE(serverPhoto(), before);
    EXPECT_FALSE(serverPhoto().isEmpty());
    // One load from SetUp plus the reload after the upload.
    EXPECT_EQ(screen->profileLoadCount(), 2);
    EXPECT_EQ(heldPhoto(), std::optional<QString>(serverPhoto())) << "the header shows the new photo";
    EXPECT_TRUE(QDir(PhotoPicker::avatarFolder()).entryList(QDir::Files).isEmpty())
        << "the sent file is gone";
    QTest::mouseClick(done->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !done->isVisible(); }, 3000));
}

TEST_F(ProfilePhotoChange, ACancelledPickOrCropEndsSilently)
{
    const QString before = serverPhoto();
    // An empty list stands for a chooser closed without a choice.
    platform->fileDialogs->nextOpen = {};
    changePhoto();
    // An absence cannot be waited for, so a fixed pause gives an unwanted crop screen time to
    // appear.
    QTest::qWait(50);
    EXPECT_EQ(crop(), nullptr);

    platform->fileDialogs->nextOpen = {folder.filePath(QStringLiteral("me.jpg"))};
    changePhoto();
    PhotoCropScreen* framing = crop();
    ASSERT_TRUE(framing);
    ASSERT_TRUE(waitFor([&] { return framing->cancelButton()->isVisible(); }, 5000));
    QCoreApplication::processEvents();
    QTest::mouseClick(framing->cancelButton(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(floatingText().isEmpty());
    EXPECT_EQ(serverPhoto(), before);
    EXPECT_EQ(screen->profileLoadCount(), 1);
}

TEST_F(ProfilePhotoChange, AFailingPickerOrUploadSaysWhyInRed)
{
    // A pickerFailure of nullopt lets the pick succeed. An uploadStatus of 0 scripts no answer,
    // since a failed pick never gets as far as the upload.
    struct Case {
        const char* what;
        std::optional<QString> pickerFailure;
        int uploadStatus;
        const char* message;
    } cases[] = {
        {"picker", QStringLiteral("unreadable"), 0, "Unable to open the camera or gallery. Try again."},
        {"refused file", std::nullopt, 400, "Unable to update profile picture."},
        {"unknown user", std::nullopt, 404, "Resource not found."},
    };
    const QString before = serverPhoto();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned on each pass, so the nullopt of the second case also clears the failure left by
        // the first.
        platform->fileDialogs->failWith = c.pickerFailure;
        if (c.uploadStatus)
            server.script({{"method", "POST"},
                           {"path", QStringLiteral("/auth/upload-avatar/%1").arg(kDemoId)},
                           {"status", c.uploadStatus},
                           {"body", R"({"message":"refused"})"}});
        changePhoto();
        if (!c.pickerFailure) {
            ASSERT_NO_FATAL_FAILURE(confirmCrop());
        }
        // Waits for the exact text, because the message of the previous case may still be on
        // screen.
        ASSERT_TRUE(waitFor([&] { return floatingText() == QString::fromUtf8(c.message); }, 5000))
            << floatingText().toStdString();
        EXPECT_TRUE(floatingIsError());
        EXPECT_EQ(serverPhoto(), before);
        EXPECT_EQ(screen->profileLoadCount(), 1);
        EXPECT_TRUE(QDir(PhotoPicker::avatarFolder()).entryList(QDir::Files).isEmpty());
    }
}

// With the keyboard: the framing opens its confirm with the focus once the
// picture shows, Enter confirms it, and Enter closes the confirmation.
TEST_F(ProfilePhotoChange, EnterConfirmsTheFramingThenClosesTheConfirmation)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    KeyboardProbe keys(window.get());
    changePhoto();
    PhotoCropScreen* framing = crop();
    ASSERT_TRUE(framing);
    ASSERT_TRUE(keys.waitFocusOn(framing->confirmButton())) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);

    AvatarUpdatedDialog* done = shown<AvatarUpdatedDialog>();
    ASSERT_TRUE(done) << floatingText().toStdString();
    EXPECT_FALSE(serverPhoto().isEmpty());
    ASSERT_TRUE(keys.waitFocusOn(done->actionButton())) << KeyboardProbe::focusName();
    // The dialog may be deleted as it closes. The guarded pointer then turns null, and the wait
    // below accepts either ending.
    const QPointer<AvatarUpdatedDialog> confirmation(done);
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !confirmation || !confirmation->isVisible(); }, 3000));
}

TEST_F(ProfilePhotoChange, ASecondClickWhileAChangeRunsOpensNothing)
{
    // The delay keeps the upload running long enough for the third click to fall inside it.
    server.script({{"method", "POST"},
                   {"path", QStringLiteral("/auth/upload-avatar/%1").arg(kDemoId)},
                   {"delayMs", 800}});
    changePhoto();
    ASSERT_TRUE(crop());
    changePhoto(); // while the photo is framed
    ASSERT_NO_FATAL_FAILURE(confirmCrop());
    changePhoto(); // while it is sent
    AvatarUpdatedDialog* done = shown<AvatarUpdatedDialog>();
    ASSERT_TRUE(done);
    EXPECT_EQ(platform->fileDialogs->openedFor.size(), 1);
    EXPECT_EQ(screen->profileLoadCount(), 2);

    // Once done, the row works again.
    QTest::mouseClick(done->actionButton(), Qt::LeftButton);
    platform->fileDialogs->nextOpen = {};
    // The click is repeated until the chooser opens, as the row may still be busy at first. The
    // size check stops at the second opening: 1 clicks again, 2 ends the wait.
    EXPECT_TRUE(waitFor([&] {
        if (platform->fileDialogs->openedFor.size() < 2)
            changePhoto();
        return platform->fileDialogs->openedFor.size() == 2;
    }));
}

// The session may end while the chooser is open (its own loop runs): the page
// is gone when it returns, and nothing more happens.
TEST_F(ProfilePhotoChange, APageGoneWhileTheChooserIsOpenIsLeftAlone)
{
    const QString before = serverPhoto();
    platform->fileDialogs->whileOpen = [this] {
        delete screen;
        screen = nullptr;
    };
    // Running the task itself returns once it has ended, so the checks below see its final effect;
    // the null check then proves that the hook ran.
    runTask(screen->pickAndUploadImage());
    ASSERT_EQ(screen, nullptr);
    EXPECT_EQ(window->findChild<PhotoCropScreen*>(), nullptr);
    EXPECT_EQ(serverPhoto(), before);
}
