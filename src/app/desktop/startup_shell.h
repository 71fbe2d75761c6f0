#pragma once
// The start-up placeholder: a shimmering sidebar and home page that cover the
// window while the application starts.
#include <QWidget>

class StartupShell : public QWidget {
    Q_OBJECT
  public:
    explicit StartupShell(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_side;
};
