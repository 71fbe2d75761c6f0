#pragma once
// The whole state of the guided setup wizard. Immutable: the controller builds
// each next state with copyWith, which also drops the catalogue lists derived
// from `categories` (computed on first read, then kept with the state).
#include "features/guided_setup/models/setup_entry.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

enum class SetupRegion { madagascar, europe, other };
// The intro card of a country (its ISO code, as the sign-up's country list
// gives it): Madagascar, a country that pays in euros, or another one.
SetupRegion setupRegionOfCountry(const QString& countryCode);
enum class SetupStep {
    intro,
    cash,
    mobileMoney,
    mobileMoneyAmounts,
    banks,
    bankAmounts,
    others,
    otherAmounts,
    savings,
    recap,
    done
};

class GuidedSetupState {
  public:
    static const QStringList kFallbackDevises;

    bool loading = true;
    std::exception_ptr loadError;
    std::optional<qint64> userId;
    std::optional<QString> firstName; // first word of the stored first name
    QList<WalletCategory> categories;
    QStringList devises = kFallbackDevises;
    QSet<qint64> ownedCategoryIds; // types of active, non-savings wallets
    bool hasSavings = false;
    QSet<qint64> existingWalletIds; // every wallet the user had at load
    std::optional<SetupRegion> region;
    QString defaultDevise = QStringLiteral("MGA");
    SetupStep step = SetupStep::intro;
    bool forward = true;
    QList<SetupEntry> entries;
    std::optional<bool> wantsSavings;
    bool creating = false;

    // An absent field keeps its value; `loadError` and `wantsSavings` may also
    // be given as none, which clears them.
    struct Changes {
        std::optional<bool> loading{};
        std::optional<std::exception_ptr> loadError{};
        std::optional<qint64> userId{};
        std::optional<QString> firstName{};
        std::optional<QList<WalletCategory>> categories{};
        std::optional<QStringList> devises{};
        std::optional<QSet<qint64>> ownedCategoryIds{};
        std::optional<bool> hasSavings{};
        std::optional<QSet<qint64>> existingWalletIds{};
        std::optional<SetupRegion> region{};
        std::optional<QString> defaultDevise{};
        std::optional<SetupStep> step{};
        std::optional<bool> forward{};
        std::optional<QList<SetupEntry>> entries{};
        std::optional<std::optional<bool>> wantsSavings{};
        std::optional<bool> creating{};
    };
    GuidedSetupState copyWith(const Changes& changes) const;

    // The wizard's pages for the current answers, in order.
    QList<SetupStep> steps() const;
    bool mobileFirst() const { return defaultDevise == u"MGA"; }
    // From 0 on the first page to 1 on the recap (and done) page; picks
    // leave it where it is.
    double progress() const;
    QList<SetupEntry> entriesOf(SetupGroup group) const;
    std::optional<SetupEntry> entry(const QString& key) const;
    bool isOwned(const WalletCategory& category) const { return ownedCategoryIds.contains(category.id); }
    // The cash type is selected only through the "cash" entry.
    bool isSelected(const WalletCategory& category) const;
    int createdCount() const;
    bool hasFailures() const;

    const std::optional<WalletCategory>& cashCategory() const { return derived().cash; }
    const QList<WalletCategory>& mobileMoneyCategories() const { return derived().mobileMoney; }
    const QList<WalletCategory>& madagascarBanks() const { return derived().madagascarBanks; }
    const QList<WalletCategory>& frenchBanks() const { return derived().frenchBanks; }

  private:
    struct Derived {
        std::optional<WalletCategory> cash;
        QList<WalletCategory> mobileMoney;
        QList<WalletCategory> madagascarBanks;
        QList<WalletCategory> frenchBanks;
    };
    const Derived& derived() const;
    // With `everyAmountsPage`, each amounts page counts even before its pick.
    QList<SetupStep> steps(bool everyAmountsPage) const;
    mutable std::shared_ptr<const Derived> m_derived;
};
