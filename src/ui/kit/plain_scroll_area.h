#pragma once
// A scroll area with no frame and no background of its own, that scrolls up
// and down only and resizes its content to its width. With `fitContent` it
// asks for its content's height at its width (a row that wraps included), so
// that a short sheet stays short and shows all it holds.
#include <QScrollArea>

class PlainScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    explicit PlainScrollArea(QWidget* content, bool fitContent = false, QWidget* parent = nullptr);

    bool fitsContent() const { return m_fitContent; }
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool m_fitContent;
};
