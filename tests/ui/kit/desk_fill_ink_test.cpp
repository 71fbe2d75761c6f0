/*
 * Checks that the ink picked for a fill is white or a deep colour as each row of the table
 * expects, and that it reaches a contrast ratio of 4.5 against both ends of the fill. A flat fill
 * is written as a gradient with two equal ends.
 */
#include "ui/kit/desk_fill_ink.h"
#include "ui/theme/color_contrast.h"

#include <gtest/gtest.h>

TEST(DeskFillInk, ReadsAtBodyTextContrastOnEveryStopOfItsFill)
{
    const struct {
        const char* name;
        QColor from;
        QColor to;
        bool white;
    } cases[] = {
        {"the accent of filled buttons", QColor(0xFF0A66C2), QColor(0xFF0A66C2), true},
        {"a danger red", QColor(0xFFC0262C), QColor(0xFFC0262C), true},
        {"the savings card's gold", QColor(0xFFD4AF37), QColor(0xFFDDBF5F), false},
        {"an achieved goal's gold", QColor(0xFFF7C948), QColor(0xFFE0A800), false},
        {"a mobile money yellow", QColor(0xFFF4D03F), QColor(0xFFF4D03F), false},
        {"a success green", QColor(0xFF22C55E), QColor(0xFF22C55E), false},
        {"a warning orange", QColor(0xFFFF9500), QColor(0xFFFF9500), false},
        {"a pale info tint", QColor(0xFFE6F0FA), QColor(0xFFE6F0FA), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor ink = DeskFillInk::on({c.from, c.to});
        EXPECT_EQ(ink == QColor(Qt::white), c.white);
        EXPECT_GE(ColorContrast::ratio(ink, c.from), 4.5);
        EXPECT_GE(ColorContrast::ratio(ink, c.to), 4.5);
        // A deep ink keeps the fill's hue: a gold's brown, not a grey.
        if (!c.white && c.from.hslSaturationF() > 0.3) {
            // Hue is a fraction of the colour circle, so 0.03 allows about 11 degrees either way.
            // Nearly grey fills are skipped because their hue says little.
            EXPECT_NEAR(ink.hslHueF(), c.from.hslHueF(), 0.03);
        }
    }
}
