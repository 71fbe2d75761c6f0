#pragma once
// The user's whole transaction list as the analytics page holds it: the
// transactions core's memory copy at once when there is one, then a fresh
// fetch, and a new copy after every change of that list anywhere in the
// application. It owns no data and reports no error: a failed fetch keeps
// what the copy gave.
#include "features/transactions/models/transaction.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

class AnalyticsHistory : public QObject {
    Q_OBJECT
  public:
    explicit AnalyticsHistory(QObject* parent = nullptr);

    const QList<Transaction>& transactions() const { return m_transactions; }
    // True until the copy or the fetch gave rows, the fetch ended, or no user
    // could be found.
    bool isLoading() const { return m_loading; }

    // Finds the user (the stored id, else the first wallet's owner), takes the
    // memory copy, subscribes to its changes and fetches the list once. Started
    // once by the page, not awaited; safe when this object goes meanwhile.
    QCoro::Task<void> load();

  signals:
    void changed();

  private:
    void takeMemoryCopy(qint64 userId);
    void finishLoading();

    QList<Transaction> m_transactions;
    bool m_loading = true;
    bool m_subscribed = false;
};
