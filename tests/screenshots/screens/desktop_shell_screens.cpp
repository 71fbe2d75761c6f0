// Screens of the desktop shell: the frame on each kind of location, and the
// placeholders and surfaces that other screens are built from.
#include "app/desktop/desktop_frame.h"
#include "app/desktop/entry_showcase.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/sidebar_item.h"
#include "app/desktop/startup_shell.h"
#include "app/desktop/toolbar.h"
#include "app/in_window_notices.h"
#include "core/localization/text_tables.h"
#include "features/home/screens/home_screen.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/http_peer.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Gives null when the app holds no frame. Most checks below use the result directly, so they rely
// on a location that opens in the frame.
DesktopFrame* frameOf(QWidget* app)
{
    return app->findChild<DesktopFrame*>();
}

// The address of a profile photo served on 127.0.0.1 for the whole run.
QString profilePhotoUrl()
{
    // The lambda runs on the first call only. Later calls, from either language, reuse the same
    // server and so get the same address.
    static HttpPeer* peer = [] {
        QImage photo(96, 96, QImage::Format_ARGB32);
        QPainter painter(&photo);
        QLinearGradient fill(0, 0, 96, 96);
        fill.setColorAt(0, QColor(0xFFF59E0B));
        fill.setColorAt(1, QColor(0xFFEF4444));
        painter.fillRect(photo.rect(), fill);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(48);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(photo.rect(), Qt::AlignCenter, QStringLiteral("H"));
        // Painting has to be finished before the image is encoded below.
        painter.end();
        HttpPeer::Reply reply;
        // The buffer writes straight into reply.body, so the PNG bytes are in the reply as soon as
        // save returns. This has to come before the reply is handed to the server.
        QBuffer png(&reply.body);
        png.open(QIODevice::WriteOnly);
        photo.save(&png, "PNG");
        reply.contentType = "image/png";
        auto* server = new HttpPeer; // lives as long as the run
        server->on("GET", QStringLiteral("/uploads/users/hery.png"), reply);
        return server;
    }();
    return peer->baseUrl() + QStringLiteral("/uploads/users/hery.png");
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("frame-splash"),
    [](const ScreenshotVariant&) {
        // The splash leaves for the next page once the server has checked the app's version: a check
        // that answers after the screen has gone keeps it deciding, on its placeholder, for every capture.
        const StandInServer& server = StandInServer::shared();
        // The address and the scripted delay are both in place before the app opens, since the
        // splash may send its check as soon as it exists.
        pointAt(server.baseUrl());
        server.script(
            {{"method", "POST"}, {"path", "/version-check"}, {"delayMs", 20000}, {"replace", true}});
        return ScreenshotApp::at(QStringLiteral("/splash"));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        // The lines below go through the frame, so a missing one must end the check here.
        ASSERT_NE(frameOf(app), nullptr);
        EXPECT_EQ(frameOf(app)->mode(), DesktopFrame::Mode::Startup);
        EXPECT_NE(frameOf(app)->startupShell(), nullptr);
    });

ZELK_SCREENSHOT(
    QStringLiteral("frame-entry"),
    [](const ScreenshotVariant&) { return ScreenshotApp::at(QStringLiteral("/auth")); },
    [](QWidget* app, const ScreenshotVariant& v) {
        // The showcase is looked at through the pointer on the next line, hence an assertion and
        // not an expectation.
        ASSERT_NE(frameOf(app)->showcase(), nullptr);
        EXPECT_EQ(frameOf(app)->showcase()->isFrench(), v.french);
    });

