/*
 * Checks the two dialogs that block the application at start-up: one for a missing connection, one
 * for a required update. The tests install platform doubles, open a dialog, click its buttons and
 * read from the doubles what was asked of the desktop. They also cover the window set-up, the
 * language change and which links may be opened. The default locale and the installed platform are
 * shared by the whole process, so each test installs its own platform first and those that change
 * the language put French back.
 */
#include "core/platform/network_settings.h"
#include "support/platform_doubles.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_shape.h"
#include "ui/widgets/connection_required_dialog.h"
#include "ui/widgets/update_required_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Sets the default locale before sending the event, because the widget looks its texts up again
// while handling it. sendEvent() returns after the handling and takes no ownership, so the event
// can live on the stack.
void switchLanguage(QWidget* widget, QLocale::Language language)
{
    QLocale::setDefault(QLocale(language));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(widget, &change);
}

// The main window with the start-up placeholder over its whole content.
struct Frame {
    // Has to stay declared before the placeholder, whose initializer takes this window as parent.
    // The window also deletes the placeholder, so no destructor is needed.
    QWidget window;
    QLabel* placeholder = new QLabel(QStringLiteral("Zelk"), &window);
    Frame()
    {
        // The size comes first, since the placeholder copies the window's rectangle on the next
        // line and no layout would correct it later.
        window.resize(1280, 820);
        placeholder->setGeometry(window.rect());
        window.show();
        // EXPECT and not ASSERT: the fatal form returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

TEST(ConnectionRequiredDialog, ShowsAboveTheFrameAndItsRetryWorks)
{
    auto platform = TestPlatform::install();
    QLocale::setDefault(QLocale(QLocale::French));
    Frame frame;
    int retries = 0;
    // Declared apart from its creation because the callback captures the variable by reference and
    // uses it only on a click, when it already points to the dialog.
    ConnectionRequiredDialog* dialog = nullptr;
    dialog = new ConnectionRequiredDialog(
        [&] {
            ++retries;
            dialog->accept(); // the owner closes it before checking again
        },
        frame.placeholder);
    dialog->show();
    // Mask, modality and visibility are read from the shown dialog, so there is no point in going
    // on without it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindow());
    // A separate window with rounded corners: cut to them, as laid out, so no black corner shows without a
    // compositor.
    EXPECT_EQ(dialog->mask(), DeskWindowShape::region(dialog->size(), BlockingDialog::kRadius));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    // The dialog was given the placeholder but hangs on the top-level window, so it does not
    // depend on the placeholder's lifetime.
    EXPECT_EQ(dialog->parentWidget(), &frame.window);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Connexion requise"));

    // Escape does not close it (a close request quits the application); no network settings here, no button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->settingsButton()->isVisible());

    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    // Exactly one call: the click must not reach the callback twice.
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(dialog->isVisible());
    // Deleted before the frame goes; this also takes the dialog off its parent's list, so the
    // window does not delete it again.
    delete dialog;
}

// The settings button opens the desktop's own network settings, and the dialog stays.
TEST(ConnectionRequiredDialog, TheSettingsButtonOpensTheDesktopsNetworkSettings)
{
    // Counts the requests and reports success without opening anything on the machine that runs
    // the test.
    struct RecordingNetworkSettings : NetworkSettings {
        int opened = 0;
        bool open() override
        {
            ++opened;
            return true;
        }
    };
    auto platform = TestPlatform::install();
    // Takes the installed set of doubles, swaps in one service and installs the result, so the
    // other doubles, such as the URL launcher checked below, stay in use.
    PlatformRegistry registry = platform->registry();
    const auto settings = std::make_shared<RecordingNetworkSettings>();
    registry.networkSettings = settings;
    // Installed before the dialog is created, so the service is there whenever the dialog looks
    // for it.
    Platform::install(registry);
    Frame frame;
    ConnectionRequiredDialog dialog([] {}, frame.placeholder);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The button shows only when the platform offers network settings; the plain doubles of the
    // test above leave it hidden.
    ASSERT_TRUE(dialog.settingsButton()->isVisible());
    QTest::mouseClick(dialog.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(settings->opened, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(platform->urlLauncher->opened.isEmpty()) << "no other platform's settings address";
}

TEST(ConnectionRequiredDialog, FollowsTheLanguageWhileShown)
{
    auto platform = TestPlatform::install();
    QLocale::setDefault(QLocale(QLocale::French));
    // Created without a parent: a language change needs no main window behind the dialog.
    ConnectionRequiredDialog dialog([] {});
    EXPECT_EQ(dialog.retryButton()->text(), QStringLiteral("Réessayer"));
    switchLanguage(&dialog, QLocale::English);
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Connection Required"));
    EXPECT_EQ(dialog.messageLabel()->text(),
              QStringLiteral("Please check your network connection to continue."));
    EXPECT_EQ(dialog.settingsButton()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(dialog.retryButton()->text(), QStringLiteral("Retry"));
    QLocale::setDefault(QLocale(QLocale::French));
}

TEST(UpdateRequiredDialog, WithoutALinkThereIsNoButton)
{
    auto platform = TestPlatform::install();
    UpdateRequiredDialog dialog(QStringLiteral("Version trop ancienne"), std::nullopt);
    // With no link the button is not created at all, so updateButton() can be null and callers
    // have to check it. The connection dialog differs: its settings button exists but is hidden.
    EXPECT_EQ(dialog.updateButton(), nullptr);
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Version trop ancienne"));
}

TEST(UpdateRequiredDialog, OpensOnlyWebAddressesAndStays)
{
    auto platform = TestPlatform::install();
    // Only http and https links reach the launcher. Script, file, mail and settings schemes are
    // refused, and so is text that is no address, since the link arrives from outside the dialog.
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://apps.example.com/zelk", true},
        {"http://example.com/update", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:support@example.com", false},
        {"x-apple.systempreferences:foo", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The platform is shared by all the cases, so the record is emptied to count the current
        // click alone.
        platform->urlLauncher->opened.clear();
        UpdateRequiredDialog dialog(QStringLiteral("Mettez à jour"), QString::fromUtf8(c.link));
        dialog.show();
        // The button exists for refused links too; the click then simply opens nothing.
        QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
        EXPECT_EQ(platform->urlLauncher->opened.size(), c.opened ? 1 : 0) << c.link;
        // An update is still required after the click, so the dialog stays up whether or not a
        // page was opened.
        EXPECT_TRUE(dialog.isVisible()) << c.link;
    }
}

TEST(UpdateRequiredDialog, ServerMessageStaysAsReceivedWhenTheLanguageChanges)
{
    auto platform = TestPlatform::install();
    QLocale::setDefault(QLocale(QLocale::French));
    UpdateRequiredDialog dialog(QStringLiteral("Veuillez mettre à jour"),
                                QStringLiteral("https://example.com"));
    EXPECT_EQ(dialog.updateButton()->text(), QStringLiteral("Mettre à jour"));
    // The title and the button are the dialog's own texts and are looked up again. The message was
    // handed in as finished text with no translation to look up, so it has to survive the change
    // untouched.
    switchLanguage(&dialog, QLocale::English);
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Update Required"));
    EXPECT_EQ(dialog.updateButton()->text(), QStringLiteral("Update"));
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Veuillez mettre à jour"));
    QLocale::setDefault(QLocale(QLocale::French));
}
