#pragma once
// A money-goal option, labelled per language code.
#include <QDateTime>
#include <QJsonObject>
#include <QMap>

struct GoalsMoney {
    qint64 id = 0;
    QMap<QString, QString> value; // language code ("fr", "en") -> label
    QDateTime dateCreation;
    QString status;

    static GoalsMoney fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const GoalsMoney&) const = default;
};

size_t qHash(const GoalsMoney& option, size_t seed = 0);
