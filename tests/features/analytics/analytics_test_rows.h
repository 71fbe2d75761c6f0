#pragma once
// Rows of a history as the analytics figures see them: an amount, a date, a
// kind (expense, income, transfer), a category name, a wallet and a currency.
#include "features/transactions/models/transaction.h"

#include <QTimeZone>

namespace analytics_test {
inline const QTimeZone kTana("Indian/Antananarivo");

enum class Kind { expense, income, transfer, internalTransfer, none };

inline QDateTime at(int year, int month, int day, int hour = 10, const QTimeZone& zone = kTana)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), zone);
}

struct Row {
    qint64 id = 1;
    double amount = 0;
    QDateTime when{};
    Kind kind = Kind::expense;
    QString category{};   // English name; none when empty (an income then has no flow)
    QString walletName{}; // no wallet when both are empty
    QString devise{};
    QString frenchCategory{};

    Transaction make() const
    {
        Transaction t;
        t.id = id;
        t.montant = amount;
        t.dateTransaction = when;
        TransactionType type;
        type.isTransfer = kind == Kind::transfer || kind == Kind::internalTransfer;
        t.type = type;
        if (kind == Kind::internalTransfer)
            t.isFeeInternal = true;
        // An uncategorised expense takes money out only as an external fee.
        if (kind == Kind::expense && category.isEmpty())
            t.isFeeExternal = true;
        if (!category.isEmpty() && !type.isTransfer) {
            TransactionCategory c;
            c.id = qHash(category) % 1000;
            c.value.insert(QStringLiteral("en"), category);
            if (!frenchCategory.isEmpty())
                c.value.insert(QStringLiteral("fr"), frenchCategory);
            c.type = kind == Kind::income ? QStringLiteral("income")
                     : kind == Kind::none ? QStringLiteral("other")
                                          : QStringLiteral("expense");
            t.categorie = c;
        }
        if (!walletName.isEmpty() || !devise.isEmpty()) {
            Wallet w;
            w.id = qHash(walletName + devise) % 1000;
            w.name = walletName;
            w.devise = devise;
            t.wallet = w;
        }
        return t;
    }
};

inline QList<Transaction> make(const std::vector<Row>& rows)
{
    QList<Transaction> result;
    for (const Row& row : rows)
        result.append(row.make());
    return result;
}
} // namespace analytics_test
