/*
 * Checks the text that two helpers give for a place: its distance, written in metres or kilometres
 * for a language code, and the label of its kind, taken from the localizations. Both tests call
 * the helpers directly with fixed inputs and need no server or window.
 */
#include "features/places/utils/place_format.h"
#include "support/qt_printers.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(FormatPlaceDistance, KilometresWithTheLanguagesSeparatorAndMetresToTheTen)
{
    struct Case {
        double meters;
        const char* french;
        const char* english;
    };
    // The unit and the number of decimals are chosen before rounding: 996 stays in metres and
    // rounds to 1000 m, and 9960 is below 10 km, so it keeps a decimal and reads 10.0 km. Below
    // ten metres the step is one metre; a value that is not finite gives an empty text.
    const Case cases[] = {
        {1500, "1,5 km", "1.5 km"},
        {12500, "13 km", "13 km"},
        {9960, "10,0 km", "10.0 km"},
        {1000, "1,0 km", "1.0 km"},
        {10000, "10 km", "10 km"},
        {996, "1000 m", "1000 m"},
        {994, "990 m", "990 m"},
        {15, "20 m", "20 m"},
        {10, "10 m", "10 m"},
        {9.5, "10 m", "10 m"},
        {7.4, "7 m", "7 m"},
        {0, "0 m", "0 m"},
        {NAN, "", ""},
        {INFINITY, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPlaceDistance(QStringLiteral("fr"), c.meters), QString::fromUtf8(c.french))
            << c.meters;
        EXPECT_EQ(formatPlaceDistance(QStringLiteral("en"), c.meters), QString::fromUtf8(c.english))
            << c.meters;
    }
}

TEST(PlaceKindLabel, ListedKindsHaveALabelInBothLanguages)
{
    const AppLocalizations french(AppLanguage::french);
    const AppLocalizations english(AppLanguage::english);
    EXPECT_EQ(placeKindLabel(french, QStringLiteral("cafe")), QStringLiteral("Café"));
    EXPECT_EQ(placeKindLabel(english, QStringLiteral("cafe")), QStringLiteral("Café"));
    EXPECT_EQ(placeKindLabel(french, QStringLiteral("fuel")), QStringLiteral("Station-service"));
    EXPECT_EQ(placeKindLabel(english, QStringLiteral("fuel")), QStringLiteral("Gas station"));
    EXPECT_EQ(placeKindLabel(english, QStringLiteral("pub")), QStringLiteral("Pub"));
    EXPECT_EQ(placeKindLabel(french, QStringLiteral("pub")), QStringLiteral("Bar"));
    // An unlisted kind, a null string and an absent one all give no label.
    for (const std::optional<QString>& kind : {std::optional<QString>(QStringLiteral("zoo")),
                                               std::optional<QString>(QString()), std::optional<QString>()}) {
        EXPECT_FALSE(placeKindLabel(french, kind));
        EXPECT_FALSE(placeKindLabel(english, kind));
    }
}
