#pragma once
// What the selection, search and savings pages list: the titled sections of a
// group, the user's picks put first, the search pool and the savings places.
#include "features/guided_setup/models/guided_setup_state.h"

#include <QList>
#include <optional>

struct SetupSection {
    std::optional<QString> title;
    QList<WalletCategory> categories;
    bool operator==(const SetupSection& other) const;
};

namespace SetupSections {
// Mobile Money: one untitled section; banks: Madagascar and France, the
// region of the default currency first; other: featured accounts, then the rest.
QList<SetupSection> sections(const GuidedSetupState& state, SetupGroup group, const QString& lang);
// A "your picks" section first for the group's chosen types that no section shows.
QList<SetupSection> withPicked(const QList<SetupSection>& sections, const GuidedSetupState& state,
                               SetupGroup group, const QString& lang);
// The types a search looks through: all but cash and Mobile Money, in catalogue order.
QList<WalletCategory> searchResults(const GuidedSetupState& state, const QString& query);
// Where savings can lie: cash, then the types of the bank and other entries,
// then the savings entry's own type when it is none of those.
QList<WalletCategory> savingsPlaces(const GuidedSetupState& state);
} // namespace SetupSections
