/*
 * Checks the pieces that make up the desktop layout. A scope object attached to a root widget
 * holds two flags, and widgets elsewhere in that tree look them up through static calls; a wrapper
 * uses the same lookup to decide whether its child shows. The remaining tests need no scope: they
 * check a centred column's geometry, shortcut labels, a sidebar row's texts and fills, and the
 * file names a badge accepts.
 */
#include "app/desktop/sidebar_item.h"
#include "ui/kit/desk_hide.h"
#include "ui/kit/desk_shortcuts.h"
#include "ui/kit/desktop_column.h"
#include "ui/kit/desktop_layout.h"
#include "ui/kit/wallet_badge.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(DesktopLayout, ScopeIsFoundAboveAndTellsOnlyRealChanges)
{
    QWidget root;
    auto* scope = new DesktopLayout(&root);
    // The scope is a child of root, not an ancestor of this widget, and a plain widget stands
    // between the two. The lookup has to climb more than one parent and find the scope from root.
    auto* inner = new QWidget(new QWidget(&root));
    QWidget outside;
    EXPECT_EQ(DesktopLayout::find(inner), scope);
    EXPECT_FALSE(DesktopLayout::of(&outside));
    EXPECT_FALSE(DesktopLayout::isEntry(&outside));

    QSignalSpy changed(scope, &DesktopLayout::changed);
    scope->set(true, false);
    // The same values again must not emit: listeners would redo their layout for nothing. The
    // count stays at 1.
    scope->set(true, false);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(DesktopLayout::of(inner));
    EXPECT_FALSE(DesktopLayout::isEntry(inner));
    // Just the second flag differs here, and that alone counts as a change.
    scope->set(true, true);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(DesktopLayout::isEntry(inner));
}

TEST(DesktopLayout, DeskHideRendersNothingInsideTheDesktopLayout)
{
    QWidget root;
    auto* scope = new DesktopLayout(&root);
    scope->set(true, false);
    auto* handle = new QLabel(QStringLiteral("handle"));
    auto* hide = new DeskHide(handle, &root);
    root.show();
    EXPECT_TRUE(hide->hidesChild());
    EXPECT_FALSE(handle->isVisible());
    // A hidden child is not enough: a maximum size of zero keeps the wrapper itself from taking
    // room in a layout.
    EXPECT_EQ(hide->maximumSize(), QSize(0, 0));

    // No scope exists in this tree, so the lookup finds none and the child must stay visible.
    QWidget elsewhere;
    auto* shown = new QLabel(QStringLiteral("handle"));
    auto* free = new DeskHide(shown, &elsewhere);
    elsewhere.show();
    EXPECT_FALSE(free->hidesChild());
    EXPECT_TRUE(shown->isVisible());
}

TEST(DesktopLayout, ColumnIsAtMostItsWidthAndCentred)
{
    auto* child = new QWidget;
    DesktopColumn column(780, child);
    column.show();
    column.resize(600, 400);
    // Narrower than 780, the column gives its child the full width, with no side margin.
    EXPECT_EQ(child->geometry(), QRect(0, 0, 600, 400));
    column.resize(1000, 400);
    // The spare width is split in two: (1000 - 780) / 2 = 110 on the left.
    EXPECT_EQ(child->geometry(), QRect(110, 0, 780, 400));
    DesktopColumn unbounded(DesktopColumn::kUnbounded, new QWidget);
    unbounded.show();
    unbounded.resize(1234, 100);
    EXPECT_EQ(unbounded.child()->width(), 1234);
}

TEST(DesktopShortcuts, UseTheCommandKeyAndNativeLabels)
{
    // Qt maps Ctrl in a key sequence to the Command key on macOS, so one sequence holds on each
    // platform and just the label below differs.
    EXPECT_EQ(deskActivator(Qt::Key_N), QKeySequence(QStringLiteral("Ctrl+N")));
#ifdef Q_OS_MACOS
    EXPECT_EQ(deskShortcutLabel(QStringLiteral("1")), QStringLiteral("⌘1"));
#else
    EXPECT_EQ(deskShortcutLabel(QStringLiteral("1")), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(deskShortcutLabel(QStringLiteral("F")), QStringLiteral("Ctrl+F"));
#endif
}

TEST(SidebarParts, BadgePillAndSpokenLabel)
{
    SidebarItem item({QStringLiteral("home"),
                      {},
                      false,
                      QStringLiteral("Assistant Zelk"),
                      {},
                      QStringLiteral("Ctrl+2"),
                      0});
    EXPECT_EQ(item.rightText(), QString()); // the hint waits for the pointer
    EXPECT_EQ(item.accessibleName(), QStringLiteral("Assistant Zelk"));
    item.setSpec({{}, {}, true, QStringLiteral("Assistant Zelk"), {}, QStringLiteral("Ctrl+2"), 5});
    EXPECT_EQ(item.rightText(), QStringLiteral("5"));
    item.setSpec({{}, {}, true, QStringLiteral("Assistant Zelk"), {}, QStringLiteral("Ctrl+2"), 120});
    // The pill is capped to stay narrow, while the accessible name below keeps the real count of
    // 120.
    EXPECT_EQ(item.rightText(), QStringLiteral("99+"));
    EXPECT_EQ(item.accessibleName(), QStringLiteral("Assistant Zelk, 120"));
    EXPECT_EQ(sidebarRowFill(true, false, true).rgb(), QColor(Qt::white).rgb());
    // The tolerance is finer than one step of an 8-bit alpha (1/255, about 0.004). An alpha
    // rounded to 31/255 is 0.1216 and would fail, so the fill must be set as a fraction.
    EXPECT_NEAR(sidebarRowFill(true, false, true).alphaF(), 0.12, 0.001);
    EXPECT_NEAR(sidebarRowFill(false, true, false).alphaF(), 0.04, 0.001);
    EXPECT_EQ(sidebarRowFill(false, false, false).alpha(), 0);
}

TEST(SidebarParts, WalletBadgeAcceptsOnlyPlainAssetNames)
{
    const struct {
        const char* icon;
        const char* path;
    } cases[] = {
        {"cash", ":/assets/wallet-icons/cash.png"},
        {"mvola.jpg", ":/assets/wallet-icons/mvola.jpg"},
        {"bank_card-2", ":/assets/wallet-icons/bank_card-2.png"},
        {"", ""},
        {"../secret", ""},
        {"/etc/passwd", ""},
        {"logo.svg", ""},
        {"a b", ""},
    };
    // A bare name gets ".png" and a name ending in ".jpg" keeps it. An empty name, a slash, a
    // space or the ".svg" ending gives an empty path, so an icon name cannot lead out of the asset
    // folder.
    for (const auto& c : cases)
        EXPECT_EQ(WalletBadge::assetPathFor(QString::fromUtf8(c.icon)), QString::fromUtf8(c.path)) << c.icon;
    EXPECT_EQ(WalletBadge::initialOf(QStringLiteral("mvola")), QStringLiteral("M"));
    EXPECT_EQ(WalletBadge::initialOf(QString()), QStringLiteral("?"));
    // A refused icon name must leave the badge without an image, even when its other argument is
    // usable.
    EXPECT_FALSE(WalletBadge(QStringLiteral("Cash"), QStringLiteral("../x")).showsImage());
}
