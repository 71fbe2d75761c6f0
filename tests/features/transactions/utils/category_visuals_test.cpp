/*
 * Checks how a category, a description or both lead to an icon, a colour, a logo, an initial and a
 * photo. categoryVisualFor tries the table of global categories, brands and keywords, and falls
 * back to the initial of a user's category or to the default look. Photos are a separate layer:
 * the visual may carry a category id, and categoryTilePhotoUrl uses that id to find an override
 * set later. The tests therefore compare both the visual itself and what the tile would show.
 */
#include "core/config/app_config.h"
#include "core/providers/category_photo_overrides.h"
#include "features/transactions/utils/category_visuals.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

namespace {
TransactionCategory category(qint64 id, const QString& fr, const QString& en, const char* type = "expense",
                             bool global = false)
{
    TransactionCategory c;
    c.id = id;
    c.value = {{QStringLiteral("fr"), fr}, {QStringLiteral("en"), en}};
    c.type = QLatin1String(type);
    c.status = QStringLiteral("active");
    c.isGlobal = global;
    return c;
}

// A user's category with the same name in both languages, so the outcome cannot depend on which
// one is read.
TransactionCategory own(qint64 id, const QString& name, const char* type = "expense")
{
    return category(id, name, name, type);
}

// The name must exist in the global table, in its exact spelling, because the optional is
// dereferenced without a check.
CategoryVisual global(const char* name)
{
    return *globalCategoryVisual(QString::fromUtf8(name));
}

class CategoryVisualsTest : public testing::Test {
  protected:
    // A base address is needed because a relative photo path is completed with it, as the photo
    // test expects.
    void SetUp() override
    {
        pointAt(QStringLiteral("https://api.zelk.test"));
    }
};
} // namespace

TEST_F(CategoryVisualsTest, TableOfCategoriesAndDescriptions)
{
    // Expected looks are taken from the global table, so these cases check which entry is chosen
    // and not the icon values themselves. They also fix the precedence: a known global name wins
    // over a description that says "Netflix", and a description is used when the name yields
    // nothing.
    const struct {
        const char* name;
        std::optional<TransactionCategory> category;
        std::optional<QString> description;
        CategoryVisual expected;
    } cases[] = {
        {"meal vouchers before food", own(101, "Titres-restaurant"), std::nullopt, global("Meal Vouchers")},
        {"rent of an income is rental income", own(102, "Loyer", "income"), std::nullopt,
         global("Rental Income")},
        {"rent of an expense", own(103, "Loyer"), std::nullopt, global("Rent")},
        {"upper-case keyword", own(104, "JIRAMA"), std::nullopt, global("Water & Electricity")},
        {"accents are normalised", own(105, "Électricité"), std::nullopt, global("Electricity")},
        {"a keyword inside a name", own(106, "Plein d'essence"), std::nullopt, global("Transportation")},
        {"the description when the name says nothing", own(108, "Divers"), QStringLiteral("Taxi-be"),
         global("Transportation")},
        {"a brand in the name wins over keywords", own(109, "Netflix famille"), std::nullopt,
         global("Netflix Subscription")},
        {"a global category by its English name", category(1, "Alimentation", "Food", "expense", true),
         QStringLiteral("Netflix"), global("Food")},
        {"gift received looks like gifts", category(2, "Cadeau reçu", "Gift Received", "income", true),
         std::nullopt, global("Gifts & Donations")},
        {"a global category with an unknown name uses keywords",
         category(3, "Santé", "Medical", "expense", true), std::nullopt, global("Health")},
        {"description Uber", std::nullopt, QStringLiteral("Uber"), global("Transportation")},
        {"description Netflix", std::nullopt, QStringLiteral("  Netflix "), global("Netflix Subscription")},
        {"description Canal+ Afrique", std::nullopt, QStringLiteral("Canal+ Afrique"),
         global("Canal+ Subscription")},
        {"description Amazon Prime Video", std::nullopt, QStringLiteral("Amazon Prime Video"),
         global("Amazon Prime Subscription")},
        {"income keyword of a description", std::nullopt, QStringLiteral("Prime de fin d'année"),
         global("Bonus")},
        {"the French name is read first, as the record holds it", category(110, "Courses", "School supplies"),
         std::nullopt, global("Shopping")},
        {"nothing at all", std::nullopt, std::nullopt, defaultCategoryVisual()},
        {"a blank description", std::nullopt, QStringLiteral("   "), defaultCategoryVisual()},
    };
    for (const auto& c : cases) {
        const CategoryVisual visual = categoryVisualFor(c.category, c.description);
        EXPECT_EQ(visual.icon, c.expected.icon) << c.name;
        EXPECT_EQ(visual.color, c.expected.color) << c.name;
        EXPECT_EQ(visual.logoAsset, c.expected.logoAsset) << c.name;
        // Each case ends in a table entry or the default look, and neither of them has an initial.
        EXPECT_FALSE(visual.initial) << c.name;
    }
}

TEST_F(CategoryVisualsTest, KeywordsNeedWordBoundariesAndBrandsIgnoreSeparators)
{
    // A keyword must stand as a word of its own. This name matches none by merely containing one,
    // so the category falls back to its initial.
    EXPECT_EQ(categoryVisualFor(own(107, "Cafeteria")).initial, "C");
    // The hyphen and the capital do not stop the brand from being recognised, and the word after
    // it does no harm.
    const CategoryVisual indrive = categoryVisualFor(std::nullopt, QStringLiteral("in-Drive course"));
    EXPECT_EQ(indrive.icon, "local_taxi");
    // fromRgba reads the top byte as alpha, so the leading FF means fully opaque.
    EXPECT_EQ(indrive.color, QColor::fromRgba(0xFFA7E92F));
    EXPECT_EQ(indrive.logoAsset, ":/assets/subscription-logos/indrive.svg");
}

