#pragma once
// The card grid of the desktop planning views: floor((W + 14) / 314) columns,
// clamped to 1..3, of equal width, 14 px apart both ways; cards flow left to
// right and wrap, each line as tall as its tallest card.
#include <QList>
#include <QWidget>

class PlanningCardGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGap = 14;
    static constexpr int kMaxColumns = 3;

    explicit PlanningCardGrid(QList<QWidget*> cards = {}, QWidget* parent = nullptr);

    struct Columns {
        int count = 1;
        qreal cardWidth = 0;
    };
    static Columns columnsFor(qreal width);

    const QList<QWidget*>& cards() const { return m_cards; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int arrange(int width, bool apply) const;
    QList<QWidget*> m_cards;
};
