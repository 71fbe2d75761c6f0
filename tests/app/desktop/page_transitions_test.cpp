/*
 * Checks how a desktop page is presented and how a glass route moves. A route name and two flags
 * are turned into a kind and a column width, and that pair then decides which widget wraps the
 * page, if one does. These checks run on plain widgets without the application. The glass route
 * needs a shown window and a running event loop, because its page only appears once the opening
 * has ended and its callback once the closing has.
 */
#include "app/desktop/desktop_page_transitions.h"
#include "app/desktop/desktop_sheet.h"
#include "ui/kit/glass_route.h"
#include "ui/kit/page_motion.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using DesktopPageTransitions::Kind;
using DesktopPageTransitions::Presentation;

namespace {
// Adds nothing of its own, so isNative can only recognise it by the marker base class.
class NativePage : public QWidget, public DesktopNativePage {};
} // namespace

TEST(PageTransitions, PresentationByRouteName)
{
    // The number is the column width, 0 where there is no column. The two unnamed rows differ only
    // in the native flag, which alone turns the 760 panel into a full page.
    const struct {
        const char* name;
        bool entry;
        bool native;
        Presentation expected;
    } cases[] = {
        {"home", false, false, {Kind::Plain, 0}},
        {"auth", true, false, {Kind::Plain, 0}},
        {"transactions", false, false, {Kind::FullPage, 0}},
        {"analytics", false, false, {Kind::FullPage, 0}},
        {"add-expense", false, false, {Kind::FullPage, 0}},
        {"wallets", false, false, {Kind::FullPage, 0}},
        {"settings-page", false, false, {Kind::FullPage, 0}},
        {"search", false, false, {Kind::SidePanel, 900}},
        {"goals", false, false, {Kind::SidePanel, 760}},
        {"profile", false, false, {Kind::SidePanel, 760}},
        {"", false, false, {Kind::SidePanel, 760}},
        {"", false, true, {Kind::FullPage, 0}},
        // The splash route is no entry location and no full page: a panel, under the placeholder.
        {"splash", false, false, {Kind::SidePanel, 760}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopPageTransitions::presentationFor(QString::fromLatin1(c.name), c.entry, c.native),
                  c.expected)
            << c.name << " native " << c.native;
}

TEST(PageTransitions, MarkerMakesAPageNativeAndPanelsWrapThePage)
{
    NativePage native;
    QWidget plain;
    EXPECT_TRUE(DesktopPageTransitions::isNative(&native));
    EXPECT_FALSE(DesktopPageTransitions::isNative(&plain));

    auto* page = new QLabel(QStringLiteral("search"));
    std::unique_ptr<QWidget> panel(DesktopPageTransitions::present(page, {Kind::SidePanel, 900}));
    auto* sheet = qobject_cast<DesktopSheet*>(panel.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->hasBackdrop());
    sheet->show();
    sheet->resize(1048, 768);
    // At 1048 the 900 column fits and is centred: (1048 - 900) / 2 = 74 on each side. Its height
    // ends 24 above the bottom, 768 - 24 = 744. At 700 it no longer fits and keeps 24 on each
    // side: 700 - 48 = 652.
    EXPECT_EQ(sheet->columnRect(), QRect(74, 0, 900, 744));
    EXPECT_EQ(page->geometry(), QRect(74, DesktopSheet::kTopInset, 900, 744 - DesktopSheet::kTopInset));
    sheet->resize(700, 500);
    EXPECT_EQ(sheet->columnRect(), QRect(24, 0, 652, 476));

    auto* full = new QLabel(QStringLiteral("transactions"));
    std::unique_ptr<QWidget> fullHost(DesktopPageTransitions::present(full, {Kind::FullPage, 0}));
    EXPECT_EQ(full->parentWidget(), fullHost.get());
    auto* home = new QLabel(QStringLiteral("home"));
    // Plain adds no host and hands the page itself back, so this pointer owns the label directly;
    // in the full-page case the label belongs to its host as a child.
    std::unique_ptr<QWidget> same(DesktopPageTransitions::present(home, {Kind::Plain, 0}));
    EXPECT_EQ(same.get(), home);
}

TEST(GlassRouteTest, FirstRouteShowsHalosOthersAVeilAndTheTimingsHold)
{
    EXPECT_DOUBLE_EQ(GlassBackdrop::veilOpacity(true, 1), 0.35);
    EXPECT_DOUBLE_EQ(GlassBackdrop::veilOpacity(false, 1), 0.12);
    EXPECT_EQ(GlassRoute::kOpenMs, 310);
    EXPECT_EQ(GlassRoute::kCloseMs, 175);
    // The opening curve rises fast and settles: past 80 % at a third of the time.
    EXPECT_GT(PageMotion::emphasizedCurve().valueForProgress(1.0 / 3), 0.8);

    QWidget window;
    window.resize(600, 400);
    auto* below = new QLabel(QStringLiteral("page below"), &window);
    below->setGeometry(window.rect());
    auto* route = new GlassRoute(new QLabel(QStringLiteral("setup")), false, below, &window);
    route->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(route->backdrop()->isFirstRoute());
    route->open();
    EXPECT_FALSE(route->page()->isVisible()); // drawn from a snapshot while it grows
    EXPECT_TRUE(QTest::qWaitFor([&] { return route->page()->isVisible(); }, 2000));
    EXPECT_DOUBLE_EQ(route->backdrop()->progress(), 1.0);

    bool closed = false;
    route->close([&] { closed = true; });
    // The callback marks the end of the closing, so the progress is read only after it has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
    EXPECT_DOUBLE_EQ(route->backdrop()->progress(), 0.0);
}
