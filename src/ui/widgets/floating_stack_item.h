#pragma once
// The floating messages of a window (snack bars, message bars, notices) share
// one column at the bottom of the window: the newest takes the bottom place
// and the older ones move up, so that no message covers another.
#include <QList>
#include <QWidget>

class FloatingStackItem : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMargin = 16;
    static constexpr int kGap = 8;

    // The messages shown over `window`, oldest first; leaving ones are left out.
    static QList<FloatingStackItem*> itemsOf(const QWidget* window);

    // Hides the message at once (the others close the gap) and deletes it on
    // the next turn of the loop, as a click on it may still be in its handler.
    void leave();
    bool isLeaving() const { return m_leaving; }

  protected:
    explicit FloatingStackItem(QWidget* window);
    ~FloatingStackItem() override;

    // Shows the message in its place in the column.
    void join();
    // The message's size over a window `windowWidth` wide.
    virtual QSize sizeFor(int windowWidth) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void arrange(QWidget* window);
    quint64 m_order;
    bool m_leaving = false;
};
