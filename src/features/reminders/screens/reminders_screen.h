#pragma once
// The user's daily reminders as tiles, with their switches and deletion, and
// the button for a new one. The device's scheduled reminders follow every
// newly loaded list.
#include "core/models/reminder.h"
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskPage;
class QVBoxLayout;

class RemindersScreen : public QWidget {
    Q_OBJECT
  public:
    explicit RemindersScreen(QWidget* parent = nullptr);
    ~RemindersScreen() override;

    // "1 actif sur 3 · …" / "1 of 3 active · …".
    static QString subtitleFor(bool french, int active, int total);

    DeskPage* page() const { return m_page; }
    DeskButton* newButton() const { return m_new; }
    // "loading", "error", "empty" or "list".
    QString bodyState() const { return m_bodyState; }
    // Reminder ids whose switch or deletion is being sent.
    const QSet<qint64>& busy() const { return m_busy; }

    QCoro::Task<void> openAddReminder();
    QCoro::Task<void> toggle(Reminder reminder, bool active);
    QCoro::Task<void> remove(Reminder reminder);

  private:
    bool isFrench() const;
    QString text(const QString& key) const;
    void listChanged(const std::optional<QList<Reminder>>& previous);
    void render();
    QWidget* tileFor(const Reminder& reminder);

    DeskPage* m_page;
    DeskButton* m_new;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    Subscription m_subscription;
    std::optional<QList<Reminder>> m_known;
    QString m_bodyState;
    QSet<qint64> m_busy;
};