// Home of the stand-in server's demo user, with their accounts.
ZELK_SCREENSHOT(
    QStringLiteral("frame-home"),
    [](const ScreenshotVariant&) {
        // Signing in comes before the app is built, so that home opens with a session already
        // there.
        signInToStandIn();
        return ScreenshotApp::at(QStringLiteral("/"));
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        DesktopFrame* frame = frameOf(app);
        HomeScreen* home = nullptr;
        // The dashboard and the toolbar's first name are awaited together, because one being ready
        // doesn't show that the other is. The wait runs the event loop, which lets the replies
        // come in, and looks home up again on each turn so that it never holds a page that has
        // been replaced. After 10 seconds the check fails.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                home = app->findChild<HomeScreen*>();
                return home && home->content() == HomeScreen::Content::dashboard &&
                       !frame->toolbar()->state().firstName.isEmpty();
            },
            10000));
        ASSERT_NE(frame->sidebar(), nullptr);
        // Sidebar entries are found by object name, and the tutorial's keys serve as those names.
        // Renaming a key on one side only would make findChild give null here.
        EXPECT_TRUE(frame->sidebar()->findChild<SidebarItem*>(DeskTutorialKeys::navHome)->isSelected());
        EXPECT_TRUE(frame->toolbar()->state().showGreeting);
        EXPECT_EQ(frame->sidebar()->findChild<SidebarItem*>(DeskTutorialKeys::navHome)->spec().label,
                  v.french ? QStringLiteral("Accueil") : QStringLiteral("Home"));
    });

// This screen passes no check function, so building it and taking its picture is all it does. The
// search location is given apart from the home location that the app starts on.
ZELK_SCREENSHOT(QStringLiteral("frame-search-panel"), [](const ScreenshotVariant&) {
    return ScreenshotApp::at(QStringLiteral("/"), {QStringLiteral("/search")});
});

// Opens without signing in or filling any data first, and has no check function.
ZELK_SCREENSHOT(QStringLiteral("frame-transactions-page"),
                [](const ScreenshotVariant&) { return ScreenshotApp::at(QStringLiteral("/transactions")); });

// The shell with data: wallets, an unread count and the desk placeholders of a loading page.
ZELK_SCREENSHOT(
    QStringLiteral("desktop-shell-loading"),
    [](const ScreenshotVariant& v) -> QWidget* {
        // The shell is put together by hand from its parts, without the app or its router, so each
        // state shown below is set directly on a widget.
        auto* root = new QWidget;
        auto* row = new QHBoxLayout(root);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* sidebar = new Sidebar;
        SidebarState state;
        state.unreadAssistant = 3;
        state.firstName = QStringLiteral("Hery");
        state.photoUrl = profilePhotoUrl();
        state.french = v.french;
        // The third field differs on purpose of coverage: empty, a bare name, and a file name. The
        // balances are ready-made text, so the sidebar has no number to format here.
        state.wallets = {
            {1, QStringLiteral("Espèces"), {}, QStringLiteral("125 000 Ar")},
            {2, QStringLiteral("MVola"), QStringLiteral("mvola"), QStringLiteral("48 500 Ar")},
            {3, QStringLiteral("BNI Madagascar"), QStringLiteral("bni.png"), QStringLiteral("1 250 000 Ar")}};
        sidebar->setState(state);
        auto* profile = sidebar->findChild<ProfileItem*>();
        // The photo comes over HTTP, so the event loop must run before it can appear. Waiting
        // here, up to 5 seconds, keeps the picture from being taken with the photo still absent.
        // The sidebar needs no parent for this; it joins the row just after.
        EXPECT_TRUE(QTest::qWaitFor([&] { return profile->showsPhoto(); }, 5000));
        row->addWidget(sidebar);
        auto* backdrop = new DesktopBackdrop;
        auto* column = new QVBoxLayout(backdrop);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* toolbar = new Toolbar;
        // The time is a fixed one, 10:00 on 14 March 2026, so the toolbar doesn't change with the
        // day of the run.
        toolbar->setState(
            {true, QStringLiteral("Hery"), false, v.french, QDateTime(QDate(2026, 3, 14), QTime(10, 0))});
        column->addWidget(toolbar);
        // The page's placeholders scroll as its content would.
        auto* shapes = new QWidget;
        auto* page = new QVBoxLayout(shapes);
        page->setContentsMargins(32, 16, 32, 32);
        page->setSpacing(20);
        page->addWidget(new DeskSkeletonKpis(4));
        auto* middle = new QHBoxLayout;
        middle->setSpacing(20);
        // The stretches 7 and 5 share the row's width in twelfths. With 1220 pixels, the 20 of
        // spacing leave 1200: 700 for the chart and 500 for the list, as long as their size limits
        // allow it.
        middle->addWidget(new DeskSkeletonChart(170), 7);
        middle->addWidget(new DeskSkeletonList(4), 5);
        page->addLayout(middle);
        page->addWidget(new DeskSkeletonGrid(3, false));
        // Spare height goes below the placeholders instead of between them.
        page->addStretch(1);
        // The stretch of 1 gives the scrolling part all the height that the toolbar leaves.
        column->addWidget(new PlainScrollArea(shapes), 1);
        // Only the backdrop stretches, so a wider window widens the page and not the sidebar.
        row->addWidget(backdrop, 1);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* assistant = root->findChild<SidebarItem*>(DeskTutorialKeys::navZelk);
        ASSERT_NE(assistant, nullptr);
        // The badge must repeat the unread count given to the sidebar's state, 3.
        EXPECT_EQ(assistant->spec().badge, 3);
        EXPECT_TRUE(root->findChild<ProfileItem*>()->showsPhoto());
    });