TEST_F(CategoryVisualsTest, GlobalTableLooksUp)
{
    EXPECT_EQ(global("Food").icon, "restaurant");
    EXPECT_EQ(global("Food").color, QColor::fromRgba(0xFFFF9500));
    // Outer blanks are trimmed but the case has to match: " Food " is found while "food" is not.
    EXPECT_EQ(globalCategoryVisual(QStringLiteral(" Food ")), global("Food"));
    EXPECT_FALSE(globalCategoryVisual(QStringLiteral("food")));
    EXPECT_FALSE(globalCategoryVisual(std::nullopt));
    // Two names lead to one and the same look, so an equal visual does not imply an equal name.
    EXPECT_EQ(global("Gift Received"), global("Gifts & Donations"));
    EXPECT_EQ(global("Spotify Subscription").logoAsset, ":/assets/subscription-logos/spotify.svg");
}

TEST_F(CategoryVisualsTest, InitialsAndTheirColours)
{
    // The last case has an empty French name, so the English one is used, trimmed and put in upper
    // case with its accent kept. Its colour 0 is a marker for "not compared" and not an expected
    // black.
    const struct {
        TransactionCategory category;
        const char* initial;
        QRgb color;
    } cases[] = {
        {own(201, "abc"), "A", 0xFF34C759},
        {own(202, "Zoé"), "Z", 0xFF0A84FF},
        {own(203, "Tontine"), "T", 0xFFFF6B00},
        {category(204, "", "  éclair  "), "É", 0},
    };
    for (const auto& c : cases) {
        const CategoryVisual visual = categoryVisualFor(c.category);
        EXPECT_EQ(visual.initial, QString::fromUtf8(c.initial));
        EXPECT_EQ(visual.icon, "category");
        if (c.color) {
            EXPECT_EQ(visual.color, QColor::fromRgba(c.color)) << c.initial;
        }
        EXPECT_EQ(visual.categoryId, c.category.id);
    }
    // With both names blank there is no letter to show, so the default look is used.
    const CategoryVisual empty = categoryVisualFor(category(205, "", " "));
    EXPECT_EQ(empty.icon, defaultCategoryVisual().icon);
    EXPECT_EQ(empty.color, defaultCategoryVisual().color);
    EXPECT_FALSE(empty.initial);
}

TEST_F(CategoryVisualsTest, PhotosFollowOverridesOnlyForCategoriesThatCarryTheirId)
{
    TransactionCategory mine = own(301, "Tontine");
    // The path is relative on purpose: the visual must hold the full address, built from the base
    // set in SetUp.
    mine.photoUrl = QStringLiteral("/uploads/categories/301.jpg");
    const CategoryVisual visual = categoryVisualFor(mine);
    EXPECT_EQ(visual.categoryId, 301);
    EXPECT_EQ(visual.photoUrl, "https://api.zelk.test/uploads/categories/301.jpg");
    // Without an override the tile simply shows the photo held by the visual.
    EXPECT_EQ(categoryTilePhotoUrl(visual), visual.photoUrl);

    int heard = 0;
    // The callback writes to the counter by reference. The counter is declared first and so
    // destroyed last, which keeps it valid as long as the subscription exists.
    Subscription listening =
        categoryPhotoOverrides().listen([&](const CategoryPhotoMap&, const CategoryPhotoMap&) { ++heard; });
    // An override without a value is not the same as no override: it hides the photo. The visual
    // was built before and still holds the old address, so the tile has to consult the overrides
    // when it is asked.
    setCategoryPhotoOverride(301, std::nullopt); // removed during this run
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(categoryTilePhotoUrl(visual));
    EXPECT_FALSE(categoryPhotoUrlFor(mine));
    EXPECT_FALSE(categoryVisualFor(mine).photoUrl);

    setCategoryPhotoOverride(301, QStringLiteral("https://cdn.zelk.test/301-v2.jpg"));
    EXPECT_EQ(categoryTilePhotoUrl(visual), "https://cdn.zelk.test/301-v2.jpg");

    // A global category without photo keeps the plain look, whatever happens to its id.
    const TransactionCategory food = category(302, "Alimentation", "Food", "expense", true);
    // The override is stored under id 302, but the visual of this category carries no id, so
    // nothing links the two.
    setCategoryPhotoOverride(302, QStringLiteral("https://cdn.zelk.test/302.jpg"));
    EXPECT_FALSE(categoryVisualFor(food).categoryId);
    EXPECT_FALSE(categoryTilePhotoUrl(categoryVisualFor(food)));
    // With a photo of its own it carries its id.
    TransactionCategory pictured = category(303, "Alimentation", "Food", "expense", true);
    pictured.photoUrl = QStringLiteral("https://cdn.zelk.test/303.jpg");
    EXPECT_EQ(categoryVisualFor(pictured).categoryId, 303);
    // Having a photo does not replace the look from the table; the icon stays there beside it.
    EXPECT_EQ(categoryVisualFor(pictured).icon, "restaurant");
    // A user's category without photo carries its id too, so a later photo shows.
    EXPECT_EQ(categoryVisualFor(own(304, "Divers")).categoryId, 304);
    EXPECT_FALSE(categoryVisualFor(own(304, "Divers")).photoUrl);
}
