#pragma once
// A scroll area with no frame and no background of its own, that scrolls up
// and down only and resizes its content to its width. It asks for its
// content's height at its width (a row that wraps included), and asks again
// whenever its content changes: it grows to show all it holds before it
// scrolls, so that a short sheet stays short and shows all it holds, and a box
// with room below it shows its whole content.
#include <QScrollArea>

class PlainScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    explicit PlainScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QSize m_askedFor;
};
