#pragma once
// Items laid out left to right, wrapping to the next line when the width runs
// out (suggestion chips, quick replies, reaction chips, currency and place chips, wallet and amount
// chips), within its contents margins.
#include <QLayout>

class FlowLayout : public QLayout {
  public:
    FlowLayout(int spacing, Qt::Alignment lineAlignment = Qt::AlignLeft, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

  private:
    int place(const QRect& rect, bool measureOnly) const;
    QList<QLayoutItem*> m_items;
    int m_gap;
    Qt::Alignment m_lineAlignment;
};
