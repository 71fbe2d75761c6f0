/*
 * Gives planned wallets their keys and names and makes changed copies of them. The controller
 * finds entries by key and sends displayName() to the server as the wallet's name.
 */
#include "features/guided_setup/models/setup_entry.h"

#include "features/guided_setup/setup_catalog.h"

QString SetupEntry::keyFor(const WalletCategory& category)
{
    return QStringLiteral("cat_%1").arg(category.id);
}

QString SetupEntry::displayName(const QString& lang) const
{
    // A custom name made only of spaces counts as none, so the type's name is used and not a blank
    // one.
    if (customName) {
        const QString trimmed = customName->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    const QString name = SetupCatalog::nameOf(category, lang);
    if (group != SetupGroup::savings)
        return name;
    const bool english = lang == u"en";
    if (SetupCatalog::isCash(category))
        return english ? QStringLiteral("Savings") : QStringLiteral("Épargne");
    return english ? name + QStringLiteral(" savings") : QStringLiteral("Épargne ") + name;
}

SetupEntry SetupEntry::copyWith(const Changes& changes) const
{
    SetupEntry next = *this;
    if (changes.category)
        next.category = *changes.category;
    if (changes.devise)
        next.devise = *changes.devise;
    if (changes.amountText)
        next.amountText = *changes.amountText;
    if (changes.customName)
        next.customName = changes.customName;
    if (changes.deviseChosen)
        next.deviseChosen = *changes.deviseChosen;
    if (changes.status)
        next.status = *changes.status;
    // The error is a bare pointer whose null means not given, so emptying it takes clearError. In
    // the same way an absent custom name means unchanged, and removing one takes clearCustomName.
    if (changes.error)
        next.error = changes.error;
    if (changes.walletId)
        next.walletId = changes.walletId;
    if (changes.submittedName)
        next.submittedName = changes.submittedName;
    if (changes.clearCustomName)
        next.customName.reset();
    if (changes.clearError)
        next.error = nullptr;
    return next;
}
