#pragma once
// The two-column body of an entry form, scrolling vertically: on the left the
// amount panel (the "Amount" header with an optional action, the amount field
// centred under it) over a panel of the main fields; on the right a panel of
// the optional details. The columns share the width 11 to 9, 16 apart.
#include <QList>
#include <QWidget>

class DeskLabel;
class QScrollArea;

class DesktopFormColumns : public QWidget {
    Q_OBJECT
  public:
    DesktopFormColumns(QWidget* amountField, QWidget* amountAction, const QList<QWidget*>& left,
                       const QList<QWidget*>& right, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }
    DeskLabel* amountLabel() const { return m_amountLabel; }
    // Scrolls just enough to show `widget` at the lower edge.
    void ensureVisible(QWidget* widget);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    QScrollArea* m_scroll;
    DeskLabel* m_amountLabel;
    DeskLabel* m_detailsLabel;
};
