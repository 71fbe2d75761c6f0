#pragma once
// The assistant tab: the conversation with Zelk, paged in from the server as
// the user scrolls up, the typing indicator, the input with its send and recap
// buttons, quick replies under the newest answer and, on wide windows, a side
// panel of suggested questions. It lives for the whole session; while another
// tab is shown it shows nothing and follows nothing.
#include "core/providers/subscription.h"
#include "features/ask_zelk/models/zelk_message.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class DeskLabel;
class MessageBubble;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

class AskZelkScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSidePanelWidth = 1100;
    static constexpr int kPageSize = 30;
    static constexpr int kTimeRefreshMs = 30000;

    explicit AskZelkScreen(QWidget* parent = nullptr);
    ~AskZelkScreen() override;

    // Seams for tests and the tab shell.
    QPlainTextEdit* input() const { return m_input; }
    QToolButton* sendButton() const { return m_send; }
    QPushButton* recapButton() const { return m_recap; }
    QScrollArea* messageList() const { return m_scroll; }
    QWidget* sidePanel() const { return m_side; }
    QList<MessageBubble*> bubbles() const;
    // "list", "skeleton" or "welcome".
    QString areaShown() const;
    bool isLoadingOlder() const { return m_loadingOlder; }
    bool hasMore() const { return m_hasMore; }
    QStringList quickReplyLabels() const;
    QStringList dateSeparators() const;

    void sendMessage();
    void sendSuggestion(const QString& question);
    void openRecapMenu();
    void requestRecap(QJsonObject request);
    void showDeleteDialog(const ZelkMessage& message);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct QuickReply {
        QString name;
        QString label;
        QString icon;
        std::function<void()> onTap;
    };

    bool isShown() const;
    bool isFrench() const;
    bool conversationLoaded() const;
    std::optional<qint64> conversationId() const;
    void render();
    void renderMessages();
    void renderWelcome();
    void renderSidePanel();
    void updateInputState();
    void updateSendButton();
    void startSync();
    void maybeLoadOlder();
    QCoro::Task<void> loadOlder();
    void onMessagesChanged(const QList<ZelkMessage>& previous, const QList<ZelkMessage>& next);
    void scrollToBottom();
    int distanceFromBottom() const;
    QList<QuickReply> quickRepliesFor(const ZelkMessage& message);
    QWidget* buildQuickReplies(const QList<QuickReply>& replies);
    QWidget* buildSuggestion(const QString& text, bool active, bool fullWidth);
    QString errorText() const;

    std::vector<Subscription> m_subscriptions;
    QWidget* m_content;
    QWidget* m_side;
    QVBoxLayout* m_sideLayout;
    QStackedLayout* m_area;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QWidget* m_skeleton;
    QWidget* m_welcome;
    QVBoxLayout* m_welcomeLayout;
    QWidget* m_typing;
    QPlainTextEdit* m_input;
    QPushButton* m_recap;
    QToolButton* m_send;
    DeskLabel* m_hint;
    QHash<qint64, MessageBubble*> m_bubbles;
    QWidget* m_quickReplies = nullptr;

    bool m_syncStarted = false;
    bool m_loadingOlder = false;
    bool m_hasMore = true;
    bool m_dirty = true; // something changed while the tab was hidden
    // The input takes the focus each time the screen appears, once it can be typed in.
    bool m_wasShown = false;
    bool m_focusInput = false;
    bool m_sendingTyping = false;
};
