/*
 * Checks the wording of the setup pages and the grouping of wallet types into the sections they
 * list. The text tests pass counts, flags and a language straight to the functions. The section
 * tests start from one loaded state over a shared catalogue of eight types, then vary the default
 * currency or the entries. Since results are compared as ordered ids, changing the catalogue's
 * order, ids or icons affects several expectations at once.
 */
#include "features/guided_setup/utils/setup_sections.h"
#include "features/guided_setup/utils/setup_texts.h"

#include <gtest/gtest.h>

namespace {
// Both languages get the same name, so section and search results here do not depend on the
// language.
WalletCategory type(qint64 id, const QString& name, const QString& icon)
{
    WalletCategory c;
    c.id = id;
    c.value = {{"fr", name}, {"en", name}};
    c.status = QStringLiteral("active");
    c.icon = icon;
    return c;
}

// The group is passed separately from the category because a type can be picked on a page other
// than its own, such as a bank under other accounts.
SetupEntry entryOf(const WalletCategory& category, SetupGroup group)
{
    SetupEntry e;
    e.key = SetupEntry::keyFor(category);
    e.group = group;
    e.category = category;
    e.devise = QStringLiteral("MGA");
    return e;
}

QList<qint64> ids(const QList<WalletCategory>& list)
{
    QList<qint64> result;
    for (const WalletCategory& c : list)
        result.append(c.id);
    return result;
}

const WalletCategory kCash = type(1, "Espèces", "cash");
const WalletCategory kMvola = type(2, "MVola", "mvola.png");
const WalletCategory kBni = type(3, "BNI", "bni.png");
const WalletCategory kBnp = type(4, "BNP Paribas", "bnp.png");
const WalletCategory kWise = type(5, "Wise", "wise.png");
const WalletCategory kRevolut = type(6, "Revolut", "revolut.png");
const WalletCategory kBinance = type(7, "Binance", "binance.png");
const WalletCategory kAirtel = type(8, "Airtel Money", "airtel.png");

// The state is marked as loaded and has no entries; the default currency is the only input that
// differs between callers, and it selects the region whose banks come first.
GuidedSetupState stateWith(const QString& devise)
{
    GuidedSetupState state;
    state.loading = false;
    state.categories = {kCash, kMvola, kBni, kBnp, kWise, kRevolut, kBinance, kAirtel};
    state.defaultDevise = devise;
    return state;
}
} // namespace

TEST(SetupTexts, PrimaryLabelsFollowCountsAndState)
{
    // Creating outranks failures, and failures outrank the count: with 3, true and true the label
    // is "Creating…", and without creating it is the retry label. A count of one uses the singular
    // and shows no number.
    const struct {
        int count;
        bool failures;
        bool creating;
        const char* lang;
        const char* expected;
    } recap[] = {
        {1, false, false, "fr", "Créer mon portefeuille"},
        {1, false, false, "en", "Create my wallet"},
        {5, false, false, "en", "Create my 5 wallets"},
        {3, false, false, "fr", "Créer mes 3 portefeuilles"},
        {3, true, false, "fr", "Réessayer"},
        {3, true, true, "en", "Creating…"},
        {2, false, true, "fr", "Création…"},
    };
    for (const auto& c : recap) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SetupTexts::recapPrimary(c.count, c.failures, c.creating, c.lang),
                  QString::fromUtf8(c.expected));
    }
    // With nothing selected there is no label at all, rather than one showing zero.
    EXPECT_EQ(SetupTexts::selectPrimary(0, "fr"), std::nullopt);
    EXPECT_EQ(SetupTexts::selectPrimary(2, "fr"), QStringLiteral("Continuer (2)"));
    EXPECT_EQ(SetupTexts::selectPrimary(1, "en"), QStringLiteral("Continue (1)"));
    // Each of the three lines after this one changes a single argument, and each change alone
    // removes the secondary action.
    EXPECT_EQ(SetupTexts::recapSecondary(true, false, 2, "fr"), QStringLiteral("Continuer sans eux"));
    EXPECT_EQ(SetupTexts::recapSecondary(true, false, 0, "fr"), std::nullopt);
    EXPECT_EQ(SetupTexts::recapSecondary(true, true, 2, "fr"), std::nullopt);
    EXPECT_EQ(SetupTexts::recapSecondary(false, false, 2, "fr"), std::nullopt);
    EXPECT_EQ(SetupTexts::createdProgress(2, 3, "fr"), QStringLiteral("2 sur 3 créés"));
    EXPECT_EQ(SetupTexts::createdProgress(2, 3, "en"), QStringLiteral("2 of 3 created"));
}

