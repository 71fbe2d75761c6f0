#pragma once
// A floating message at the bottom of a window (16 px from the edges, 12 px
// corners): a text, optionally red with an error icon, and at most one action.
// A click on the message outside its action dismisses it.
#include "core/services/message_host.h"

#include <QWidget>

class QLabel;
class QPushButton;

class FloatingMessageBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 560;

    // Shows `message` over the window of `context`, replacing any message shown there.
    static FloatingMessageBar* show(QWidget* context, const FloatingMessage& message);
    // The message shown over the window of `context`, or null.
    static FloatingMessageBar* current(const QWidget* context);
    // Removes the floating messages of that window (this kind and the plain snack bar).
    static void hideAll(const QWidget* context);

    QString text() const;
    bool isError() const { return m_message.isError; }
    bool isPersistent() const { return m_message.persistent; }
    // The action's button, or null.
    QPushButton* actionButton() const { return m_action; }
    // The close button of a closable message, or null.
    QPushButton* closeButton() const { return m_close; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FloatingMessageBar(QWidget* window, FloatingMessage message);
    void place();

    FloatingMessage m_message;
    QLabel* m_text;
    QPushButton* m_action = nullptr;
    QPushButton* m_close = nullptr;
};
