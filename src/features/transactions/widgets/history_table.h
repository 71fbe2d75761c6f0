#pragma once
// The table of the desktop history: day headings and operation rows in five
// columns (operation, category, account, time, amount). A line's height
// follows from its kind alone, so a line's place follows from the headings
// before it: a new list is placed without a walk over its lines, and only the
// lines on screen are composed and painted. A filter that changes a hundred
// thousand lines costs the table well under a frame. With the keyboard's
// focus, one row is the current one: the arrows, Home, End and the page keys
// move it, Enter or Space opens it as a click does.
#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>

class TransactionEntriesModel;
struct TransactionEntry;

class HistoryTable : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int kHeadingHeight = 38;
    static constexpr int kRowHeight = 54;
    static constexpr int kSidePadding = 18;
    static constexpr int kColumnGap = 12;
    // The columns' shares of the width.
    static constexpr int kFlexes[] = {6, 4, 3, 2, 3};

    explicit HistoryTable(QWidget* parent = nullptr);

    TransactionEntriesModel* model() const { return m_model; }
    // The line under a point of the viewport, or -1.
    int lineAt(const QPoint& point) const;
    // Where a line stands in the viewport (it may lie outside).
    QRect lineRect(int line) const;
    int hoveredLine() const { return m_hovered; }
    // The row the keyboard is on, or -1.
    int currentLine() const { return m_current; }

  signals:
    // A left click pressed and released on the same line.
    void clicked(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool isRow(int line) const;
    // The row `rows` rows away from the current one (the first or last at the ends).
    int rowAfter(int rows) const;
    void setCurrent(int line);
    void placeLines();
    // The top of a line within the whole list; of the line count: the list's height.
    int topOf(int line) const;
    // The line at a height within the whole list, or -1 past its ends.
    int lineAtHeight(int y) const;
    void updateScrollBar();
    void followPointer();
    void setHovered(int line);
    void paintHeading(QPainter& painter, const QRect& rect, const TransactionEntry& entry, bool dark) const;
    void paintRow(QPainter& painter, const QRect& rect, const TransactionEntry& entry, bool hovered,
                  bool dark) const;
    // A text's width, measured once: every row on screen is painted at each scroll step.
    static qreal advance(const QFontMetricsF& metrics, QHash<QString, qreal>& widths, const QString& text);

    TransactionEntriesModel* m_model;
    int m_hovered = -1;
    int m_current = -1;
    int m_pressed = -1;

    const QFont m_small;
    const QFont m_strong;
    const QFont m_cell;
    const QFontMetricsF m_smallMetrics{m_small};
    const QFontMetricsF m_strongMetrics{m_strong};
    mutable QHash<QString, qreal> m_titleWidths;
    mutable QHash<QString, qreal> m_chipWidths;
};
