/*
 * Builds JSON test records from complete defaults, so that a test spells out just the fields it
 * cares about. Budgets and their statuses go through one helper that lays the changes over the
 * default, while expenses take their varying values as parameters. Each call returns a new object,
 * so a test can alter its record without touching another's. Arrays of such records can then be
 * turned into bytes.
 */
#pragma once
// Budget records as the server sends them, for the budget tests: a field can
// be replaced, or removed by giving kAbsent (an object cannot hold an undefined value).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace BudgetSamples {
inline const QString kAbsent = QStringLiteral("<absent>");

// Works on its own copy and on top-level keys: a nested object is replaced whole, an unknown key
// is added. From id 9 and name "Courses", the changes id 10 and name kAbsent leave just id 10. A
// null is stored as null, which is not the same as removing the key.
inline QJsonObject with(QJsonObject json, const QJsonObject& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == QJsonValue(kAbsent))
            json.remove(it.key());
        else
            json.insert(it.key(), it.value());
    }
    return json;
}

// Budget 9 of user 1: 1000 on category 12, wallet 4, March 2026.
inline QJsonObject budget(const QJsonObject& changes = {})
{
    return with(QJsonObject{{"id", 9},
                            {"name", "Courses"},
                            {"userId", 1},
                            {"walletId", 4},
                            {"categoryId", 12},
                            {"montant", 1000},
                            {"periode", "monthly"},
                            {"dateDebut", "2026-03-01T00:00:00.000Z"},
                            {"dateFin", "2026-03-31T00:00:00.000Z"},
                            {"status", "active"},
                            {"alertePercentage", QJsonValue::Null},
                            {"dateCreation", "2026-02-20T08:00:00.000Z"}},
                changes);
}

// The figures fit the default budget: 70 percent of 1000 is 700, which leaves 300. They are not
// recomputed, so a budget with another montant needs matching changes here too.
inline QJsonObject status(const QJsonObject& budgetJson = budget(), const QJsonObject& changes = {})
{
    return with(QJsonObject{{"budget", budgetJson},
                            {"pourcentageUtilise", 70},
                            {"montantRestant", 300},
                            {"estEnAlerte", false},
                            {"estDepasse", false},
                            {"montantPrevu", 50},
                            {"nombrePrevus", 1}},
                changes);
}

// An expense of user 1 from wallet 1 ("Espèces", MGA) on category 1, as a budget's transactions list it.
inline QJsonObject expense(int id, const char* description, double amount, const char* date)
{
    // One date fills both date fields. walletId and the nested wallet's id have to agree, and the
    // wallet's montant stays 150000 whatever the amount.
    return QJsonObject{{"id", id},
                       {"userId", 1},
                       {"typeId", 1},
                       {"montant", amount},
                       {"description", description},
                       {"dateTransaction", date},
                       {"dateCreation", date},
                       {"categorieId", 1},
                       {"walletId", 1},
                       {"wallet", QJsonObject{{"id", 1},
                                              {"type", 1},
                                              {"name", "Espèces"},
                                              {"userId", 1},
                                              {"devise", "MGA"},
                                              {"montant", 150000},
                                              {"status", "active"},
                                              {"dateCreation", "2026-01-01T00:00:00.000Z"}}}};
}

// Compact UTF-8 without line breaks; an empty array gives "[]".
inline QByteArray text(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
} // namespace BudgetSamples
