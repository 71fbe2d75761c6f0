#pragma once
// A text link with an optional leading Material icon: the label and the icon
// in the link colour (the accent unless told), a clear gap between them, a
// faint tint under the pointer and dimmed while disabled.
#include <QAbstractButton>
#include <QColor>

class DeskLinkButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kIconSize = 18;
    static constexpr int kGap = 8;
    static constexpr int kPaddingX = 8;
    static constexpr int kHeight = 32;

    explicit DeskLinkButton(const QString& label = {}, const QString& icon = {}, QWidget* parent = nullptr);

    void setIconName(const QString& name);
    QString iconName() const { return m_icon; }
    // An invalid colour goes back to the accent.
    void setColor(const QColor& color);
    QColor color() const;
    // Where the icon and the label are drawn.
    QRect iconRect() const;
    QRect labelRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QFont labelFont() const;
    QString m_icon;
    QColor m_color;
    bool m_hovered = false;
};
