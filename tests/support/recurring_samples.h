#pragma once
// What the server sends around a recurring rule: a wallet of user 1 and a
// transaction type (1 expense, 2 income, 3 transfer).
#include <QJsonObject>

namespace RecurringSamples {
inline QJsonObject wallet(qint64 id, const QString& name, const QString& devise)
{
    return {{"id", id},    {"type", 1},        {"name", name}, {"dateCreation", "2025-01-01T00:00:00Z"},
            {"userId", 1}, {"devise", devise}, {"montant", 0}, {"status", "active"}};
}

inline QJsonObject type(qint64 id)
{
    static const char* const fr[] = {"", "Dépense", "Revenu", "Transfert"};
    static const char* const en[] = {"", "Expense", "Income", "Transfer"};
    return {{"id", id},
            {"value", QJsonObject{{"fr", QString::fromUtf8(fr[id])}, {"en", en[id]}}},
            {"is_transfer", id == 3},
            {"status", "active"},
            {"date_creation", "2025-01-01T00:00:00Z"}};
}
} // namespace RecurringSamples
