#pragma once
// A floating message at the bottom of a window (16 px from the edges, 12 px
// corners): a text, optionally red with an error icon, and at most one action.
// A click on the message outside its action dismisses it.
#include "core/services/message_host.h"
#include "ui/widgets/floating_stack_item.h"

class QLabel;
class QPushButton;

class FloatingMessageBar : public FloatingStackItem {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 560;

    // Shows `message` over the window of `context`: a screen's message replaces
    // the screen's messages shown there (this kind and the plain snack bar), a
    // notice replaces the notice with its key.
    static FloatingMessageBar* show(QWidget* context, const FloatingMessage& message);
    // The newest message shown over the window of `context`, or null.
    static FloatingMessageBar* current(const QWidget* context);
    // Every message shown over that window, oldest first.
    static QList<FloatingMessageBar*> shown(const QWidget* context);
    // Removes the screens' floating messages of that window (this kind and
    // the plain snack bar); notices stay.
    static void hideAll(const QWidget* context);

    QString text() const;
    bool isError() const { return m_message.isError; }
    bool isPersistent() const { return m_message.persistent; }
    bool isNotice() const { return !m_message.noticeKey.isEmpty(); }
    // The action's button, or null.
    QPushButton* actionButton() const { return m_action; }
    // The close button of a closable message, or null.
    QPushButton* closeButton() const { return m_close; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeFor(int windowWidth) const override;

  private:
    FloatingMessageBar(QWidget* window, FloatingMessage message);

    FloatingMessage m_message;
    QLabel* m_text;
    QPushButton* m_action = nullptr;
    QPushButton* m_close = nullptr;
};
