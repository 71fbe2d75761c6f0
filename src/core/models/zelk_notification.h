#pragma once
// One notification that the server keeps for a user (alerts, tips, summaries),
// with its French and English texts. Only the camelCase keys are read; a
// missing required field or a value of the wrong kind fails the whole read.
#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <optional>

struct ZelkNotification {
    qint64 id = 0;
    qint64 userId = 0;
    // The kind, in the vocabulary of push types ("budget_alert", "daily_tip"...).
    QString type;
    QString titleEn;
    QString titleFr;
    QString messageEn;
    QString messageFr;
    // An in-app path.
    std::optional<QString> actionUrl;
    bool isRead = false;
    std::optional<QDateTime> readAt;
    QDateTime dateCreation;

    // Throws JsonFormatError. Ids may be real numbers: they are cut to their integer part.
    static ZelkNotification fromJson(const QJsonObject& json);
    // The same eleven keys, moments as ISO 8601 text, absent values as null.
    QJsonObject toJson() const;
    QString toString() const;

    ZelkNotification markedRead() const;

    bool operator==(const ZelkNotification& other) const;
};

size_t qHash(const ZelkNotification& notification, size_t seed = 0);
