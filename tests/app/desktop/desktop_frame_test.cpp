/*
 * Checks the desktop frame by itself, around a plain label that takes the place of the routed
 * pages. Locations are given straight to the frame, and the tests look at the layout it chooses,
 * the placeholder shown during start-up, the measures of the entry screens, the wallet it reads
 * from the location and the window appearance that follows the theme. The last test adds a local
 * HTTP peer and an assistant session to see the sidebar take up live data.
 */
#include "app/desktop/desktop_frame.h"
#include "app/desktop/entry_showcase.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/sidebar_item.h"
#include "app/desktop/startup_shell.h"
#include "app/desktop/toolbar.h"
#include "core/providers/user_profile_provider.h"
#include "features/ask_zelk/assistant_test_session.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/services/ask_zelk_socket_service.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "ui/kit/desktop_layout.h"
#include "ui/kit/skeleton.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"

#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A plain struct built inside a test's body, so a test can set something up first, as the start-up
// test does with motion.
struct FrameFixture {
    FrameFixture()
    {
        platform = TestPlatform::install();
        route = new QLabel(QStringLiteral("route"));
        frame = std::make_unique<DesktopFrame>(route);
        frame->resize(1280, 820);
        frame->show();
    }
    std::shared_ptr<TestPlatform> platform;
    // Handed to the frame, which deletes it with its other children; the fixture only keeps the
    // address.
    QLabel* route;
    std::unique_ptr<DesktopFrame> frame;
};

// A false result means that every shortcut is off, while a true one only means that at least one
// is on.
bool anyShortcutEnabled(const DesktopFrame& frame)
{
    for (QShortcut* s : frame.shortcuts())
        if (s->isEnabled())
            return true;
    return false;
}
} // namespace

TEST(DesktopFrame, LayoutFollowsTheLocation)
{
    using Mode = DesktopFrame::Mode;
    // The entry flag is what the pages themselves can ask for through DesktopLayout. The splash
    // has neither the entry nor the main layout.
    const struct {
        const char* location;
        Mode mode;
        bool entry;
    } cases[] = {
        {"/splash", Mode::Startup, false},
        {"/onboarding", Mode::Entry, true},
        {"/language-selection", Mode::Entry, true},
        {"/auth", Mode::Entry, true},
        {"/welcome", Mode::Entry, true},
        {"/complete-profile", Mode::Entry, true},
        {"/", Mode::Main, false},
        {"/transactions?walletId=3", Mode::Main, false},
        {"/goals/7", Mode::Main, false},
    };
    // One frame goes through all the cases, so each also tests the change from the layout before
    // it: the same label has to stay inside the frame and visible.
    FrameFixture f;
    for (const auto& c : cases) {
        f.frame->showLocation(QUrl(QString::fromLatin1(c.location)));
        SCOPED_TRACE(c.location);
        EXPECT_EQ(f.frame->mode(), c.mode);
        EXPECT_TRUE(DesktopLayout::of(f.route));
        EXPECT_EQ(DesktopLayout::isEntry(f.route), c.entry);
        EXPECT_TRUE(f.route->isVisible());
        EXPECT_TRUE(f.frame->isAncestorOf(f.route));
        EXPECT_EQ(anyShortcutEnabled(*f.frame), c.mode == Mode::Main);
    }
}

TEST(DesktopFrame, StartUpShowsThePlaceholderAboveTheRouteAndDropsItAfter)
{
    // The placeholder's shimmer is checked below, so motion must not be reduced.
    Motion::setReduced(false);
    FrameFixture f;
    // No location has been given yet: start-up is the layout a new frame begins with.
    EXPECT_EQ(f.frame->mode(), DesktopFrame::Mode::Startup);
    StartupShell* shell = f.frame->startupShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_TRUE(f.route->isVisible()); // alive under the placeholder
    EXPECT_TRUE(shell->findChild<Skeleton*>()->isShimmering());
    EXPECT_EQ(f.frame->sidebar(), nullptr);

    f.frame->showLocation(QUrl(QStringLiteral("/")));
    // Lets the event loop run before checking that the placeholder has gone.
    QTest::qWait(1);
    EXPECT_EQ(f.frame->startupShell(), nullptr);
    // Covers the skeletons that may remain in the frame, since an animation left running would go
    // on costing work unseen.
    for (Skeleton* s : f.frame->findChildren<Skeleton*>())
        EXPECT_FALSE(s->isShimmering());
    ASSERT_NE(f.frame->sidebar(), nullptr);
    EXPECT_TRUE(f.frame->sidebar()->isVisible());
    EXPECT_TRUE(f.frame->toolbar()->isVisible());
}

