/*
 * Checks that an asset name passes only as plain ASCII letters, digits, underscores or hyphens
 * with at most one accepted image extension.
 */
#include "core/utils/asset_name.h"

#include <gtest/gtest.h>

TEST(AssetName, AcceptsOnlyAPlainNameWithAnImageExtension)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // The rows ending in a newline matter because a regular expression's "$" also matches just
    // before a final newline.
    const Case cases[] = {
        {"cash", true},
        {"bank_card-2", true},
        {"mvola.JPG", true},
        {"logo.webp", true},
        {"", false},
        {"card\n", false},
        {"card.png\n", false},
        {"\ncard", false},
        {"../card", false},
        {"card.svg", false},
        {"card.png.exe", false},
        {"ca rd", false},
        {"carte_bancaire", true},
        {"card.", false},
        {"café", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSafeAssetName(QString::fromUtf8(c.name)), c.safe) << '"' << c.name << '"';
}
