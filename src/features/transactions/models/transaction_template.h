#pragma once
// A named set of values for a new expense or income, saved on the server and
// applied later to fill an entry form.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

class TransactionTemplate {
  public:
    QString id; // the server's id as text; a local template's is its creation time in ms
    QString name;
    qint64 typeId = 0;
    std::optional<QString> description;
    std::optional<double> montant;
    std::optional<qint64> categorieId;
    std::optional<qint64> walletId;
    std::optional<qint64> walletReceiverId;
    std::optional<double> fee;
    std::optional<QString> feeType;
    QDateTime dateCreation;
    std::optional<QDateTime> lastUsedAt;
    qint64 usageCount = 0;
    std::optional<QString> devise; // currency of the template's wallet, when the server nests it

    // camelCase keys first, then snake_case; a null value counts as absent.
    // Throws JsonFormatError when the id, name or type id is missing, or a
    // value has the wrong type. Without a creation date it is now.
    static TransactionTemplate fromJson(const QJsonObject& json);
    // Every field but the currency; the id as a number (0 when it is not a
    // decimal integer), absent values as null.
    QJsonObject toJson() const;

    // A new template made on this computer, before the server gives it an id.
    static TransactionTemplate create(const QString& name, qint64 typeId,
                                      const std::optional<QString>& description = std::nullopt,
                                      const std::optional<double>& montant = std::nullopt,
                                      const std::optional<qint64>& categorieId = std::nullopt);
};
