#pragma once
// The start-up placeholder: a shimmering sidebar and home page that cover the
// window while the application starts.
#include <QWidget>

class StartupShell : public QWidget {
    Q_OBJECT
  public:
    explicit StartupShell(QWidget* parent = nullptr);

  signals:
    // Once, when the placeholder is first on screen: what comes next may be built now.
    void shown();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_side;
    bool m_shownOnce = false;
};
