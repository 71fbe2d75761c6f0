#pragma once
// One message of the assistant chat: the side and avatar, the content (the
// user's text with its links, the assistant's Markdown or a recap card), the
// reactions, the assistant's feedback thumbs and the time. A long press opens
// the message's actions; a long press on a reaction lists who reacted. It
// changes nothing by itself but its feedback vote.
#include "features/ask_zelk/models/zelk_message.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class QHBoxLayout;
class QVBoxLayout;

class MessageBubble : public QWidget {
    Q_OBJECT
  public:
    using ReactCallback = std::function<void(qint64 messageId, QString value)>;

    MessageBubble(ZelkMessage message, ReactCallback onReact, std::function<void()> onDelete,
                  QWidget* parent = nullptr);

    const ZelkMessage& message() const { return m_message; }
    bool isUserMessage() const { return !m_message.isFromZelk(); }
    bool canDelete() const { return static_cast<bool>(m_onDelete); }
    std::optional<bool> feedback() const { return m_feedback; }
    bool isSendingFeedback() const { return m_sendingFeedback; }

    // "just now", "5m", "3h", or the day ("5 mars", "Mar 5, 2024").
    static QString formatTime(const QDateTime& createdAt, const QDateTime& now, bool french);

    // A bubble kept across renders of the list follows the language (recap,
    // time, tooltips, thanks) and the clock (its time).
    void setFrench(bool french);
    bool isFrench() const { return m_french; }
    void refreshTime();
    QString timeText() const;

    void showMessageActions();
    void showReactors(const QString& kindKey);
    void sendFeedback(bool helpful);

  private:
    void buildFeedbackRow();
    void buildRecap();
    QWidget* buildReactionsBar();

    ZelkMessage m_message;
    ReactCallback m_onReact;
    std::function<void()> m_onDelete;
    bool m_french;
    std::optional<bool> m_feedback;
    bool m_sendingFeedback = false;
    QWidget* m_feedbackRow = nullptr;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_recapBox = nullptr; // holds the recap card, for a recap
    DeskLabel* m_time = nullptr;
};
