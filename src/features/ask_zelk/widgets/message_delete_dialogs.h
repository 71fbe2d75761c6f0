#pragma once
// Deleting one of the user's messages: a sheet that asks for the scope (for
// me, for everyone), then a confirmation that a click beside it does not close.
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class MessageDeleteSheet : public QWidget {
    Q_OBJECT
  public:
    explicit MessageDeleteSheet(bool french, QWidget* parent = nullptr);
    // Opens the confirmation for the scope; a confirmed deletion closes this sheet with it.
    void confirm(bool forEveryone);

  private:
    QWidget* option(const QString& name, const QString& icon, const QString& title, const QString& subtitle,
                    bool destructive, std::function<void()> action);
    bool m_french;
    bool m_confirming = false;
};

class MessageDeleteConfirmation : public QWidget {
    Q_OBJECT
  public:
    MessageDeleteConfirmation(bool forEveryone, bool french, QWidget* parent = nullptr);
};

// The scope the user confirmed (true: for everyone), or nothing when cancelled.
QCoro::Task<std::optional<bool>> showMessageDeleteDialog(QWidget* context, bool french);