TEST(DesktopFrame, PlaceholderNeverCoversADialog)
{
    FrameFixture f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    // The splash chain's blocking dialogs are application-modal windows of their own.
    QDialog dialog(f.route);
    // Application-modal although its parent is the label under the placeholder: as a window of its
    // own it is not stacked with the frame's children, so the placeholder cannot hide it.
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* retry = new QLabel(QStringLiteral("retry"), &dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(f.frame->mode(), DesktopFrame::Mode::Startup);
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_FALSE(f.frame->startupShell()->isAncestorOf(&dialog));
    EXPECT_TRUE(retry->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}

TEST(DesktopFrame, EntryPanelWidthAndTheShowcaseInset)
{
    // The values fit 40 percent of the width held between 420 and 560: 900 gives 360 and is raised
    // to 420, 1200 gives 480, and 1600 gives 640 and is cut to 560.
    EXPECT_EQ(DesktopFrame::entryPanelWidth(900), 420);
    EXPECT_EQ(DesktopFrame::entryPanelWidth(1200), 480);
    EXPECT_EQ(DesktopFrame::entryPanelWidth(1600), 560);
    FrameFixture f;
    f.frame->showLocation(QUrl(QStringLiteral("/auth")));
    f.frame->resize(1000, 700);
    QTest::qWait(1);
    // At a width of 1000 the panel is at its least, 420, and the showcase starts 40 beyond it.
    EXPECT_EQ(f.frame->showcase()->leftInset(), 460);
    const auto metrics = EntryShowcase::metricsFor({1000, 700}, 460);
    EXPECT_FALSE(metrics.wide);
    EXPECT_TRUE(metrics.compact);
    // The left padding includes the inset: 460 and 40 give 500 here, and 600 and 64 give 664 in
    // the wide case below.
    EXPECT_EQ(metrics.padding.left(), 500);
    EXPECT_EQ(metrics.headlineSize, 40);
    const auto large = EntryShowcase::metricsFor({1600, 900}, 600);
    EXPECT_TRUE(large.wide);
    EXPECT_EQ(large.padding.left(), 664);
    EXPECT_EQ(large.headlineSize, 52);
    EXPECT_EQ(large.padding.top(), 52);
    // Moving between entry screens keeps the one showcase.
    EntryShowcase* showcase = f.frame->showcase();
    f.frame->showLocation(QUrl(QStringLiteral("/welcome")));
    EXPECT_EQ(f.frame->showcase(), showcase);
}

TEST(DesktopFrame, WalletOfTheLocation)
{
    EXPECT_EQ(DesktopFrame::walletIdOf(QUrl(QStringLiteral("/transactions?walletId=12"))), 12);
    // A value that is not a number is treated like a missing one: no wallet, and not wallet 0.
    EXPECT_EQ(DesktopFrame::walletIdOf(QUrl(QStringLiteral("/transactions?walletId=x"))), std::nullopt);
    EXPECT_EQ(DesktopFrame::walletIdOf(QUrl(QStringLiteral("/transactions"))), std::nullopt);
    FrameFixture f;
    f.frame->showLocation(QUrl(QStringLiteral("/transactions?walletId=12")));
    EXPECT_EQ(f.frame->walletId(), 12);
    // Only the query differs from the location before, and the new wallet must still be taken up
    // although the path stays the same.
    f.frame->showLocation(QUrl(QStringLiteral("/transactions?walletId=13")));
    EXPECT_EQ(f.frame->walletId(), 13);
    EXPECT_EQ(f.frame->path(), QStringLiteral("/transactions"));
}

TEST(DesktopFrame, KeepsTheWindowAppearanceInStepWithTheTheme)
{
    FrameFixture f;
    // Dark comes first and light last, each with a turn of the event loop, so the last call
    // recorded has to be the light one.
    ThemeSwitch::apply(AppTheme::darkTheme());
    QTest::qWait(1);
    ThemeSwitch::apply(AppTheme::lightTheme());
    QTest::qWait(1);
    const QStringList calls = f.platform->windowStyling->calls;
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("overrideAppearance(light)"));
    EXPECT_TRUE(calls.contains(QStringLiteral("overrideAppearance(dark)")));
}

TEST(DesktopFrame, TheSidebarShowsTheUnreadAssistantCountAndTheUsersPhoto)
{
    QImage square(8, 8, QImage::Format_RGB32);
    square.fill(Qt::red);
    HttpPeer::Reply photo;
    // The buffer writes into the reply's own body, so the picture is served from memory without a
    // file.
    QBuffer png(&photo.body);
    png.open(QIODevice::WriteOnly);
    square.save(&png, "PNG");
    photo.contentType = "image/png";
    HttpPeer peer;
    peer.on("GET", "/uploads/users/7.png", photo);
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    // The session points at the peer, so the relative photo path set below is fetched from there.
    startAssistantSession(*platform, peer.baseUrl());
    {
        // The inner block ends the frame's life before the container it reads from is replaced.
        DesktopFrame frame(new QLabel);
        frame.show();
        frame.showLocation(QUrl(QStringLiteral("/")));
        QTest::qWait(1);
        auto* assistant = frame.sidebar()->findChild<SidebarItem*>(DeskTutorialKeys::navZelk);
        auto* profile = frame.sidebar()->findChild<ProfileItem*>();
        ASSERT_NE(assistant, nullptr);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(assistant->accessibleName(), QStringLiteral("Assistant Zelk"));
        EXPECT_FALSE(profile->showsPhoto());

        // The service's signal is emitted by hand, so no message has to come over a socket. The
        // count joins the accessible name at once.
        emit ProviderContainer::current().read(askZelkSocketServiceProvider)->onUnreadCountUpdated(4);
        EXPECT_EQ(assistant->accessibleName(), QStringLiteral("Assistant Zelk, 4"));
        User user;
        user.id = 7;
        user.firstName = QStringLiteral("Hery");
        user.photoUrl = QStringLiteral("/uploads/users/7.png");
        ProviderContainer::current().notifier(userProfileProvider)->setUser(user);
        // The photo arrives over HTTP some time after the user is set, so this check waits for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return profile->showsPhoto(); }, 5000));
        EXPECT_EQ(profile->name(), QStringLiteral("Hery"));
    }
    // A new container drops the session and the user, so later tests do not start with them.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}
