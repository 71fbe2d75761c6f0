/*
 * Lays out the navigation column and keeps it in step with the last SidebarState it was given.
 * setState() stores the snapshot, rebuilds the wallet rows if the list itself changed, then lets
 * refresh() rewrite the texts and selection of all rows. Which row is lit is worked out by
 * isSelected() from the state alone. A click leaves m_state untouched and only emits a signal, so
 * navigation reaches this widget again through setState().
 */
#include "app/desktop/sidebar.h"

#include "app/desktop/sidebar_item.h"
#include "core/localization/text_tables.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "ui/kit/desk_shortcuts.h"
#include "ui/kit/wallet_badge.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A section title ("Général", "Planifier", "Comptes").
class SectionHeader : public QWidget {
  public:
    // The height is 18 px of space above, 14 for the text and 4 below. paintEvent() insets the
    // text by the same 18 and 4, so the numbers must change together.
    explicit SectionHeader(const QString& key) : m_key(key) { setFixedHeight(18 + 4 + 14); }
    void setText(const QString& text)
    {
        m_text = text;
        update();
    }
    // Kept beside the translated text so that refresh() can translate it again after a language
    // change.
    QString key() const { return m_key; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(AppFonts::text(11, 700));
        p.setPen(AppTheme::isDark(this) ? whiteAt(0.45) : blackAt(0.42));
        p.drawText(rect().adjusted(10, 18, -10, -4), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

  private:
    QString m_key;
    QString m_text;
};

// How a fixed row looks, before translation. A null shortcut leaves the row without a hint.
struct EntryLook {
    const char* labelKey; // null: fixed label
    const char* icon;
    const char* selectedIcon;
    bool logo;
    const char* shortcut;
};

EntryLook lookOf(Sidebar::Entry entry)
{
    using E = Sidebar::Entry;
    switch (entry) {
    case E::Home:
        return {"home", "home", "home", false, "1"};
    case E::Transactions:
        return {"transactions_2", "receipt_long", "receipt_long", false, nullptr};
    case E::Insights:
        return {"insights", "insert_chart_outlined", "insert_chart", false, nullptr};
    case E::Assistant:
        // The icon names are empty because the row draws the logo in their place.
        return {"zelk_assistant", "", "", true, "2"};
    case E::Budgets:
        // A null key makes refresh() use the word "Budgets" in both languages.
        return {nullptr, "donut_large", "donut_large", false, "3"};
    case E::Goals:
        return {"goals", "outlined_flag", "flag", false, nullptr};
    case E::Subscriptions:
        return {"subscriptions", "autorenew", "autorenew", false, nullptr};
    case E::ManageWallets:
        return {"manage_wallets_2", "tune", "tune", false, nullptr};
    case E::Help:
        return {"help_and_tutorials", "help_outline", "help_outline", false, nullptr};
    case E::Wallet:
    case E::Profile:
        // These rows are not in m_items; refresh() fills them from the state without asking for a
        // look.
        break;
    }
    return {nullptr, "", "", false, nullptr};
}

// Returns an empty box and hands its layout back through `column`. The box owns the layout and has
// no parent yet, so the caller must place it.
QWidget* section(QVBoxLayout*& column)
{
    auto* box = new QWidget;
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return box;
}
} // namespace

QColor Sidebar::borderColor(bool dark)
{
    return dark ? blackAt(0.60) : blackAt(0.08);
}

QColor Sidebar::background(bool dark)
{
    return dark ? QColor(Qt::black) : QColor(Qt::white);
}

// Depends on its arguments alone. `walletId` matters only for Entry::Wallet, where it names the
// row being asked about.
bool Sidebar::isSelected(Entry entry, const SidebarState& s, int walletId)
{
    // The help center covers the area below it, whichever that is.
    if (s.helpShown)
        return entry == Entry::Help;
    const bool home = s.path == QStringLiteral("/");
    switch (entry) {
    case Entry::Home:
        // Slots 1, 3 and 4 light other rows; any other slot, such as 0 or 2, falls to Home.
        return home && s.slot != 1 && s.slot != 3 && s.slot != 4;
    case Entry::Transactions:
        // The plain list and a wallet's list share a path, and the wallet id tells them apart.
        // With walletId 7, Transactions is off and wallet 7's row is lit.
        return s.path == QStringLiteral("/transactions") && !s.walletId;
    case Entry::Insights:
        return s.path == QStringLiteral("/analytics");
    case Entry::Assistant:
        return home && s.slot == 1;
    case Entry::Budgets:
        return home && s.slot == 3 && s.segment == 0;
    case Entry::Goals:
        return home && s.slot == 3 && s.segment == 1;
    case Entry::Subscriptions:
        return home && s.slot == 3 && s.segment == 2;
    case Entry::Wallet:
        // An empty optional never equals an id, so the unfiltered list lights no wallet.
        return s.path == QStringLiteral("/transactions") && s.walletId == walletId;
    case Entry::ManageWallets:
        return s.path == QStringLiteral("/wallets");
    case Entry::Help:
        return false; // only while shown, above
    case Entry::Profile:
        return home && s.slot == 4;
    }
    return false;
}

Sidebar::Sidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    // The extra pixel on the right keeps the rows off the border line that paintEvent() draws
    // there.
    outer->setContentsMargins(10, 52, 10 + 1, 10);
    outer->setSpacing(0);

