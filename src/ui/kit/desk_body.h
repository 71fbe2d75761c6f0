#pragma once
// The part of a desk page that is built anew on each render: the old content
// leaves the widget tree at once, so that nothing finds it any more, and is
// deleted later, as a click that started the render may still be in its handler.
#include <QWidget>
#include <functional>

class QVBoxLayout;

class DeskBody : public QWidget {
    Q_OBJECT
  public:
    explicit DeskBody(QWidget* parent = nullptr);

    // Replaces the content with a new column, without margins or spacing,
    // that `fill` fills; a stretch closes it.
    void rebuild(const std::function<void(QVBoxLayout* column)>& fill);

  private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};
