#pragma once
// The action buttons of the balance card: a 34 px rounded box with an accent
// icon and a label, on a faint fill.
#include <QAbstractButton>
#include <functional>

class HomeActionButton : public QAbstractButton {
    Q_OBJECT
  public:
    HomeActionButton(const QString& icon, const QString& label, std::function<void()> action,
                     QWidget* parent = nullptr);
    QString icon() const { return m_icon; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont labelFont() const;
    QString m_icon;
};