    QVBoxLayout* column = nullptr;
    QWidget* entries = section(column);
    // Copies the `column` pointer when it is created, so it must come after section() has set it.
    const auto header = [this, column](const char* key) {
        auto* h = new SectionHeader(QString::fromLatin1(key));
        m_headers.append(h);
        column->addWidget(h);
        return h;
    };
    header("general");
    addItem(column, Entry::Home, DeskTutorialKeys::navHome);
    addItem(column, Entry::Transactions, DeskTutorialKeys::navTransactions);
    addItem(column, Entry::Insights, DeskTutorialKeys::navInsights);
    addItem(column, Entry::Assistant, DeskTutorialKeys::navZelk);
    header("plan");
    addItem(column, Entry::Budgets, DeskTutorialKeys::navBudgets);
    addItem(column, Entry::Goals, DeskTutorialKeys::navGoals);
    addItem(column, Entry::Subscriptions, DeskTutorialKeys::navSubscriptions);

    QVBoxLayout* walletOuter = nullptr;
    m_walletSection = section(walletOuter);
    m_walletSection->setObjectName(QStringLiteral("sidebarWallets"));
    auto* accounts = new SectionHeader(QStringLiteral("accounts"));
    m_headers.append(accounts);
    walletOuter->addWidget(accounts);
    // Wallet rows get a layout of their own, so rebuildWallets() can append to it while the manage
    // row stays below them.
    m_walletColumn = new QVBoxLayout;
    m_walletColumn->setSpacing(0);
    walletOuter->addLayout(m_walletColumn);
    addItem(walletOuter, Entry::ManageWallets, DeskTutorialKeys::navWallets);
    column->addWidget(m_walletSection);
    column->addStretch(1);
    // Hidden until rebuildWallets() finds at least one wallet.
    m_walletSection->setVisible(false);

    // Only the entries scroll; help and the profile are added to the outer layout and stay in view
    // on a low window. The bars are hidden but the wheel still scrolls.
    auto* scroll = new QScrollArea;
    scroll->setWidget(entries);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the background painted by paintEvent() show through the scroll area and its content.
    scroll->setStyleSheet(QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:transparent;}"));
    outer->addWidget(scroll, 1);
    outer->addSpacing(6);
    addItem(outer, Entry::Help, DeskTutorialKeys::navHelp);
    outer->addSpacing(4);
    m_profile = new ProfileItem;
    m_profile->setObjectName(DeskTutorialKeys::navProfile);
    connect(m_profile, &QAbstractButton::clicked, this, [this] { emit openTab(4); });
    outer->addWidget(m_profile);

    // Comes last because it needs every row and m_profile. It shows the default state until
    // setState() is called.
    refresh();
}

// Creates a blank row and registers it in m_items, from where refresh() gives it its text. The
// numbers emitted on a click must match those isSelected() tests: Goals asks for planning section
// 1 and is lit at segment 1.
SidebarItem* Sidebar::addItem(QVBoxLayout* column, Entry entry, const QString& objectName)
{
    auto* item = new SidebarItem({});
    item->setObjectName(objectName);
    m_items.append({entry, item});
    column->addWidget(item);
    connect(item, &QAbstractButton::clicked, this, [this, entry] {
        switch (entry) {
        case Entry::Home:
            emit openTab(0);
            break;
        case Entry::Transactions:
            emit openPage(QStringLiteral("/transactions"));
            break;
        case Entry::Insights:
            emit openPage(QStringLiteral("/analytics"));
            break;
        case Entry::Assistant:
            emit openTab(1);
            break;
        case Entry::Budgets:
            emit openPlanning(0);
            break;
        case Entry::Goals:
            emit openPlanning(1);
            break;
        case Entry::Subscriptions:
            emit openPlanning(2);
            break;
        case Entry::ManageWallets:
            emit openPage(QStringLiteral("/wallets"));
            break;
        case Entry::Help:
            emit openHelp();
            break;
        case Entry::Wallet:
        // Wallet rows and the profile connect their own clicks, in rebuildWallets() and the
        // constructor.
        case Entry::Profile:
            break;
        }
    });
    return item;
}

