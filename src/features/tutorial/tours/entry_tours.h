#pragma once
// The tours of the forms that create or change a transaction: expense
// ("add_expense"), income ("add_income"), transfer ("add_transfer") and the
// edit screen ("edit_transaction"). Each form names its fields with the keys
// of its holder; a tour built without a holder points at nothing.
#include "features/tutorial/models/tutorial_tour.h"

#include <QString>

// The fields of the expense ("expense") or income ("income") form:
// "tuto-" + prefix + "-amount", and so on.
struct EntryFormTutorialKeys {
    explicit EntryFormTutorialKeys(const QString& prefix);
    QString amount;
    QString templateLoader; // "-template"
    QString wallet;
    QString category;
    QString date;
    QString repeat;
    QString description;
    QString submit;
};

struct TransferTutorialKeys {
    QString amount = QStringLiteral("tuto-transfer-amount");
    QString type = QStringLiteral("tuto-transfer-type");
    QString wallets = QStringLiteral("tuto-transfer-wallets");
    QString fee = QStringLiteral("tuto-transfer-fee");
    QString date = QStringLiteral("tuto-transfer-date");
    QString repeat = QStringLiteral("tuto-transfer-repeat");
    QString submit = QStringLiteral("tuto-transfer-submit");
};

struct EditTransactionTutorialKeys {
    QString amount = QStringLiteral("tuto-edit-amount");
    QString walletType = QStringLiteral("tuto-edit-wallet-type");
    QString date = QStringLiteral("tuto-edit-date");
    QString submit = QStringLiteral("tuto-edit-submit");
};

TutorialTour addExpenseTour(const EntryFormTutorialKeys* keys = nullptr);
// Uses neither the template loader nor the note of its holder.
TutorialTour addIncomeTour(const EntryFormTutorialKeys* keys = nullptr);
TutorialTour addTransferTour(const TransferTutorialKeys* keys = nullptr);
TutorialTour editTransactionTour(const EditTransactionTutorialKeys* keys = nullptr);

// The area's tours in registry order: add_expense, add_income, add_transfer,
// transactions_list, search, edit_transaction, recurring. The screens look
// their tour up here by id, so each is built with the names its screen gives
// its controls.
QList<TutorialTour> transactionsTours();
