#pragma once
// A location the user saved on the server. Transactions embed one: a place
// that does not read leaves the transaction without a place.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class Place {
  public:
    qint64 id = 0;
    std::optional<qint64> userId;
    QString name;
    std::optional<QString> address;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> osmId;
    std::optional<qint64> categoryId;
    qint64 useCount = 0;
    std::optional<QDateTime> lastUsedAt;
    std::optional<QDateTime> dateCreation;
    std::optional<double> distance;

    // Throws JsonFormatError when the id does not read.
    static Place fromJson(const QJsonObject& json);
    // A place when the value is an object that reads as one, else nothing.
    static std::optional<Place> tryParse(const QJsonValue& value);
    // The entries that read of a list of places; absent or null gives none.
    // Anything else than a list, or a list none of whose entries reads, fails
    // with JsonFormatError.
    static QList<Place> listFromJson(const QJsonValue& value);
    // Every key always present; dates in UTC; the distance is not written.
    QJsonObject toJson() const;
};