TEST(SetupTexts, SentencesNameTheWalletsAndTheUser)
{
    // A missing name and an empty one both give the greeting without a name.
    EXPECT_EQ(SetupTexts::greeting(std::nullopt, "fr"), QStringLiteral("Bonjour !"));
    EXPECT_EQ(SetupTexts::greeting(QString(), "en"), QStringLiteral("Hello!"));
    EXPECT_EQ(SetupTexts::greeting(QStringLiteral("Ana"), "fr"), QStringLiteral("Bonjour Ana !"));
    const SetupEntry bni = entryOf(kBni, SetupGroup::bank);
    EXPECT_EQ(SetupTexts::amountsQuestion(SetupGroup::bank, {bni}, "en"),
              QStringLiteral("And on your BNI account?"));
    // A second bank switches the question from the account's name to the general plural.
    EXPECT_EQ(SetupTexts::amountsQuestion(SetupGroup::bank, {bni, entryOf(kBnp, SetupGroup::bank)}, "fr"),
              QStringLiteral("Et sur vos comptes en banque ?"));
    EXPECT_EQ(SetupTexts::amountsQuestion(SetupGroup::mobileMoney, {entryOf(kMvola, SetupGroup::mobileMoney)},
                                          "fr"),
              QStringLiteral("Combien avez-vous sur MVola ?"));
    // The other group keeps the general wording even for a single entry, unlike banks and mobile
    // money.
    EXPECT_EQ(SetupTexts::amountsQuestion(SetupGroup::other, {entryOf(kWise, SetupGroup::other)}, "en"),
              QStringLiteral("How much is on these accounts?"));
    // The typed text is trimmed before it is quoted; with the flag false, the next call ignores
    // the text and returns the fixed title.
    EXPECT_EQ(SetupTexts::customTypeTitle(QStringLiteral(" zz "), true, "en"),
              QStringLiteral("Add \u201Czz\u201D"));
    EXPECT_EQ(SetupTexts::customTypeTitle(QStringLiteral("zz"), false, "fr"),
              QStringLiteral("Mon type n'est pas dans la liste"));
    EXPECT_EQ(SetupTexts::doneMessage(true, 1, "en"),
              QStringLiteral("Your wallet is ready. You'll find it on the home screen."));
    EXPECT_EQ(SetupTexts::doneMessage(false, 3, "fr"),
              QStringLiteral("Vos 3 portefeuilles sont créés. Je vous fais faire le tour de l'accueil ?"));
    // With no wallet created the message neither counts wallets nor offers the tour, although the
    // flag is the same as in the call before.
    EXPECT_EQ(SetupTexts::doneMessage(false, 0, "en"),
              QStringLiteral("You can add your accounts anytime from Profile → My wallets."));
}

