#pragma once
// The live channel of the signed-in user's transactions: one Socket.IO client
// of the namespace "/transaction" for the whole process, joined to the user's
// room after every connect. Its events become three signals, delivered after
// the step that received them, never from inside it.
#include "core/network/user_room_channel.h"
#include "features/transactions/models/transaction.h"

class TransactionSocketService : public UserRoomChannel {
    Q_OBJECT
  public:
    // The one instance, created on first use; it lives as long as the process.
    static TransactionSocketService& instance();

  signals:
    void onTransactionCreated(const Transaction& transaction);
    void onTransactionUpdated(const Transaction& transaction);
    void onTransactionDeleted(qint64 transactionId);

  protected:
    void handleEvent(const QString& event, const QJsonArray& args) override;

  private:
    TransactionSocketService();
};