// On a desktop without a notification service: an operation's notice and a
// reminder at once, with a screen's snack bar under them, none covering another.
ZELK_SCREENSHOT(
    QStringLiteral("frame-in-window-notices"),
    [](const ScreenshotVariant& v) {
        QWidget* app = ScreenshotApp::at(QStringLiteral("/"));
        // A zero timer puts this off until the event loop runs, after the builder has returned the
        // app. With the app as its context, the call is dropped if the app is destroyed first. The
        // language is copied into the lambda because the variant is only a reference, which may be
        // gone by then.
        QTimer::singleShot(0, app, [app, french = v.french] {
            const DesktopNotifications::Fallback show = InWindowNotices::over(app);
            show({.key = QStringLiteral("notice:3"),
                  .title = zelkText(french, QStringLiteral("transaction_updated")),
                  .body = french ? QStringLiteral("Alimentation · 12 000 MGA")
                                 : QStringLiteral("Food · 12,000 MGA"),
                  .channel = {},
                  .payload = {}});
            // Unlike the notice above, this one is marked as a reminder, and it is the one the
            // check expects to be persistent.
            show({.key = QStringLiteral("daily:1"),
                  .title = QStringLiteral("Zelk"),
                  .body = zelkText(french, QStringLiteral("set_daily_reminder_desc")),
                  .channel = {},
                  .payload = QStringLiteral(R"({"type":"daily_reminder"})"),
                  .reminder = true});
            // Shown last, once both notices have been asked for.
            ZelkSnackBar::show(app, zelkText(french, QStringLiteral("template_saved")));
        });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        // The bars come from the queued timer, so they may not exist yet when the check starts.
        // Exactly two must be up before they are indexed below; the snack bar isn't counted among
        // them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FloatingMessageBar::shown(app).size() == 2; }, 5000));
        const QList<FloatingMessageBar*> notices = FloatingMessageBar::shown(app);
        ASSERT_NE(ZelkSnackBar::current(app), nullptr);
        // geometry() is relative to the parent widget, so these comparisons mean something only
        // while the bars share one parent.
        EXPECT_FALSE(notices[0]->geometry().intersects(notices[1]->geometry()));
        EXPECT_FALSE(notices[1]->geometry().intersects(ZelkSnackBar::current(app)->geometry()));
        // The list keeps the order of showing: index 0 is the operation's notice and index 1 the
        // reminder.
        EXPECT_TRUE(notices[1]->isPersistent());
        EXPECT_FALSE(notices[0]->isPersistent());
    });
