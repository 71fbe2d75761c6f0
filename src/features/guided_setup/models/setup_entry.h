#pragma once
// One wallet that the guided setup will create, and the families and states
// of such a planned wallet. Immutable; the controller replaces entries.
#include "features/wallets/models/wallet_category.h"

#include <exception>
#include <optional>

enum class SetupGroup { cash, mobileMoney, bank, other, savings };
enum class SetupEntryStatus { pending, creating, created, failed };

class SetupEntry {
  public:
    static inline const QString kCashKey = QStringLiteral("cash");
    static inline const QString kSavingsKey = QStringLiteral("savings");

    // "cash", "savings", or keyFor(category) for every other chosen type.
    QString key;
    SetupGroup group = SetupGroup::other;
    WalletCategory category;
    QString devise;
    QString amountText; // as typed, possibly empty
    std::optional<QString> customName;
    bool deviseChosen = false; // picked by hand: no longer follows the default currency
    SetupEntryStatus status = SetupEntryStatus::pending;
    std::exception_ptr error; // of the last failed attempt
    std::optional<qint64> walletId;
    // The name of the last creation attempt, to recognise a wallet that the
    // server created although its answer was lost.
    std::optional<QString> submittedName;

    // "cat_" and the type's id.
    static QString keyFor(const WalletCategory& category);

    // The wallet's name: the trimmed custom name, else the type's name; savings
    // wallets are named after their type ("Épargne BNI", "BNI savings", or
    // plain "Épargne"/"Savings" on the cash type). "en" gives English, any
    // other code French.
    QString displayName(const QString& lang) const;

    // Only the given fields change; the clear flags win over a given value.
    struct Changes {
        std::optional<WalletCategory> category{};
        std::optional<QString> devise{};
        std::optional<QString> amountText{};
        std::optional<QString> customName{};
        std::optional<bool> deviseChosen{};
        std::optional<SetupEntryStatus> status{};
        std::exception_ptr error{};
        std::optional<qint64> walletId{};
        std::optional<QString> submittedName{};
        bool clearCustomName = false;
        bool clearError = false;
    };
    SetupEntry copyWith(const Changes& changes) const;

    bool isLocked() const
    {
        return status == SetupEntryStatus::created || status == SetupEntryStatus::creating;
    }
};