void Sidebar::setState(const SidebarState& state)
{
    // Has to be worked out before m_state is overwritten. Wallets are compared by position, so a
    // new order counts as a change. The balance is left out: a new or masked amount only needs
    // refresh(), and the rows survive.
    const bool walletsChanged = [&] {
        if (state.wallets.size() != m_state.wallets.size())
            return true;
        for (int i = 0; i < state.wallets.size(); ++i) {
            const SidebarWallet& a = state.wallets[i];
            const SidebarWallet& b = m_state.wallets[i];
            if (a.id != b.id || a.name != b.name || a.iconName != b.iconName)
                return true;
        }
        return false;
    }();
    m_state = state;
    if (walletsChanged || m_walletItems.isEmpty())
        rebuildWallets();
    // Follows the rebuild because new wallet rows have neither text nor selection yet.
    refresh();
}

void Sidebar::rebuildWallets()
{
    // Deleting a row also takes it out of its layout. The list is cleared right after, so no
    // pointer to a deleted row remains.
    for (const auto& [id, item] : m_walletItems)
        delete item;
    m_walletItems.clear();
    for (const SidebarWallet& wallet : m_state.wallets) {
        auto* item = new SidebarItem({});
        item->setObjectName(QStringLiteral("sidebarWallet-%1").arg(wallet.id));
        // The badge is built from the name and icon once, which is why a change in either makes
        // setState() rebuild the rows.
        item->setLeading(new WalletBadge(wallet.name, wallet.iconName));
        // Copied because the click handler outlives the loop's reference to the wallet.
        const int id = wallet.id;
        connect(item, &QAbstractButton::clicked, this,
                [this, id] { emit openPage(QStringLiteral("/transactions?walletId=%1").arg(id)); });
        m_walletColumn->addWidget(item);
        m_walletItems.append({id, item});
    }
    m_walletSection->setVisible(!m_state.wallets.isEmpty());
}

void Sidebar::refresh()
{
    for (QWidget* w : m_headers) {
        // The cast holds because only SectionHeader objects are added to m_headers. The class is
        // local to this source, so the member list uses QWidget.
        auto* h = static_cast<SectionHeader*>(w);
        h->setText(zelkText(m_state.french, h->key()));
    }
    for (const auto& [entry, item] : m_items) {
        const EntryLook look = lookOf(entry);
        SidebarItemSpec spec;
        spec.label = look.labelKey ? zelkText(m_state.french, QString::fromLatin1(look.labelKey))
                                   : QStringLiteral("Budgets");
        spec.icon = QString::fromLatin1(look.icon);
        spec.selectedIcon = QString::fromLatin1(look.selectedIcon);
        spec.logo = look.logo;
        if (look.shortcut)
            spec.shortcut = deskShortcutLabel(QString::fromLatin1(look.shortcut));
        if (entry == Entry::Assistant)
            spec.badge = m_state.unreadAssistant;
        item->setSpec(spec);
        item->setSelected(isSelected(entry, m_state));
    }
    // Row i belongs to wallet i, since rebuildWallets() creates them in the same order.
    for (int i = 0; i < m_walletItems.size() && i < m_state.wallets.size(); ++i) {
        const SidebarWallet& wallet = m_state.wallets[i];
        SidebarItemSpec spec;
        spec.label = wallet.name;
        spec.trailing = wallet.balanceText;
        m_walletItems[i].second->setSpec(spec);
        m_walletItems[i].second->setSelected(isSelected(Entry::Wallet, m_state, wallet.id));
    }
    // A name that is empty or only spaces falls back to the translated profile label.
    const QString name = m_state.firstName.trimmed();
    m_profile->setTexts(name.isEmpty() ? zelkText(m_state.french, QStringLiteral("profile_2")) : name,
                        zelkText(m_state.french, QStringLiteral("profile_and_settings")));
    m_profile->setPhotoUrl(m_state.photoUrl);
    m_profile->setSelected(isSelected(Entry::Profile, m_state));
}

void Sidebar::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.fillRect(rect(), background(dark));
    p.fillRect(QRect(width() - 1, 0, 1, height()), borderColor(dark));
}
