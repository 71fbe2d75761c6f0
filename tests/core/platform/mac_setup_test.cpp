/*
 * Checks which window styling calls the macOS set-up makes, and in which order, through a double
 * that records them and can be told to fail at a named call. The same record shows when a
 * brightness change is passed on.
 */
#include "core/platform/mac_setup.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

TEST(MacSetup, StylesTheWindowInOrder)
{
    auto platform = TestPlatform::install();
    runTask(setUpMacPlatform());
    EXPECT_EQ(platform->windowStyling->calls,
              (QStringList{"initialize(0)", "setMaterial(4)", "enableFullSizeContentView", "makeTitlebarTransparent",
                           "hideTitle", "addToolbar", "setToolbarStyle(unified)"}));
}

TEST(MacSetup, AFailedStylingStepSkipsTheRestSilently)
{
    auto platform = TestPlatform::install();
    platform->windowStyling->failOn = QStringLiteral("makeTitlebarTransparent");
    EXPECT_NO_THROW(runTask(setUpMacPlatform()));
    EXPECT_EQ(platform->windowStyling->calls.last(), QStringLiteral("makeTitlebarTransparent"));
    // The three steps before the failure plus the failing one, which is recorded as well.
    EXPECT_EQ(platform->windowStyling->calls.size(), 4);
}

TEST(MacSetup, BrightnessIsSentOnlyOnChange)
{
    auto platform = TestPlatform::install();
    syncMacBrightness(true);
    syncMacBrightness(true);
    syncMacBrightness(false);
    platform->windowStyling->failOn = QStringLiteral("overrideAppearance");
    syncMacBrightness(true); // fails, is not retried for the same value
    syncMacBrightness(true);
    // Five calls leave three records: the repeated dark and the repeat after the failure are
    // skipped.
    EXPECT_EQ(platform->windowStyling->calls,
              (QStringList{"overrideAppearance(dark)", "overrideAppearance(light)", "overrideAppearance(dark)"}));
}
