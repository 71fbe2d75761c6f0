#pragma once
// The tours of the wallet page ("wallets"), the add-wallet wizard
// ("add_wallet") and the analytics page ("analytics"). The guided setup has none.
#include "features/tutorial/models/tutorial_tour.h"

#include <QString>

// Carried by the one wallet page that holds the tour role.
struct WalletsTutorialKeys {
    static inline const QString cards = QStringLiteral("tuto-wallets-cards");
    static inline const QString list = QStringLiteral("tuto-wallets-list");
    static inline const QString add = QStringLiteral("tuto-wallets-add");
};

// Carried by the first live add-wallet wizard.
struct AddWalletTutorialKeys {
    static inline const QString progress = QStringLiteral("tuto-add-wallet-progress");
    static inline const QString amount = QStringLiteral("tuto-add-wallet-amount");
    static inline const QString currency = QStringLiteral("tuto-add-wallet-currency");
    static inline const QString name = QStringLiteral("tuto-add-wallet-name");
    static inline const QString next = QStringLiteral("tuto-add-wallet-next");
};

const TutorialTour& walletsTour();
const TutorialTour& addWalletTour();
const TutorialTour& analyticsTour();

QList<TutorialTour> walletsTours();
QList<TutorialTour> analyticsTours();
QList<TutorialTour> setupTours();
