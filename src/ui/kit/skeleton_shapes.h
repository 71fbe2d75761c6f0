#pragma once
// The placeholder shapes and their common compositions. Each shape is filled
// with Skeleton::blockColor and shimmers with the Skeleton that holds it.
#include <QMargins>
#include <QWidget>
#include <optional>

// A rounded rectangle; without a width it takes the width it is given.
class SkeletonBox : public QWidget {
    Q_OBJECT
  public:
    SkeletonBox(std::optional<qreal> width, qreal height, qreal radius, QWidget* parent = nullptr);
    qreal radius() const { return m_radius; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_radius;
};

// A capsule: a box whose radius is half its height.
class SkeletonLine : public SkeletonBox {
    Q_OBJECT
  public:
    SkeletonLine(std::optional<qreal> width, qreal height, QWidget* parent = nullptr);
};

class SkeletonCircle : public SkeletonBox {
    Q_OBJECT
  public:
    explicit SkeletonCircle(qreal size, QWidget* parent = nullptr);
};

// A line that shrinks to the width available (never wider than `width`).
class SkeletonFlexibleLine : public SkeletonLine {
    Q_OBJECT
  public:
    SkeletonFlexibleLine(qreal width, qreal height, QWidget* parent = nullptr);
};

struct SkeletonListTileSpec {
    qreal leadingSize = 44;             // 0 or less: no leading shape
    std::optional<qreal> leadingRadius; // absent: a circle
    qreal titleWidth = 150;
    std::optional<qreal> subtitleWidth;
    std::optional<qreal> trailingWidth;
    QMargins padding;
};

class SkeletonListTile : public QWidget {
    Q_OBJECT
  public:
    explicit SkeletonListTile(const SkeletonListTileSpec& spec, QWidget* parent = nullptr);
};

// A bordered card around placeholder shapes.
class SkeletonCard : public QWidget {
    Q_OBJECT
  public:
    SkeletonCard(QWidget* child, QMargins padding, QMargins margin, qreal radius, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QMargins m_margin;
    qreal m_radius;
};

// `count` list tiles in one card under one Skeleton.
class SkeletonList : public QWidget {
    Q_OBJECT
  public:
    SkeletonList(int count, QMargins padding, std::optional<qreal> leadingRadius = std::nullopt,
                 QWidget* parent = nullptr);
    static qreal titleWidth(int index);
    static qreal subtitleWidth(int index);
};
