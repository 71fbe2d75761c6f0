#pragma once
// One wallet at a glance: its type and name, the balance on a card in the
// brand's colours with the part set aside for goals, the type, currency and
// creation date, and the ways on: interest (savings wallets), the wallet's
// transactions and deletion. Each button closes the sheet with its action;
// the page that opened it carries the action out. The values are those of
// the moment it opened; only the hide-amounts switch is followed.
#include "core/providers/subscription.h"
#include "features/wallets/models/wallet.h"

#include <QWidget>

class QAbstractButton;
class DeskLabel;

class WalletDetailsSheet : public QWidget {
    Q_OBJECT
  public:
    enum class Action { addInterest = 1, viewTransactions = 2, remove = 3 };

    // The actions the opener can carry out; a button without one is not shown.
    struct Offered {
        bool interest;
        bool remove;
        bool transactions;
    };

    WalletDetailsSheet(Wallet wallet, double reserved, bool french, Offered offered = {true, true, true},
                       QWidget* parent = nullptr);

    QString balanceText() const;
    // The reserved line as shown; empty when nothing is reserved.
    QString reservedText() const;
    // Label and value of the three detail rows, in order.
    QList<std::pair<QString, QString>> detailRows() const { return m_rows; }
    QAbstractButton* interestButton() const { return m_interest; }
    QAbstractButton* transactionsButton() const { return m_transactions; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QWidget* balanceCard() const { return m_card; }

  private:
    void closeWith(Action action);
    void showAmounts(bool hidden);

    Wallet m_wallet;
    double m_reserved;
    bool m_french;
    bool m_hidden = false;
    QString m_symbol;
    QWidget* m_card = nullptr;
    DeskLabel* m_balance = nullptr;
    QWidget* m_reservedLine = nullptr;
    QString m_reservedText;
    QList<std::pair<QString, QString>> m_rows;
    QAbstractButton* m_interest = nullptr;
    QAbstractButton* m_transactions = nullptr;
    QAbstractButton* m_delete = nullptr;
    Subscription m_hideAmounts;
};
