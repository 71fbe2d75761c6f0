/*
 * Works out what the setup wizard needs from its answers: the next state, the list of pages, the
 * progress and lookups among the planned wallets. copyWith() leads from one state to the next and
 * drops the cached catalogue lists on the way. The page list is not cached but computed from the
 * state at each call, so adding or removing an entry can add or remove a page. Code that changes
 * entries must therefore see to it that the current step is still in the list.
 */
#include "features/guided_setup/models/guided_setup_state.h"

#include "features/guided_setup/setup_catalog.h"

#include <algorithm>

const QStringList GuidedSetupState::kFallbackDevises = {QStringLiteral("MGA"), QStringLiteral("EUR"),
                                                        QStringLiteral("USD")};

namespace {
// For a field that is itself optional, T is that optional type: a change holding none overwrites
// the field with none, while an absent change leaves it alone.
template <typename T> void take(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}
} // namespace

GuidedSetupState GuidedSetupState::copyWith(const Changes& changes) const
{
    GuidedSetupState next = *this;
    // The copy shares the cache pointer with this state, so without the reset new categories would
    // come with the lists of the old ones. This state keeps its own cache.
    next.m_derived.reset();
    take(next.loading, changes.loading);
    take(next.loadError, changes.loadError);
    // The user id, first name and region have a single optional layer, where none means unchanged.
    // They can be set or replaced here but not cleared.
    if (changes.userId)
        next.userId = changes.userId;
    if (changes.firstName)
        next.firstName = changes.firstName;
    take(next.categories, changes.categories);
    take(next.devises, changes.devises);
    take(next.ownedCategoryIds, changes.ownedCategoryIds);
    take(next.hasSavings, changes.hasSavings);
    take(next.existingWalletIds, changes.existingWalletIds);
    if (changes.region)
        next.region = changes.region;
    take(next.defaultDevise, changes.defaultDevise);
    take(next.step, changes.step);
    take(next.forward, changes.forward);
    take(next.entries, changes.entries);
    take(next.wantsSavings, changes.wantsSavings);
    take(next.creating, changes.creating);
    return next;
}

SetupRegion setupRegionOfCountry(const QString& countryCode)
{
    // The euro area, its French overseas parts and the states that use the euro.
    static const QSet<QString> kEuro{"AT", "BE", "CY", "DE", "EE", "ES", "FI", "FR", "GR", "HR", "IE",
                                     "IT", "LT", "LU", "LV", "MT", "NL", "PT", "SI", "SK", "RE", "YT",
                                     "GP", "MQ", "GF", "PM", "BL", "MF", "MC", "AD", "SM", "VA"};
    // Case and outer spaces do not matter: " fr " becomes "FR" and gives europe. An empty or
    // unlisted code gives other.
    const QString code = countryCode.trimmed().toUpper();
    if (code == u"MG")
        return SetupRegion::madagascar;
    return kEuro.contains(code) ? SetupRegion::europe : SetupRegion::other;
}

// The returned reference stays valid only while this state, or a plain copy sharing its cache,
// exists. Callers that change the state must copy what they need first.
const GuidedSetupState::Derived& GuidedSetupState::derived() const
{
    if (!m_derived) {
        Derived computed;
        computed.cash = SetupCatalog::cashCategory(categories);
        computed.mobileMoney = SetupCatalog::pick(categories, SetupCatalog::kMobileMoneyKeys);
        computed.madagascarBanks = SetupCatalog::pick(categories, SetupCatalog::kMadagascarBankKeys);
        computed.frenchBanks = SetupCatalog::pick(categories, SetupCatalog::kFrenchBankKeys);
        m_derived = std::make_shared<const Derived>(std::move(computed));
    }
    return *m_derived;
}

QList<SetupStep> GuidedSetupState::steps() const
{
    return steps(false);
}

QList<SetupStep> GuidedSetupState::steps(bool everyAmountsPage) const
{
    QList<SetupStep> list{SetupStep::intro};
    // While loading, the catalogue and the owned types are not known, so the cash and mobile money
    // pages are listed provisionally. The load may then take them out again.
    if (loading || (cashCategory() && !isOwned(*cashCategory())))
        list.append(SetupStep::cash);
    QList<SetupStep> mobile;
    if (loading || !mobileMoneyCategories().isEmpty()) {
        mobile.append(SetupStep::mobileMoney);
        if (everyAmountsPage || !entriesOf(SetupGroup::mobileMoney).isEmpty())
            mobile.append(SetupStep::mobileMoneyAmounts);
    }
    QList<SetupStep> banks{SetupStep::banks};
    if (everyAmountsPage || !entriesOf(SetupGroup::bank).isEmpty())
        banks.append(SetupStep::bankAmounts);
    if (mobileFirst())
        list << mobile << banks;
    else
        list << banks << mobile;
    list.append(SetupStep::others);
    if (everyAmountsPage || !entriesOf(SetupGroup::other).isEmpty())
        list.append(SetupStep::otherAmounts);
    if (!hasSavings)
        list.append(SetupStep::savings);
    list << SetupStep::recap << SetupStep::done;
    return list;
}

double GuidedSetupState::progress() const
{
    // The step is checked against the real pages first, as the longer list below would also accept
    // an amounts page that has no entry.
    if (!steps().contains(step))
        return 0;
    // Counted as if every amounts page were coming: a pick, which adds or
    // removes one, never moves the bar back.
    const QList<SetupStep> list = steps(true);
    const qsizetype n = list.size();
    const qsizetype i = list.indexOf(step);
    if (i < 0 || n < 3)
        return 0;
    // The divisor makes the recap, last but one, count as 1. With all 11 pages the recap is at
    // index 9 and 9/9 is 1, the page at index 4 gives 4/9, and the done page's 10/9 is clamped to
    // 1.
    return std::clamp(double(i) / double(n - 2), 0.0, 1.0);
}

// Keeps the order in which the entries were added, on which the controller relies when it takes
// the first bank as the default for savings.
QList<SetupEntry> GuidedSetupState::entriesOf(SetupGroup group) const
{
    QList<SetupEntry> found;
    for (const SetupEntry& candidate : entries) {
        if (candidate.group == group)
            found.append(candidate);
    }
    return found;
}

std::optional<SetupEntry> GuidedSetupState::entry(const QString& key) const
{
    for (const SetupEntry& candidate : entries) {
        if (candidate.key == key)
            return candidate;
    }
    return std::nullopt;
}

// A savings wallet on the same type does not count, since its entry has the key "savings" and not
// the type's own key.
bool GuidedSetupState::isSelected(const WalletCategory& category) const
{
    return entry(SetupCatalog::isCash(category) ? SetupEntry::kCashKey : SetupEntry::keyFor(category))
        .has_value();
}

int GuidedSetupState::createdCount() const
{
    return int(std::count_if(entries.cbegin(), entries.cend(),
                             [](const SetupEntry& e) { return e.status == SetupEntryStatus::created; }));
}

bool GuidedSetupState::hasFailures() const
{
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const SetupEntry& e) { return e.status == SetupEntryStatus::failed; });
}
