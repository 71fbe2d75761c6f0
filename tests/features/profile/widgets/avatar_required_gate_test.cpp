// The avatar gate against the stand-in server: a signed-in user without a
// photo is asked for one; "Later" lets the user in and is remembered; a photo
// chosen from the gallery is uploaded and lets the user in; signed out or with
// a photo, nothing is asked.
#include "core/services/auth_storage_service.h"
#include "features/auth/support/entry_app.h"
#include "features/profile/screens/avatar_required_screen.h"
#include "features/profile/widgets/avatar_required_gate.h"
#include "features/profile/widgets/profile_avatar.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace {
constexpr int kUserWithoutPhoto = 2;

class AvatarGate : public EntryApp {
  protected:
    // Started by each test once its session is stored.
    void SetUp() override { prepare(QStringLiteral("/search")); }
    void signIn(int userId)
    {
        token = server.tokenFor(userId);
        runTask(AuthStorageService().saveAccessToken(token));
        runTask(AuthStorageService().saveUserSession(QStringLiteral("user@zelk.test"), QString(), userId));
    }
    AvatarRequiredGate* startGate()
    {
        start();
        AvatarRequiredGate* gate = nullptr;
        (void)QTest::qWaitFor([&] { return (gate = app->findChild<AvatarRequiredGate*>()) != nullptr; },
                              5000);
        return gate;
    }
    // The gallery will hand over a picture of this name and format.
    bool offerPicture(const char* name, const char* format)
    {
        const QString picture = folder.filePath(QString::fromLatin1(name));
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(QColor(0xFF0A66C2));
        platform->fileDialogs->nextOpen = {picture};
        return image.save(picture, format);
    }
    static bool settled(AvatarRequiredGate* gate)
    {
        return QTest::qWaitFor([&] { return gate->decision() != AvatarRequiredGate::Decision::Undecided; },
                               10000);
    }

    QString token;
    QTemporaryDir folder;
};
} // namespace

TEST_F(AvatarGate, NobodySignedInIsNeverAsked)
{
    AvatarRequiredGate* gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::NotNeeded);
    EXPECT_EQ(gate->screen(), nullptr);
}

TEST_F(AvatarGate, AUserWithoutPhotoIsAskedAndLaterIsRemembered)
{
    signIn(kUserWithoutPhoto);
    AvatarRequiredGate* gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::PhotoNeeded);
    AvatarRequiredScreen* screen = gate->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(gate->child()->isVisible());
    EXPECT_EQ(platform->preferences->getBool(AvatarRequiredGate::okKey(kUserWithoutPhoto)), false);

    // The desktop has no camera: taking a photo opens the chooser of image
    // files; cancelling it says nothing and uploads nothing.
    QTest::mouseClick(screen->cameraButton(), Qt::LeftButton);
    ASSERT_EQ(platform->fileDialogs->openedFor.size(), 1);
    EXPECT_EQ(platform->fileDialogs->openedFor.front().kind, FileKind::photos);
    EXPECT_TRUE(platform->fileDialogs->openedFor.front().nameFilters.join(u' ').contains(u"*.png"));
    EXPECT_TRUE(screen->errorText().isEmpty());
    EXPECT_FALSE(screen->isUploading());

    QTest::mouseClick(screen->laterButton(), Qt::LeftButton);
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::NotNeeded);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return platform->preferences->getBool(AvatarRequiredGate::skippedKey(kUserWithoutPhoto)) == true;
        },
        5000));

    // The next run lets the user in without asking.
    app.reset();
    gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::NotNeeded);
}

// Tab and Shift+Tab go round the photo step's own controls, never to the sidebar beside it.
TEST_F(AvatarGate, TabStaysInThePhotoStep)
{
    signIn(kUserWithoutPhoto);
    AvatarRequiredGate* gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    AvatarRequiredScreen* screen = gate->screen();
    ASSERT_NE(screen, nullptr);
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());
    ASSERT_TRUE(keys.waitFocusOn(screen->cameraButton())) << KeyboardProbe::focusName();
    QStringList outside;
    QSet<QWidget*> reached;
    for (int i = 0; i < 8; ++i) {
        keys.press(i < 4 ? Qt::Key_Tab : Qt::Key_Backtab);
        reached.insert(KeyboardProbe::focus());
        if (!screen->isAncestorOf(KeyboardProbe::focus()))
            outside.append(QString::fromStdString(KeyboardProbe::focusName()));
    }
    EXPECT_EQ(outside, QStringList());
    EXPECT_TRUE(reached.contains(screen->galleryButton()));
    EXPECT_TRUE(reached.contains(screen->laterButton()));
}

TEST_F(AvatarGate, APhotoFromTheGalleryIsUploadedAndLetsTheUserIn)
{
    signIn(kUserWithoutPhoto);
    ASSERT_TRUE(offerPicture("me.jpg", "JPG"));

    AvatarRequiredGate* gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    AvatarRequiredScreen* screen = gate->screen();
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->galleryButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->avatar()->hasImage());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return gate->decision() == AvatarRequiredGate::Decision::NotNeeded; }, 10000));
    EXPECT_TRUE(gate->child()->isVisible());
    const QJsonObject user =
        server.call("GET", QStringLiteral("/auth/user/%1").arg(kUserWithoutPhoto), {}, token).json().object();
    EXPECT_FALSE(user.value("photoUrl").toString().isEmpty());

    // With a photo on the profile the next run asks nothing.
    app.reset();
    gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::NotNeeded);
    EXPECT_EQ(platform->preferences->getBool(AvatarRequiredGate::okKey(kUserWithoutPhoto)), true);
}

TEST_F(AvatarGate, AFailedUploadKeepsThePhotoAndSaysWhy)
{
    signIn(kUserWithoutPhoto);
    ASSERT_TRUE(offerPicture("me.png", "PNG"));
    AvatarRequiredGate* gate = startGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(settled(gate));
    AvatarRequiredScreen* screen = gate->screen();
    ASSERT_NE(screen, nullptr);
    server.script({{"method", "POST"},
                   {"path", QStringLiteral("/auth/upload-avatar/%1").arg(kUserWithoutPhoto)},
                   {"status", 500},
                   {"body", R"({"statusCode":500,"message":"Internal server error"})"}});
    QTest::mouseClick(screen->galleryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !screen->isUploading() && !screen->errorText().isEmpty(); }, 10000));
    EXPECT_EQ(gate->decision(), AvatarRequiredGate::Decision::PhotoNeeded);
    EXPECT_TRUE(screen->avatar()->hasImage());
    EXPECT_TRUE(screen->laterButton()->isEnabled());
}
