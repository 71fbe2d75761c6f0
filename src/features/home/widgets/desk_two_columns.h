#pragma once
// Two cards side by side (7 : 5, 20 px apart) when 880 px or more are
// available, else one above the other. Stretched, both take the taller one's
// height; otherwise each keeps its own and they align at the top.
#include <QWidget>

class QBoxLayout;

class DeskTwoColumns : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBreakpoint = 880;
    DeskTwoColumns(QWidget* first, QWidget* second, bool stretch = true, QWidget* parent = nullptr);
    bool isSideBySide() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void arrange(int width);
    QWidget* m_first;
    QWidget* m_second;
    bool m_stretch;
    QBoxLayout* m_layout;
};
