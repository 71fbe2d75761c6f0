// The page asking for a profile photo, against the stand-in server: the
// session may end while the file chooser is open (it runs its own loop).
#include "features/profile/screens/avatar_required_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/profile/utils/photo_picker.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

namespace {
class AvatarRequiredPage : public ProfileFixture {};
} // namespace

TEST_F(AvatarRequiredPage, APageGoneWhileTheChooserIsOpenIsLeftAlone)
{
    signIn();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("me.png"));
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(0xFF0A66C2));
    ASSERT_TRUE(image.save(picture, "PNG"));
    platform->fileDialogs->nextOpen = {picture};

    int uploaded = 0;
    QPointer<AvatarRequiredScreen> page = add(new AvatarRequiredScreen([&] { ++uploaded; }, [] {}));
    platform->fileDialogs->whileOpen = [&] { delete page.data(); };
    page->pickImage(PhotoSource::gallery);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(platform->fileDialogs->openedFor.size(), 1);
    EXPECT_EQ(uploaded, 0);
}
