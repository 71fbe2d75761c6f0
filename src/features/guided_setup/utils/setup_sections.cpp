/*
 * Derives the lists shown by the setup pages from the state and keeps nothing itself. `sections`
 * gives the fixed layout of a group, and `withPicked` takes that result and puts in front the
 * chosen types it lacks, so the two are called in that order. Types are compared by id throughout,
 * while their grouping comes from `SetupCatalog`.
 */
#include "features/guided_setup/utils/setup_sections.h"

#include "core/localization/text_tables.h"
#include "features/guided_setup/setup_catalog.h"

#include <QSet>

namespace {
bool containsId(const QList<WalletCategory>& list, qint64 id)
{
    return std::any_of(list.cbegin(), list.cend(), [id](const WalletCategory& c) { return c.id == id; });
}
} // namespace

bool SetupSection::operator==(const SetupSection& other) const
{
    // Compares titles and the ids in their order. A type whose name or icon changed under the same
    // id therefore still counts as equal.
    if (title != other.title || categories.size() != other.categories.size())
        return false;
    for (int i = 0; i < categories.size(); ++i)
        if (categories.at(i).id != other.categories.at(i).id)
            return false;
    return true;
}

QList<SetupSection> SetupSections::sections(const GuidedSetupState& state, SetupGroup group,
                                            const QString& lang)
{
    const bool french = lang != u"en";
    switch (group) {
    case SetupGroup::mobileMoney:
        return {{std::nullopt, state.mobileMoneyCategories()}};
    case SetupGroup::bank: {
        const SetupSection madagascar{QStringLiteral("Madagascar"), state.madagascarBanks()};
        const SetupSection france{QStringLiteral("France"), state.frenchBanks()};
        // Both regions are listed for any currency; only their order depends on it, and a currency
        // other than MGA puts France first.
        if (state.defaultDevise == u"MGA")
            return {madagascar, france};
        return {france, madagascar};
    }
    case SetupGroup::other: {
        const QList<WalletCategory> others = SetupCatalog::others(state.categories, lang);
        // `pick` takes one type per featured key. A second type with that key has another id, so
        // it falls into `rest` below, which keeps the name order from `others`.
        const QList<WalletCategory> featured = SetupCatalog::pick(others, SetupCatalog::kFeaturedOnlineKeys);
        QList<WalletCategory> rest;
        for (const WalletCategory& category : others)
            if (!containsId(featured, category.id))
                rest.append(category);
        return {{zelkText(french, QStringLiteral("neobanks_and_online_accounts")), featured},
                {zelkText(french, QStringLiteral("crypto_transfers_and_more")), rest}};
    }
    case SetupGroup::cash:
    case SetupGroup::savings:
        // These groups have no sections to choose from, so the result is an empty list.
        break;
    }
    return {};
}

QList<SetupSection> SetupSections::withPicked(const QList<SetupSection>& sections,
                                              const GuidedSetupState& state, SetupGroup group,
                                              const QString& lang)
{
    QSet<qint64> shown;
    for (const SetupSection& section : sections)
        for (const WalletCategory& category : section.categories)
            shown.insert(category.id);
    QList<WalletCategory> picked;
    // A type chosen through the search, or one missing from the fixed lists, would otherwise be
    // selected without being visible on the page.
    for (const SetupEntry& entry : state.entriesOf(group))
        if (!shown.contains(entry.category.id))
            picked.append(entry.category);
    // Without such types the list is returned as it came, so no empty "your picks" section
    // appears.
    if (picked.isEmpty())
        return sections;
    QList<SetupSection> result{{zelkText(lang != u"en", QStringLiteral("your_picks")), picked}};
    result.append(sections);
    return result;
}

QList<WalletCategory> SetupSections::searchResults(const GuidedSetupState& state, const QString& query)
{
    QList<WalletCategory> results;
    for (const WalletCategory& category : state.categories) {
        if (SetupCatalog::isCash(category) || SetupCatalog::isMobileMoney(category))
            continue;
        // An empty query matches everything, so it returns the whole pool.
        if (SetupCatalog::matches(category, query))
            results.append(category);
    }
    return results;
}

QList<WalletCategory> SetupSections::savingsPlaces(const GuidedSetupState& state)
{
    QList<WalletCategory> places;
    if (state.cashCategory())
        places.append(*state.cashCategory());
    // Mobile Money entries are left out here, and the savings entry is handled separately below.
    for (const SetupEntry& entry : state.entries)
        if (entry.group == SetupGroup::bank || entry.group == SetupGroup::other)
            places.append(entry.category);
    // Keeps the current choice in the list even after the bank or online entry it came from has
    // been removed.
    if (const std::optional<SetupEntry> savings = state.entry(SetupEntry::kSavingsKey);
        savings && !containsId(places, savings->category.id))
        places.append(savings->category);
    return places;
}
