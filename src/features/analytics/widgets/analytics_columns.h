#pragma once
// Two panels side by side with equal widths when the row is at least 900
// wide, stacked otherwise; 16 apart either way.
#include <QWidget>

class QBoxLayout;

class AnalyticsColumns : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSideBySideWidth = 900;

    AnalyticsColumns(QWidget* left, QWidget* right, QWidget* parent = nullptr);
    bool sideBySide() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void arrange(int width);
    QBoxLayout* m_layout;
};
