// The entry look: white-on-blue only inside the frame's entry panel, and it
// follows the frame when the same page moves in or out of the entry layout.
#include "features/auth/widgets/entry_palette.h"
#include "features/auth/widgets/entry_theme.h"
#include "support/platform_doubles.h"
#include "ui/kit/desktop_layout.h"

#include <QLabel>
#include <gtest/gtest.h>

// The host has no DesktopLayout, so the theme must leave the label's look alone. An unset
// WA_SetPalette shows that no palette of its own was put on the widget.
TEST(EntryThemeTest, OutsideTheEntryPanelNothingChanges)
{
    auto platform = TestPlatform::install();
    QWidget host;
    auto* theme = new EntryTheme(new QLabel(QStringLiteral("Texte")), &host);
    EXPECT_FALSE(theme->isOnBlue());
    EXPECT_TRUE(theme->styleSheet().isEmpty());
    EXPECT_FALSE(theme->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(EntryPalette::of(theme).onBlue);
}

TEST(EntryThemeTest, InTheEntryPanelItTurnsWhiteOnBlueAndFollowsTheFrame)
{
    auto platform = TestPlatform::install();
    QWidget frame;
    auto* scope = new DesktopLayout(&frame);
    scope->set(true, true);
    auto* panel = new QWidget(&frame);
    // Built without a parent so that the counter is connected before the theme enters the panel;
    // the move itself then gives the first change.
    auto* theme = new EntryTheme(new QLabel(QStringLiteral("Texte")));
    int changes = 0;
    QObject::connect(theme, &EntryTheme::lookChanged, [&] { ++changes; });
    theme->setParent(panel);
    EXPECT_TRUE(theme->isOnBlue());
    EXPECT_EQ(theme->entryPalette(), EntryPalette::onBlueSurface());
    EXPECT_EQ(theme->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(theme->entryPalette().onAccent, QColor(0xFF0A66C2));
    EXPECT_EQ(changes, 1);

    // Dropping the second flag alone ends the blue look. The theme keeps its parent, so it must
    // react to the frame, with one more signal: 1 becomes 2.
    scope->set(true, false);
    EXPECT_FALSE(theme->isOnBlue());
    EXPECT_TRUE(theme->styleSheet().isEmpty());
    EXPECT_EQ(changes, 2);
}
