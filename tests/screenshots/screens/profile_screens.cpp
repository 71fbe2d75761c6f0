// The profile's own dialogs: the confirmation shown once a new photo is saved.
#include "features/profile/widgets/avatar_updated_dialog.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/dialog_layer.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

ZELK_SCREENSHOT(
    QStringLiteral("profile-avatar-updated"),
    [](const ScreenshotVariant& v) -> QWidget* {
        auto* root = new DesktopBackdrop;
        // The dialog opens on the first turn of the event loop after the builder has returned. The
        // root is the timer's context, so nothing runs if it is deleted first, and the language is
        // copied because the variant is passed by reference.
        QTimer::singleShot(
            0, root, [root, french = v.french] { DialogLayer::open(new AvatarUpdatedDialog(french), root); });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        AvatarUpdatedDialog* dialog = nullptr;
        // The assignment inside the condition keeps the dialog found by the last poll for the
        // checks below.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (dialog = root->findChild<AvatarUpdatedDialog*>()); }, 5000));
        EXPECT_EQ(dialog->findChild<DeskLabel*>(QStringLiteral("avatarUpdatedTitle"))->text(),
                  v.french ? QStringLiteral("Avatar mis à jour") : QStringLiteral("Avatar updated"));
        EXPECT_EQ(dialog->actionButton()->text(),
                  v.french ? QStringLiteral("Super") : QStringLiteral("Great"));
        // Sized to its content and centred: the button ends it, across its width.
        const QRect button = dialog->actionButton()->geometry();
        // bottom() is top plus height minus one: a button at 150, 44 high, gives 193, and a dialog
        // 220 high leaves 27, within the limit.
        EXPECT_LE(dialog->height() - button.bottom(), 32);
        EXPECT_GE(button.width(), dialog->width() - 48);
        // One pixel of slack covers the rounding of odd widths.
        EXPECT_LE(qAbs(dialog->geometry().center().x() - root->width() / 2), 1);
    });
