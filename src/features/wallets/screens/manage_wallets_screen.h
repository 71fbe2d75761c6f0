#pragma once
// The wallets page: every wallet at once with the money available, saved and
// set aside for goals, and the actions on one wallet: its transactions, its
// details, editing, showing or hiding it on the home, interest on savings,
// deletion, and a new wallet. It keeps no list of its own: it shows the
// shared wallet list and changes it only through WalletsNotifier, so every
// other screen follows at once.
#include "core/providers/subscription.h"
#include "features/tutorial/models/tutorial_key_owner.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>

class DeskButton;
class DeskMenu;
class DeskPage;
class DeskPlainIconButton;
class DeskLabel;
class QVBoxLayout;
class Router;
class WalletService;
struct DeskMenuItem;

class ManageWalletsScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr qreal kMaxWidth = 1180;

    // `router` opens the transactions page of a wallet; none leaves rows inert.
    explicit ManageWalletsScreen(Router* router = nullptr, QWidget* parent = nullptr);
    ~ManageWalletsScreen() override;

    // Who may carry the wallets tour's keys (one page at a time).
    static TutorialKeyOwner& tourKeyOwner();
    bool ownsTourKeys() const { return m_ownsTourKeys; }

    // What is shown.
    DeskPage* page() const { return m_page; }
    DeskButton* addButton() const { return m_add; }
    QString subtitle() const;
    // Label and value of the four key figures, in order.
    QList<std::pair<QString, QString>> keyFigures() const { return m_figures; }
    bool showsEmptyText() const { return m_empty != nullptr; }
    QList<qint64> everydayRowIds() const { return m_everydayIds; }
    QList<qint64> savingsRowIds() const { return m_savingsIds; }
    // The row of a wallet; null when it is not shown.
    QWidget* rowFor(qint64 walletId) const { return m_rows.value(walletId); }
    // The texts of a row's cells: name, type, currency, reserved, balance.
    QStringList rowTexts(qint64 walletId) const;
    bool rowShowsHiddenMarker(qint64 walletId) const;
    DeskPlainIconButton* homeToggleFor(qint64 walletId) const;
    DeskMenu* actionsMenuFor(qint64 walletId) const;
    QList<DeskMenuItem> actionsFor(const Wallet& wallet);

    // The operations of the page.
    QCoro::Task<void> ensureWalletsLoaded();
    QCoro::Task<void> toggleWalletHome(Wallet wallet);
    QCoro::Task<void> addWallet();
    QCoro::Task<void> showWalletDetails(Wallet wallet);
    QCoro::Task<void> showEditWallet(Wallet wallet);
    QCoro::Task<void> deleteWalletIfPossible(Wallet wallet);
    QCoro::Task<void> addInterest(Wallet wallet);
    void openWalletTransactions(const Wallet& wallet);
    bool isDeleting(qint64 walletId) const { return m_deleting.contains(walletId); }
    // Whether a change of the wallet's place on home is under way.
    bool isTogglingHome(qint64 walletId) const { return m_togglingHome.contains(walletId); }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void render();
    QWidget* buildFigures(const QList<Wallet>& wallets, const QHash<qint64, double>& reserved);
    QWidget* buildTable(const QString& title, const QList<Wallet>& wallets,
                        const QHash<qint64, double>& reserved, bool everyday);
    QWidget* buildRow(const Wallet& wallet, double reserved);
    void message(const QString& text, bool error);
    bool isFrench() const;
    QString languageCode() const;

    QPointer<Router> m_router;
    std::shared_ptr<WalletService> m_service;
    bool m_ownsTourKeys = false;
    bool m_started = false;
    DeskPage* m_page;
    DeskButton* m_add;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_empty = nullptr;
    QList<std::pair<QString, QString>> m_figures;
    QList<qint64> m_everydayIds;
    QList<qint64> m_savingsIds;
    QHash<qint64, QWidget*> m_rows;
    QSet<qint64> m_deleting;
    QSet<qint64> m_togglingHome;
    Subscription m_walletsWatch;
    Subscription m_hideWatch;
    Subscription m_reservedWatch;
    Subscription m_languageWatch;
};
