#pragma once
// A budget: an amount per category over one or more wallets and a period.
// It declares its own small wallet and category records, a summary of what
// the budget family of the server nests in a budget.
#include "features/budget/models/budget_periode.h"
#include "features/budget/models/budget_tracking.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <optional>

class Budget {
  public:
    // The budget's wallet; its currency is the budget's currency.
    class Wallet {
      public:
        qint64 id = 0;
        QString name;
        QString devise;

        static Wallet fromJson(const QJsonObject& json);
        QJsonObject toJson() const;
        bool operator==(const Wallet&) const = default;
    };

    class TransactionCategory {
      public:
        qint64 id = 0;
        QMap<QString, QString> value; // name per language code
        QString type;
        bool isGlobal = true;
        std::optional<QString> photoUrl;

        static TransactionCategory fromJson(const QJsonObject& json);
        QJsonObject toJson() const;
        bool operator==(const TransactionCategory&) const = default;
    };

    qint64 id = 0;
    QString name;
    qint64 userId = 0;
    qint64 walletId = 0; // the main wallet: the first one chosen
    QList<qint64> walletIds;
    qint64 categoryId = 0;
    double montant = 0;
    BudgetPeriode periode = BudgetPeriode::monthly;
    QDateTime dateDebut;
    QDateTime dateFin;
    QString status; // carried, never interpreted
    std::optional<qint64> alertePercentage;
    QDateTime dateCreation;
    std::optional<QDateTime> dateModification;
    std::optional<Wallet> wallet;
    std::optional<TransactionCategory> category;
    std::optional<QList<BudgetTracking>> budgetTracking;

    // Throws JsonFormatError on the first value that does not read.
    static Budget fromJson(const QJsonObject& json);
    // Every key, null where a value is absent.
    QJsonObject toJson() const;

    // The wallets the budget counts: walletIds, or walletId alone when that list is empty.
    QList<qint64> trackedWalletIds() const;

    bool operator==(const Budget&) const = default;
};
