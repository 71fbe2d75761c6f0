/*
 * Checks the wizard's state as a plain value, with no controller, network or event loop involved.
 * A case builds a GuidedSetupState, derives variants from it with copyWith and reads what is
 * computed from them: the page list, the progress, the selection, the cash type and the banks. The
 * page list matters most, because the answers and the catalogue reshape it and the progress has to
 * stay steady while they do. SetupEntry is checked the same way for its copies and its display
 * names.
 */
#include "core/utils/app_exception.h"
#include "features/guided_setup/models/guided_setup_state.h"

#include <gtest/gtest.h>

namespace {
// The same name goes in for both languages, so a display name that changes with the language can
// only owe it to the wording around the type's name.
WalletCategory type(qint64 id, const QString& name, const QString& icon)
{
    WalletCategory category;
    category.id = id;
    category.value = {{QStringLiteral("fr"), name}, {QStringLiteral("en"), name}};
    category.icon = icon;
    return category;
}

// Key and group are set independently, so a case can file the cash type under another group. The
// currency is MGA even when the state's default is EUR.
SetupEntry entry(const QString& key, SetupGroup group, const WalletCategory& category)
{
    SetupEntry e;
    e.key = key;
    e.group = group;
    e.category = category;
    e.devise = QStringLiteral("MGA");
    return e;
}

const WalletCategory kCash = type(1, QStringLiteral("Espèces"), QStringLiteral("cash"));
const WalletCategory kMvola = type(2, QStringLiteral("MVola"), QStringLiteral("mvola.png"));
const WalletCategory kBni = type(3, QStringLiteral("BNI"), QStringLiteral("bni.png"));
const WalletCategory kWise = type(4, QStringLiteral("Wise"), QStringLiteral("wise"));

using S = SetupStep;
} // namespace

TEST(GuidedSetupState, StepsFollowTheAnswersAndTheCatalogue)
{
    GuidedSetupState loading;
    // An empty catalogue hides nothing while loading: cash and Mobile Money are listed although no
    // type backs them yet.
    EXPECT_EQ(loading.steps(), (QList<S>{S::intro, S::cash, S::mobileMoney, S::banks, S::others, S::savings,
                                         S::recap, S::done}));

    // A EUR default puts banks ahead of Mobile Money, and the one bank picked inserts bankAmounts
    // right after banks. The other groups have no pick, so they get no amounts page.
    GuidedSetupState euro =
        loading.copyWith({.loading = false,
                          .categories = QList<WalletCategory>{kCash, kMvola, kBni, kWise},
                          .defaultDevise = QStringLiteral("EUR"),
                          .entries = QList<SetupEntry>{entry("cat_3", SetupGroup::bank, kBni)}});
    EXPECT_EQ(euro.steps(), (QList<S>{S::intro, S::cash, S::banks, S::bankAmounts, S::mobileMoney, S::others,
                                      S::savings, S::recap, S::done}));

    // Cash owned, no Mobile Money in the catalogue, a savings wallet already: the shortest list.
    GuidedSetupState shortest = euro.copyWith({.categories = QList<WalletCategory>{kCash, kBni},
                                               .ownedCategoryIds = QSet<qint64>{1},
                                               .hasSavings = true,
                                               .entries = QList<SetupEntry>{}});
    EXPECT_EQ(shortest.steps(), (QList<S>{S::intro, S::banks, S::others, S::recap, S::done}));
}

