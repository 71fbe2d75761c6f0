#pragma once
// The notifications centre: the signed-in user's unread notifications as
// cards. A click on a card marks it read and closes the centre (a request to
// complete the profile then opens that form); the cross deletes it; the header
// marks them all read. Read notifications never show here.
#include "core/models/zelk_notification.h"
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class QAbstractButton;
class QVBoxLayout;
class NotificationsNotifier;

class NotificationCard : public QWidget {
    Q_OBJECT
  public:
    NotificationCard(ZelkNotification notification, bool english, QDateTime now, QWidget* parent = nullptr);

    const ZelkNotification& notification() const { return m_notification; }
    QString title() const;
    QString message() const;
    QString timeLabel() const { return m_time; }
    QAbstractButton* deleteButton() const { return m_delete; }
    // The icon name of a notification type.
    static QString iconFor(const QString& type);

  signals:
    void tapped();
    void deleteRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ZelkNotification m_notification;
    bool m_english;
    QString m_time;
    QAbstractButton* m_delete;
};

class NotificationsBottomSheet : public QWidget {
    Q_OBJECT
  public:
    explicit NotificationsBottomSheet(QWidget* parent = nullptr);
    ~NotificationsBottomSheet() override;

    // The age of a notification: "Just now", "5m ago", "3h ago", "2d ago",
    // then the creation date as d/M/yyyy, taken as the server sent it.
    static QString formatDate(const QDateTime& created, const QDateTime& now, bool english);
    // The moment ages are measured from; tests fix it.
    static void setClock(std::function<QDateTime()> clock);

    std::optional<qint64> userId() const { return m_userId; }
    DeskLabel* statusLabel() const { return m_status; }
    QAbstractButton* markAllButton() const { return m_markAll; }
    QAbstractButton* reloadButton() const { return m_reload; }
    QList<NotificationCard*> cards() const;
    // "loading", "error", "empty", "list", or "none" while no user is known.
    QString bodyState() const { return m_bodyState; }

  private:
    QCoro::Task<void> start();
    QCoro::Task<void> open(ZelkNotification notification);
    std::shared_ptr<NotificationsNotifier> notifier() const;
    bool english() const;
    void render();
    void clearBody();

    std::optional<qint64> m_userId;
    Subscription m_listSubscription;
    DeskLabel* m_status;
    QAbstractButton* m_markAll;
    QAbstractButton* m_reload;
    QWidget* m_statusPlaceholder;
    QVBoxLayout* m_body;
    QString m_bodyState = QStringLiteral("none");
    bool m_opening = false;
};
