#pragma once
// The number of assistant messages the user has not read (the badge of the
// assistant tab), from the server and from the channel's count events; while
// the assistant's page is on screen and the application is not in the
// background, a count above zero is marked read on the server instead of shown. A count that cannot be
// read keeps the badge as it was and is recorded as an error.
#include "core/providers/provider_container.h"
#include "core/providers/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

class AskZelkService;
class AskZelkSocketService;

class UnreadZelkMessagesNotifier : public StateNotifier<int> {
  public:
    UnreadZelkMessagesNotifier(std::shared_ptr<AskZelkSocketService> socket,
                               std::shared_ptr<AskZelkService> service);
    ~UnreadZelkMessagesNotifier() override;

    // Never fails.
    QCoro::Task<void> loadUnreadCount();
    // Opens the channel so that count events arrive.
    void listenToUnreadCountUpdates();
    // Whether the assistant's page is the one shown (not merely its slot selected).
    void setZelkTabVisible(bool visible);
    // Never fails; one request at a time.
    QCoro::Task<void> markAsRead();

    // Whether the last count read failed (the badge then keeps its count).
    bool hasLoadError() const { return m_loadError; }
    // The application's state; fed from the application, and by tests.
    void setApplicationState(Qt::ApplicationState state);

  private:
    bool isZelkVisible() const;
    void applyCount(int count);

    std::shared_ptr<AskZelkSocketService> m_socket;
    std::shared_ptr<AskZelkService> m_service;
    QObject m_context;
    std::optional<Qt::ApplicationState> m_appState;
    bool m_tabVisible = false;
    bool m_marking = false;
    bool m_loadError = false;
    bool m_disposed = false;
};

// Rebuilt, at 0, whenever the channel's provider is invalidated.
extern const NotifierProvider<UnreadZelkMessagesNotifier> unreadZelkMessagesProvider;
