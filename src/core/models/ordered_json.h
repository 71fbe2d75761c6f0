#pragma once
// JSON object text with its keys in the order they were added, for request
// bodies whose key order is part of the contract (QJsonObject sorts its keys).
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

class OrderedJsonObject {
  public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value);
    // A value that is already JSON text (a nested ordered object or array).
    OrderedJsonObject& addRaw(const QString& key, const QByteArray& json);
    QByteArray toJson() const;

  private:
    QByteArray m_text;
};

// "[a,b]" from JSON texts.
QByteArray orderedJsonArray(const QList<QByteArray>& elements);
