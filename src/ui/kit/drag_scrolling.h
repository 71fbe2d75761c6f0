#pragma once
// The scrolling of the whole application: no scrollable shows a scroll bar,
// every one scrolls with a mouse drag as with the wheel and the keyboard, and
// every one gives its cue instead (ScrollCue: a faded edge where it hides
// content, the keyboard's focus brought into view).
// A drag that scrolls ends the press it started from as a release outside the
// pressed view, so no click follows; a drag in a text field, a selectable
// text or a slider stays theirs. Qt's own file dialogs are left as they are.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QMouseEvent;
class QWidget;

class DragScrolling : public QObject {
    Q_OBJECT
  public:
    // Once per application; later calls change nothing.
    static void install();

    // `widget` moves its own content with drags (a wheel, a map, a photo):
    // a drag on it never scrolls what holds it.
    static void keepDrags(QWidget* widget);

    // The scrollable that a drag from `widget` would move, or null.
    static QAbstractScrollArea* scrollableFor(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit DragScrolling(QObject* parent);
    bool press(QWidget* widget, QMouseEvent* event);
    bool move(QMouseEvent* event);
    bool release(QMouseEvent* event);

    QPointer<QWidget> m_pressed;
    QPointer<QAbstractScrollArea> m_area;
    QPoint m_start;
    QPoint m_startValues;
    Qt::Orientations m_axes;
    bool m_dragging = false;
    bool m_cancelling = false;
    quint64 m_pressTime = 0;
};
