#pragma once
// What stands for the hidden scroll bars: a scrollable that hides part of its
// content fades out its edge on the side where more lies (its content turns
// transparent over a short band, so that whatever surface is under it shows),
// and the fade goes once that end is reached. Keyboard focus that moves to a
// widget out of sight scrolls it into view, clear of the fade.
#include <QObject>
#include <QPointer>
#include <QSize>

class QAbstractScrollArea;
class QColor;
class QGraphicsOpacityEffect;
class QPainter;
class QWidget;

class ScrollCue : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDepth = 28;

    // Gives `area` its cue; a second call changes nothing.
    static void attach(QAbstractScrollArea* area);
    // For an area that paints its whole viewport over one opaque surface: it
    // draws the fade itself with paintFade() at the end of each paint, and is
    // spared the offscreen copy of its viewport that a fading effect draws
    // through on every frame. Called before the area is polished.
    static void paintsOwnFade(QAbstractScrollArea* area);
    // Draws the fade of `area`'s faded edges in `surface`, the colour under its content.
    static void paintFade(QPainter& painter, const QAbstractScrollArea* area, const QColor& surface);
    // The edges of `area` that fade now.
    static Qt::Edges fadedEdges(const QAbstractScrollArea* area);
    // Scrolls every scroll area around `focused`, innermost first, until it is in view.
    static void reveal(QWidget* focused);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit ScrollCue(QAbstractScrollArea* area);
    void refresh();

    QAbstractScrollArea* m_area;
    QPointer<QWidget> m_viewport;
    QPointer<QGraphicsOpacityEffect> m_fade;
    Qt::Edges m_edges;
    QSize m_size;
};
