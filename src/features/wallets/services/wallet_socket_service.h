#pragma once
// The live channel of the signed-in user's wallets: one Socket.IO client of the
// namespace "/wallet" for the whole process, joined to the user's room after
// every connect. The server's creations, changes and deletions of wallets
// become three signals, delivered after the step that received them; a payload
// that does not read, or a wallet of another user, is dropped without a trace.
#include "core/network/user_room_channel.h"
#include "features/wallets/models/wallet.h"

class WalletSocketService : public UserRoomChannel {
    Q_OBJECT
  public:
    // The one instance, created on first use; it lives as long as the process.
    static WalletSocketService& instance();

  signals:
    void onWalletCreated(const Wallet& wallet);
    void onWalletUpdated(const Wallet& wallet);
    void onWalletDeleted(qint64 walletId);

  protected:
    void handleEvent(const QString& event, const QJsonArray& args) override;

  private:
    WalletSocketService();
};
