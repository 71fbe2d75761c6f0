/*
 * Builds the JSON records a server would return for wallets, transactions and users, and
 * serialises them into response bytes. A test passes the ids, amounts, day or names it cares
 * about; the remaining fields are fixed, so records from separate calls fit together.
 */
#pragma once
// Records as the server sends them, for the home tests. Today is 14 March 2026
// in Antananarivo (UTC+3), the test clock's day.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace HomeSamples {
inline QJsonObject wallet(qint64 id, double balance, qint64 userId = 1)
{
    return {{"id", id},
            {"type", 1},
            {"name", QStringLiteral("W%1").arg(id)},
            {"dateCreation", "2025-01-01T00:00:00.000Z"},
            {"userId", userId},
            {"devise", "MGA"},
            {"montant", balance},
            {"status", "active"}};
}

// A row at 09:30 local on `day` of March 2026.
inline QJsonObject row(qint64 id, int day = 14, double montant = 2500, qint64 userId = 1)
{
    // The day is padded to two digits, so day 5 gives 2026-03-05T06:30:00.000Z. Month and time are
    // part of the text, so `day` must be a real day of March.
    return {{"id", id},
            {"userId", userId},
            {"typeId", 1},
            {"montant", montant},
            {"description", "Taxi"},
            {"dateTransaction", QStringLiteral("2026-03-%1T06:30:00.000Z").arg(day, 2, 10, QChar(u'0'))},
            {"dateCreation", QStringLiteral("2026-03-%1T06:30:00.000Z").arg(day, 2, 10, QChar(u'0'))},
            {"categorieId", 2},
            {"walletId", 3},
            {"files", QJsonArray()}};
}

inline QJsonObject user(qint64 id, const QString& firstName)
{
    return {{"id", id},
            {"mail", QStringLiteral("u%1@zelk.test").arg(id)},
            {"firstName", firstName},
            {"acceptTerms", true},
            {"createdAt", "2025-01-01T00:00:00.000Z"}};
}

// A value that is neither array nor object becomes {} because toObject() falls back to an empty
// object.
inline QByteArray text(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}
} // namespace HomeSamples
