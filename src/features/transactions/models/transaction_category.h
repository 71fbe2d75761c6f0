#pragma once
// A category of expenses or incomes: a global one or the user's own.
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

class TransactionCategory {
  public:
    qint64 id = 0;
    QMap<QString, QString> value; // name per language code
    QString type;                 // "expense" or "income"
    std::optional<QString> code;
    QString status;
    std::optional<qint64> userId;
    bool isGlobal = true;
    std::optional<QString> photoUrl;

    // Throws JsonFormatError when a required key is missing or ill-typed.
    static TransactionCategory fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // The name in that language, else the English one, else the empty text.
    QString getName(const QString& languageCode) const;
    bool isExpense() const { return type == u"expense"; }
};