TEST(SetupSections, BanksComeFromTheRegionOfTheDefaultCurrencyFirst)
{
    // Both countries have a section, and the currency decides which leads: MGA puts Madagascar
    // with BNI first, EUR puts France with BNP Paribas first.
    const QList<SetupSection> mga = SetupSections::sections(stateWith("MGA"), SetupGroup::bank, "fr");
    ASSERT_EQ(mga.size(), 2);
    EXPECT_EQ(mga.at(0).title, QStringLiteral("Madagascar"));
    EXPECT_EQ(ids(mga.at(0).categories), QList<qint64>{3});
    const QList<SetupSection> eur = SetupSections::sections(stateWith("EUR"), SetupGroup::bank, "fr");
    EXPECT_EQ(eur.at(0).title, QStringLiteral("France"));
    EXPECT_EQ(ids(eur.at(0).categories), QList<qint64>{4});

    const QList<SetupSection> mobile =
        SetupSections::sections(stateWith("MGA"), SetupGroup::mobileMoney, "fr");
    ASSERT_EQ(mobile.size(), 1);
    // A lone section needs no heading, so its title is absent rather than empty.
    EXPECT_EQ(mobile.at(0).title, std::nullopt);
    EXPECT_EQ(ids(mobile.at(0).categories), (QList<qint64>{2, 8}));

    const QList<SetupSection> others = SetupSections::sections(stateWith("MGA"), SetupGroup::other, "en");
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others.at(0).title, QStringLiteral("Neobanks and online accounts"));
    // Revolut precedes Wise although the catalogue lists them the other way round; the featured
    // order applies inside this section too.
    EXPECT_EQ(ids(others.at(0).categories), (QList<qint64>{6, 5}));
    EXPECT_EQ(ids(others.at(1).categories), QList<qint64>{7});
}

TEST(SetupSections, PicksFromElsewhereComeFirstAndSearchSkipsCashAndMobileMoney)
{
    GuidedSetupState state = stateWith("MGA");
    // A bank found by searching on the other-accounts page.
    state.entries = {entryOf(kBni, SetupGroup::other)};
    const QList<SetupSection> sections = SetupSections::sections(state, SetupGroup::other, "fr");
    // BNI is in neither section of this page, so its pick would be invisible; an extra section in
    // front brings the count from 2 to 3.
    const QList<SetupSection> picked = SetupSections::withPicked(sections, state, SetupGroup::other, "fr");
    ASSERT_EQ(picked.size(), 3);
    EXPECT_EQ(picked.at(0).title, QStringLiteral("Vos choix"));
    EXPECT_EQ(ids(picked.at(0).categories), QList<qint64>{3});
    // Wise already appears among the neobanks, so picking it adds no section and the type is not
    // listed twice.
    state.entries = {entryOf(kWise, SetupGroup::other)};
    EXPECT_EQ(SetupSections::withPicked(sections, state, SetupGroup::other, "fr").size(), 2);

    // Results keep the catalogue's order: BNI, BNP Paribas, Binance.
    EXPECT_EQ(ids(SetupSections::searchResults(state, QStringLiteral("b"))), (QList<qint64>{3, 4, 7}));
    // The name matches exactly, but mobile money is left out of the search.
    EXPECT_EQ(ids(SetupSections::searchResults(state, QStringLiteral("mvola"))), QList<qint64>{});
    EXPECT_EQ(ids(SetupSections::searchResults(state, QStringLiteral("zz"))), QList<qint64>{});
}

TEST(SetupSections, SavingsPlacesStartAtHomeThenFollowTheEntries)
{
    GuidedSetupState state = stateWith("MGA");
    state.entries = {entryOf(kMvola, SetupGroup::mobileMoney), entryOf(kBni, SetupGroup::bank),
                     entryOf(kWise, SetupGroup::other)};
    // Cash leads without having an entry of its own, and MVola is skipped although it has one; the
    // bank and the online account follow in entry order.
    EXPECT_EQ(ids(SetupSections::savingsPlaces(state)), (QList<qint64>{1, 3, 5}));
    SetupEntry savings = entryOf(kBinance, SetupGroup::savings);
    // The savings entry carries a fixed key in place of the one derived from its category, yet its
    // category is still offered as a place.
    savings.key = SetupEntry::kSavingsKey;
    state.entries.append(savings);
    EXPECT_EQ(ids(SetupSections::savingsPlaces(state)), (QList<qint64>{1, 3, 5, 7}));
}
