#pragma once
// A column of at most `maxWidth` centred in the space it is given, with its
// child clipped to it and an optional box look behind it.
#include "ui/kit/desk_decoration.h"

#include <QWidget>
#include <limits>
#include <optional>

class DesktopColumn : public QWidget {
    Q_OBJECT
  public:
    static constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();

    DesktopColumn(qreal maxWidth, QWidget* child, std::optional<DeskDecoration> decoration = std::nullopt,
                  QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    void setMaxWidth(qreal maxWidth);
    qreal maxWidth() const { return m_maxWidth; }
    // The rectangle the child gets: min(width, maxWidth) wide, centred.
    QRect columnRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

  private:
    qreal m_maxWidth;
    QWidget* m_child = nullptr;
    std::optional<DeskDecoration> m_decoration;
};
