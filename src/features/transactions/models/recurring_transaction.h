#pragma once
// A repeat rule stored on the server (a recurring or planned operation), with
// the server's next run and its state: "active", "paused" or "ended".
#include "features/transactions/models/recurrence_config.h"
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_type.h"
#include "features/wallets/models/wallet.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <optional>

class RecurringTransaction {
  public:
    qint64 id = 0;
    double montant = 0;
    std::optional<QString> description;
    qint64 typeId = 0;
    std::optional<qint64> categorieId;
    qint64 walletId = 0;
    std::optional<qint64> walletReceiverId;
    std::optional<double> fee;
    std::optional<QString> transferType;
    QString frequency;
    int interval = 1;
    QList<int> daysOfWeek;
    std::optional<int> dayOfMonth;
    QString time;     // "HH:mm"
    QString timezone; // "+03:00"
    QDate startDate;  // the calendar day of the server's start instant in UTC
    std::optional<QDate> endDate;
    std::optional<QDateTime> nextRunAt; // local time
    std::optional<QDateTime> lastRunAt;
    int runCount = 0;
    QString status = QStringLiteral("active");
    std::optional<QString> pausedReason; // set when the server paused the rule itself
    std::optional<TransactionType> type;
    std::optional<TransactionCategory> categorie;
    std::optional<Wallet> wallet;
    std::optional<Wallet> walletReceiver;

    // camelCase keys only. Throws JsonFormatError when a required key is
    // missing or any key has the wrong type.
    static RecurringTransaction fromJson(const QJsonObject& json);

    bool isActive() const { return status == u"active"; }
    bool isPaused() const { return status == u"paused"; }
    bool isEnded() const { return status == u"ended"; }
    // The rule as a value; throws JsonFormatError for an unknown frequency.
    RecurrenceConfig recurrence() const;
    // "transfer", "income" or "expense", from the type.
    QString kind() const;
};

// The planned operations among `rules`: active one-time rules with a next run,
// soonest first.
QList<RecurringTransaction> plannedTransactions(const QList<RecurringTransaction>& rules);
