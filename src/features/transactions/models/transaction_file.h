#pragma once
// An attachment stored on the server for a transaction.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class TransactionFile {
  public:
    qint64 id = 0;
    QString originalName;
    QString mimeType;
    qint64 size = 0;
    std::optional<QDateTime> dateCreation;

    // Throws JsonFormatError when "id" is not a number.
    static TransactionFile fromJson(const QJsonObject& json);
    // Nothing when the value is not a list; unreadable entries are skipped.
    static std::optional<QList<TransactionFile>> listFrom(const QJsonValue& value);
    QJsonObject toJson() const;

    bool isImage() const { return mimeType.toLower().startsWith(QLatin1String("image/")); }
};
