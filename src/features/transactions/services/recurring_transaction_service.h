#pragma once
// The REST client of recurring operations: list, create, change, pause,
// resume and delete the user's repeat rules. No cache: callers reload through
// recurringTransactionsProvider. Any success status counts: a change gives the
// rule as the server answers it, or nothing when the answer has no body.
#include "features/transactions/models/recurrence_config.h"
#include "features/transactions/models/recurring_transaction.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <optional>

// The optional values of a new rule.
struct RecurringCreateOptions {
    std::optional<qint64> categorieId{};
    std::optional<qint64> walletReceiverId{};
    std::optional<double> fee{};
    std::optional<QString> transferType{}; // "internal" or "external" for transfers
};

class RecurringTransactionService {
  public:
    // Reads the server's base URL now.
    RecurringTransactionService();

    QCoro::Task<QList<RecurringTransaction>> getAll();

    // A rule whose first run is on the day of `start`, at its time of day. An
    // empty description is not sent.
    QCoro::Task<std::optional<RecurringTransaction>> create(std::optional<QString> description,
                                                            RecurrenceConfig rule, QDateTime start,
                                                            qint64 typeId, qint64 walletId, double montant,
                                                            RecurringCreateOptions options = {});
    // Sends `fields` as they are (the edit sheet sends the amount and the rule
    // without its start date).
    QCoro::Task<std::optional<RecurringTransaction>> update(qint64 id, QJsonObject fields);
    QCoro::Task<void> del(qint64 id);
    QCoro::Task<std::optional<RecurringTransaction>> pause(qint64 id);
    QCoro::Task<std::optional<RecurringTransaction>> resume(qint64 id);

  private:
    QUrl urlFor(const QString& path) const;

    QString m_baseUrl;
};
