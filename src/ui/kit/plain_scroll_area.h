#pragma once
// A scroll area with no frame and no background of its own, that scrolls up
// and down only and resizes its content to its width. With `fitContent` it
// asks for its content's height, so that a short sheet stays short.
#include <QScrollArea>

class PlainScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    explicit PlainScrollArea(QWidget* content, bool fitContent = false, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  private:
    bool m_fitContent;
};
