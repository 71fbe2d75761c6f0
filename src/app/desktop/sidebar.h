#pragma once
// The window's navigation down the left edge: the main areas, the planning
// sections, the user's wallets, help and the profile, each selected from the
// location shown and the main navigation's slot. It only asks the frame to
// navigate (its signals); it never navigates itself.
#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class SidebarItem;
class ProfileItem;

struct SidebarWallet {
    int id = 0;
    QString name;
    QString iconName;    // the wallet type's icon name, may be empty
    QString balanceText; // formatted balance, or the mask while amounts are hidden
};

struct SidebarState {
    QString path = QStringLiteral("/");
    std::optional<int> walletId;
    bool helpShown = false; // the help center is the page on top
    int slot = 0;    // selected slot of the main navigation
    int segment = 0; // planning segment: 0 budgets, 1 goals, 2 subscriptions
    int unreadAssistant = 0;
    QList<SidebarWallet> wallets; // the wallets shown, hidden ones already left out
    QString firstName;
    std::optional<QString> photoUrl; // the user's photo, as an address to fetch
    bool french = true;
};

class Sidebar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 232;
    static QColor borderColor(bool dark);
    static QColor background(bool dark);

    enum class Entry {
        Home,
        Transactions,
        Insights,
        Assistant,
        Budgets,
        Goals,
        Subscriptions,
        Wallet,
        ManageWallets,
        Help,
        Profile
    };
    static bool isSelected(Entry entry, const SidebarState& state, int walletId = 0);

    explicit Sidebar(QWidget* parent = nullptr);
    void setState(const SidebarState& state);
    const SidebarState& state() const { return m_state; }

  signals:
    void openTab(int slot);
    void openPage(const QString& location);
    void openPlanning(int section);
    void openHelp();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SidebarItem* addItem(QVBoxLayout* column, Entry entry, const QString& objectName);
    void rebuildWallets();
    void refresh();

    SidebarState m_state;
    QList<QPair<Entry, SidebarItem*>> m_items;
    QList<QWidget*> m_headers;
    QWidget* m_walletSection;
    QVBoxLayout* m_walletColumn;
    QList<QPair<int, SidebarItem*>> m_walletItems;
    ProfileItem* m_profile;
};
