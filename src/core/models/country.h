#pragma once
// A country the user can choose, from the server's reference list.
#include <QDateTime>
#include <QJsonObject>

struct Country {
    qint64 id = 0;
    QString name;
    QString code;
    QDateTime dateCreation;
    QString status;

    static Country fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const Country&) const = default;
};

size_t qHash(const Country& country, size_t seed = 0);
