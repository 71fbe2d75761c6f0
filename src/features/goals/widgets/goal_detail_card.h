#pragma once
// The section frame of a goal's page: an optional bold title on a row that
// can end with one element, then the content, in a bordered rounded card.
#include <QWidget>

class DeskLabel;
class QVBoxLayout;

class GoalDetailCard : public QWidget {
    Q_OBJECT
  public:
    explicit GoalDetailCard(const QString& title = {}, QWidget* trailing = nullptr,
                            QWidget* parent = nullptr);

    void addContent(QWidget* child);
    QVBoxLayout* contentLayout() const { return m_content; }
    QString title() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskLabel* m_title = nullptr;
    QVBoxLayout* m_content;
};
