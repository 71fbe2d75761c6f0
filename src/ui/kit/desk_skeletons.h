#pragma once
// Placeholders of the desktop pages: key figures, table rows, card grids,
// charts and lists. Each wraps all its shapes in a single Skeleton.
#include <QWidget>
#include <array>

class DeskSkeletonKpis : public QWidget {
    Q_OBJECT
  public:
    explicit DeskSkeletonKpis(int count, QWidget* parent = nullptr);
};

class DeskSkeletonRows : public QWidget {
    Q_OBJECT
  public:
    DeskSkeletonRows(int count, bool panel, bool header, QWidget* parent = nullptr);
    static qreal nameWidth(int index);
};

class DeskSkeletonGrid : public QWidget {
    Q_OBJECT
  public:
    DeskSkeletonGrid(int count, bool compact, QWidget* parent = nullptr);

    struct Columns {
        int count;
        qreal cardWidth;
    };
    // floor((W + 14) / 314) columns clamped to 1..3, 14 px apart.
    static Columns columnsFor(qreal width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int arrange(int width, bool apply) const;
    QWidget* m_area;
    QList<QWidget*> m_cards;
};

class DeskSkeletonChart : public QWidget {
    Q_OBJECT
  public:
    explicit DeskSkeletonChart(qreal height, QWidget* parent = nullptr);
    static const std::array<qreal, 12>& barFactors();
};

class DeskSkeletonList : public QWidget {
    Q_OBJECT
  public:
    explicit DeskSkeletonList(int count, QWidget* parent = nullptr);
};
