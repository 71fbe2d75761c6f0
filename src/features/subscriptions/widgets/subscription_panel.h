#pragma once
// The plain rounded panel of the subscription pages: white, dark grey in the
// dark theme, with a hairline border; clickable when given an action.
#include <QWidget>
#include <functional>

class SubscriptionPanel : public QWidget {
    Q_OBJECT
  public:
    SubscriptionPanel(const QString& name, qreal radius, std::function<void()> onTap = {},
                      QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    qreal m_radius;
    std::function<void()> m_onTap;
};
