#pragma once
// The bell of the toolbar: a red badge with the number of unread
// notifications (the user's loaded list wins over the server's polled count)
// and, when pressed, the notifications centre. While it exists it keeps the
// unread count polled; a count from the server that disagrees with the list
// reloads the list.
#include "core/providers/subscription.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

class NotificationIconWithBadge : public QAbstractButton {
    Q_OBJECT
  public:
    // `context` gives the widget the centre opens over; none or null: the bell itself.
    explicit NotificationIconWithBadge(std::function<QWidget*()> context = {}, QWidget* parent = nullptr);
    ~NotificationIconWithBadge() override;

    // The count, or "99+" from 100 on; empty at 0 (no badge).
    static QString badgeText(int count);
    int count() const;
    QString shownBadge() const { return badgeText(count()); }

    QSize sizeHint() const override { return {32, 32}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void followUser();
    void countArrived(int previous, bool hadPrevious, int next);
    std::optional<int> listUnread() const;
    void openCentre();

    std::function<QWidget*()> m_context;
    std::optional<qint64> m_userId;
    Subscription m_profile;
    Subscription m_count;
    Subscription m_list;
};