TEST(GuidedSetupState, ProgressRunsFromIntroToRecap)
{
    // 8 pages while loading, 11 counting the amounts pages that picks would add.
    GuidedSetupState state;
    // The amounts page of Mobile Money counts even with nothing picked, so banks is at index 4 and
    // recap at index 9, hence 4/9. done stays at 1 instead of passing it, and bankAmounts gives 0
    // because it is not among the current steps.
    const struct {
        S step;
        double progress;
    } cases[] = {{S::intro, 0}, {S::banks, 4.0 / 9}, {S::recap, 1}, {S::done, 1}, {S::bankAmounts, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(state.copyWith({.step = c.step}).progress(), c.progress) << int(c.step);
}

TEST(GuidedSetupState, TheSignUpCountryGivesTheIntroRegion)
{
    // Case does not matter in the code, RE counts as Europe like FR, and an empty code falls into
    // other along with the countries outside both regions.
    const struct {
        const char* code;
        SetupRegion region;
    } cases[] = {{"MG", SetupRegion::madagascar}, {"mg", SetupRegion::madagascar},
                 {"FR", SetupRegion::europe},     {"RE", SetupRegion::europe},
                 {"DE", SetupRegion::europe},     {"SN", SetupRegion::other},
                 {"CA", SetupRegion::other},      {"", SetupRegion::other}};
    for (const auto& c : cases)
        EXPECT_EQ(setupRegionOfCountry(QString::fromLatin1(c.code)), c.region) << c.code;
}

TEST(GuidedSetupState, APickNeverMovesTheProgressBack)
{
    GuidedSetupState banks =
        GuidedSetupState().copyWith({.loading = false,
                                     .categories = QList<WalletCategory>{kCash, kMvola, kBni},
                                     .defaultDevise = QStringLiteral("MGA"),
                                     .step = S::banks});
    const double before = banks.progress();
    EXPECT_GT(before, 0);
    // Picking a bank adds its amounts page after this one; dropping it removes it.
    const GuidedSetupState picked =
        banks.copyWith({.entries = QList<SetupEntry>{entry("cat_3", SetupGroup::bank, kBni)}});
    // Without this page in the list the comparison below would prove nothing, as the pick would
    // have changed no step.
    ASSERT_TRUE(picked.steps().contains(S::bankAmounts));
    EXPECT_DOUBLE_EQ(picked.progress(), before);
    EXPECT_DOUBLE_EQ(picked.copyWith({.entries = QList<SetupEntry>{}}).progress(), before);
    // Going on still moves it forward.
    EXPECT_GT(picked.copyWith({.step = S::bankAmounts}).progress(), before);
}

TEST(GuidedSetupState, DisplayNamesOfSavingsAndCustomNames)
{
    SetupEntry bank = entry("cat_3", SetupGroup::bank, kBni);
    // A custom name of spaces only counts as none, so the type's name shows; any other is trimmed
    // before display.
    bank.customName = QStringLiteral("   ");
    EXPECT_EQ(bank.displayName("fr"), "BNI");
    bank.customName = QStringLiteral(" Mon compte ");
    EXPECT_EQ(bank.displayName("en"), "Mon compte");

    // Savings held on the cash type drop the type's name and read just "Épargne" or "Savings". On
    // another type the name is added, after the word in French and before it in English; "mg"
    // takes the French form.
    const SetupEntry onCash = entry("savings", SetupGroup::savings, kCash);
    EXPECT_EQ(onCash.displayName("fr"), "Épargne");
    EXPECT_EQ(onCash.displayName("en"), "Savings");
    const SetupEntry onBank = entry("savings", SetupGroup::savings, kBni);
    EXPECT_EQ(onBank.displayName("fr"), "Épargne BNI");
    EXPECT_EQ(onBank.displayName("mg"), "Épargne BNI");
    EXPECT_EQ(onBank.displayName("en"), "BNI savings");
}

TEST(GuidedSetupState, CashIsSelectedOnlyThroughTheCashEntry)
{
    GuidedSetupState state =
        GuidedSetupState().copyWith({.categories = QList<WalletCategory>{kCash},
                                     .entries = QList<SetupEntry>{entry("cat_1", SetupGroup::other, kCash)}});
    // The type is the same in both halves: filed as cat_1 under other it leaves the cash page
    // unselected, and only the cash entry selects it.
    EXPECT_FALSE(state.isSelected(kCash));
    state = state.copyWith({.entries = QList<SetupEntry>{entry("cash", SetupGroup::cash, kCash)}});
    EXPECT_TRUE(state.isSelected(kCash));
}

TEST(GuidedSetupState, CopiesClearOnlyWhatTheyAreAskedTo)
{
    const auto error = std::make_exception_ptr(AppException(QStringLiteral("boom")));
    SetupEntry failed = entry("cat_3", SetupGroup::bank, kBni);
    failed.customName = QStringLiteral("Perso");
    // When a copy is given both a new value and the matching clear flag, the flag wins and the
    // field ends up empty.
    EXPECT_FALSE(failed.copyWith({.error = error, .clearError = true}).error);
    EXPECT_FALSE(failed.copyWith({.customName = QStringLiteral("x"), .clearCustomName = true}).customName);
    EXPECT_EQ(failed.copyWith({.amountText = QStringLiteral("5")}).customName, QStringLiteral("Perso"));

    GuidedSetupState state =
        GuidedSetupState().copyWith({.loadError = error, .wantsSavings = std::optional<bool>(true)});
    EXPECT_TRUE(state.copyWith({.step = S::cash}).loadError);
    EXPECT_EQ(state.copyWith({}).wantsSavings, std::optional<bool>(true));
    // The state has no clear flag here: leaving a field out keeps it, while passing an empty value
    // explicitly clears it. That keeps "not answered" apart from "not mentioned" for wantsSavings.
    EXPECT_FALSE(state.copyWith({.loadError = std::exception_ptr()}).loadError);
    EXPECT_FALSE(state.copyWith({.wantsSavings = std::optional<bool>()}).wantsSavings.has_value());

    // Derived lists belong to the copy's own catalogue.
    GuidedSetupState withCash = state.copyWith({.categories = QList<WalletCategory>{kCash}});
    // Reading the cash type first matters: if a computed list were carried into the copy, the
    // BNI-only catalogue below would still report cash.
    EXPECT_TRUE(withCash.cashCategory().has_value());
    EXPECT_FALSE(withCash.copyWith({.categories = QList<WalletCategory>{kBni}}).cashCategory().has_value());
    EXPECT_EQ(withCash.copyWith({.categories = QList<WalletCategory>{kBni}}).madagascarBanks().size(), 1);
}
