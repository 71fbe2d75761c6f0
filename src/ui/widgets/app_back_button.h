#pragma once
// The back arrow of the registration wizard: the narrow chevron at 20 px with
// the "Back" tooltip, asking the page's navigator to go back. Where the
// navigator cannot go back it is an empty box of zero size.
#include <QAbstractButton>

class AppBackButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit AppBackButton(QColor color = QColor(), QWidget* parent = nullptr);

    // Whether the button shows (the navigator can go back).
    bool isShown() const { return m_shown; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();
    QColor m_color;
    bool m_shown = false;
};
