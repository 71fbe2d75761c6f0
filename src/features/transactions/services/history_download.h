#pragma once
// One download of a user's whole history; every caller that asks for the same
// user's history while it runs waits for it and shares its answer.
#include "features/transactions/models/transaction.h"

#include <QList>
#include <QObject>
#include <exception>
#include <optional>

class HistoryDownload : public QObject {
    Q_OBJECT
  public:
    HistoryDownload(qint64 userId, quint64 session) : userId(userId), session(session) {}

    const qint64 userId;
    const quint64 session;
    bool done = false;
    QList<Transaction> rows;
    std::exception_ptr failure;

    void finish()
    {
        done = true;
        emit finished();
    }

  signals:
    void finished();
};
