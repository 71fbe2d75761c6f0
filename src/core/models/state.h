#pragma once
// A region of a country, from the server's reference list.
#include <QDateTime>
#include <QJsonObject>

struct State {
    qint64 id = 0;
    QString name;
    qint64 idCountry = 0;
    QDateTime dateCreation;
    QString status;

    static State fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const State&) const = default;
};

size_t qHash(const State& state, size_t seed = 0);
