#pragma once
// The view around every route of the window. By the location shown it lays
// out the start-up placeholder ("/splash"), the entry layout (the route in a
// rounded panel beside the showcase) or the main layout (sidebar, toolbar,
// backdrop and the content column, with the keyboard shortcuts). It applies
// the desktop theme below it, keeps the window's appearance in step with the
// theme and publishes the DesktopLayout scope.
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class DesktopColumn;
class DesktopLayout;
class EntryShowcase;
class QShortcut;
class Router;
class RouterView;
class QStackedLayout;
class Sidebar;
class StartupShell;
class Toolbar;

class DesktopFrame : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Startup, Entry, Main };

    explicit DesktopFrame(QWidget* child, QWidget* parent = nullptr);
    ~DesktopFrame() override;

    static Mode modeFor(const QString& path);
    // clamp(0.4 × width, 420, 560)
    static int entryPanelWidth(int windowWidth);
    // The decimal "walletId" of the location's query, or none.
    static std::optional<int> walletIdOf(const QUrl& location);

    Mode mode() const { return m_mode; }
    QString path() const { return m_path; }
    std::optional<int> walletId() const { return m_walletId; }
    QWidget* child() const { return m_child; }
    DesktopLayout* layoutScope() const { return m_scope; }
    Sidebar* sidebar() const { return m_sidebar; }
    Toolbar* toolbar() const { return m_toolbar; }
    StartupShell* startupShell() const { return m_startupShell; }
    EntryShowcase* showcase() const { return m_showcase; }
    QList<QShortcut*> shortcuts() const { return m_shortcuts; }

    // The location now shown (path and query); re-lays out when the path or the wallet changed.
    void showLocation(const QUrl& location);

    // What the sidebar, the toolbar and the shortcuts do. All but the quick add
    // leave the pages shown: when one holds unsaved input, they ask first.
    void backToMain();
    void openPage(const QString& location);
    void openTab(int slot);
    void openPlanning(int section);
    void openHelp();
    void openQuickAdd();

  signals:
    // The new-operation chooser is asked for (the home dashboard opens it).
    void quickAddRequested();

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    RouterView* routerView() const;
    void followProviders();
    void refreshBars();
    void applyTheme();
    void applyMode(Mode mode);
    void buildMain();
    void buildEntry();
    void buildStartup();
    void placeEntryPanel();
    void installShortcuts();
    // Runs `navigation`, which leaves the pages shown, at once or once the user
    // agreed to lose what they hold unsaved; one question at a time.
    void leaveThen(std::function<void()> navigation);
    QCoro::Task<void> askThenLeave(std::function<void()> navigation);

    QWidget* m_child;
    DesktopLayout* m_scope;
    QStackedLayout* m_modes;
    Mode m_mode = Mode::Startup;
    bool m_modeApplied = false;
    QString m_path = QStringLiteral("/splash");
    std::optional<int> m_walletId;
    bool m_helpShown = false;

    QWidget* m_startupPage = nullptr;
    QWidget* m_startupSlot = nullptr;
    StartupShell* m_startupShell = nullptr;
    QWidget* m_entryPage = nullptr;
    EntryShowcase* m_showcase = nullptr;
    QWidget* m_entryPanel = nullptr;
    DesktopColumn* m_entryColumn = nullptr;
    QWidget* m_mainPage = nullptr;
    Sidebar* m_sidebar = nullptr;
    Toolbar* m_toolbar = nullptr;
    DesktopColumn* m_mainColumn = nullptr;
    QList<QShortcut*> m_shortcuts;

    std::shared_ptr<Router> m_router;
    int m_routeDepth = 0;
    std::vector<Subscription> m_subscriptions;
};
