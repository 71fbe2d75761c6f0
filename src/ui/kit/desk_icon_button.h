#pragma once
// A 32 px square button on the small-control box (8 px corners) holding a
// 17 px icon in the main text colour, with a tooltip; in use, the back arrow
// of desk pages.
#include <QAbstractButton>
#include <functional>

class DeskIconButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kSize = 32;

    DeskIconButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed,
                   QWidget* parent = nullptr);
    QString iconName() const { return m_icon; }

    QSize sizeHint() const override { return {kSize, kSize}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString m_icon;
    std::function<void()> m_onPressed;
    bool m_hovered = false;
};
