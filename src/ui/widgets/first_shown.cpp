/*
 * Delays an action until a widget has really appeared: a small watcher object filters the widget's
 * events, waits for the first Show and then queues the action for a later turn of the event loop.
 * The watcher is a child of the widget, so it goes with it.
 */
#include "ui/widgets/first_shown.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
class FirstShowWatcher : public QObject {
  public:
    FirstShowWatcher(QWidget* widget, std::function<void()> action)
        : QObject(widget), m_widget(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            // The filter is already off, so the action is moved out just once. The widget is the
            // timer's context, which cancels the call if it is destroyed first.
            QTimer::singleShot(0, m_widget, [widget = m_widget, action = std::move(m_action), self = this] {
                if (widget && widget->isVisible())
                    action();
                self->deleteLater();
            });
        }
        return false;
    }

  private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_action;
};
} // namespace

void runWhenFirstShown(QWidget* widget, std::function<void()> action)
{
    if (widget)
        new FirstShowWatcher(widget, std::move(action));
}
