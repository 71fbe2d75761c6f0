#pragma once
// A round icon button without a box: a muted glyph with a round ink under the
// pointer. The row menu's three dots and the close button of sheet headers.
#include <QAbstractButton>

class DeskPlainIconButton : public QAbstractButton {
    Q_OBJECT
  public:
    DeskPlainIconButton(const QString& icon, qreal glyphSize, int side, QWidget* parent = nullptr);
    QString iconName() const { return m_icon; }

    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString m_icon;
    qreal m_glyphSize;
    bool m_hovered = false;
};
