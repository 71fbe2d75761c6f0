#pragma once
// The range selector of the balance card: a small pill of four segments (7,
// 30, 90 days, one year); a click on any segment, the selected one included,
// reports its days.
#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;

class DeskRange : public QWidget {
    Q_OBJECT
  public:
    static const QList<int>& options();
    static QString label(int days, bool french);

    DeskRange(int selected, std::function<void(int)> onChanged, bool french, QWidget* parent = nullptr);
    int selected() const { return m_selected; }
    QList<QAbstractButton*> segments() const { return m_segments; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_selected;
    QList<QAbstractButton*> m_segments;
};
