#pragma once
// Names of the desktop sidebar entries and toolbar controls that the desktop
// tours point at. The widgets carry them as object names, so a tour finds its
// target with findChild.
#include <QString>

struct DeskTutorialKeys {
    static inline const QString navHome = QStringLiteral("tuto-desk-nav-home");
    static inline const QString navTransactions = QStringLiteral("tuto-desk-nav-ops");
    static inline const QString navInsights = QStringLiteral("tuto-desk-nav-stats");
    static inline const QString navZelk = QStringLiteral("tuto-desk-nav-zelk");
    static inline const QString navBudgets = QStringLiteral("tuto-desk-nav-budgets");
    static inline const QString navGoals = QStringLiteral("tuto-desk-nav-goals");
    static inline const QString navSubscriptions = QStringLiteral("tuto-desk-nav-subs");
    static inline const QString navWallets = QStringLiteral("tuto-desk-nav-wallets");
    static inline const QString navHelp = QStringLiteral("tuto-desk-nav-help");
    static inline const QString navProfile = QStringLiteral("tuto-desk-nav-profile");
    static inline const QString toolbarSearch = QStringLiteral("tuto-desk-search");
    static inline const QString toolbarEye = QStringLiteral("tuto-desk-eye");
    static inline const QString toolbarBell = QStringLiteral("tuto-desk-bell");
    static inline const QString toolbarNew = QStringLiteral("tuto-desk-new");
    static inline const QString homeBalance = QStringLiteral("tuto-desk-home-balance");
    static inline const QString homeMonth = QStringLiteral("tuto-desk-home-month");
};
